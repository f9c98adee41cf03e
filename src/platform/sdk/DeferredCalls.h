#pragma once

#include <deque>
#include <functional>

namespace engine {

/// Calls put off to the next pump, so that no callback runs inside the call that asked for it.
class DeferredCalls {
public:
    /// Queues `call` for the next run.
    void Post(std::function<void()> call);
    /// Runs, oldest first, the calls queued before this run; calls they queue wait for the next.
    void RunDue();
    /// True when no call waits.
    [[nodiscard]] bool Empty() const { return pending.empty(); }

private:
    std::deque<std::function<void()>> pending;
};

}  // namespace engine
