#include "platform/sdk/DeferredCalls.h"

#include <cstddef>
#include <utility>

namespace engine {

void DeferredCalls::Post(std::function<void()> call) {
    if (call) {
        pending.push_back(std::move(call));
    }
}

void DeferredCalls::RunDue() {
    // Each call leaves the queue before it runs, so it may post more without disturbing this run.
    for (std::size_t due = pending.size(); due > 0 && !pending.empty(); --due) {
        std::function<void()> call = std::move(pending.front());
        pending.pop_front();
        call();
    }
}

}  // namespace engine
