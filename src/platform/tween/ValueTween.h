#pragma once

#include <functional>
#include <optional>

#include "platform/tween/TweenInstance.h"
#include "platform/tween/TweenValue.h"

namespace engine {

/// A tween that moves a value from where it is when the tween starts (after its delay) to an
/// end value, writing it through a setter. The last step writes the end value exactly.
template <TweenValue T>
class ValueTween final : public TweenInstance {
public:
    /// Reads the start through `getter` (may be empty when a fixed start is given) and writes
    /// every step through `setter`.
    ValueTween(TweenTarget target, std::function<T()> getter_, std::function<void(T)> setter_,
               T end_, float duration)
        : TweenInstance(std::move(target), duration),
          getter(std::move(getter_)),
          setter(std::move(setter_)),
          end(end_) {}

    /// Starts from `value` instead of reading the current value.
    void SetFrom(T value) { fixedStart = value; }

protected:
    void Begin() override { start = fixedStart ? *fixedStart : getter(); }
    void Seek(double time, bool passEnd) override {
        setter(passEnd ? end : Interpolate(start, end, Progress(time)));
    }

private:
    std::function<T()> getter;
    std::function<void(T)> setter;
    std::optional<T> fixedStart;
    T start{};
    T end;
};

}  // namespace engine
