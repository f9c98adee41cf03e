#pragma once

#include <functional>

#include "platform/tween/PunchCurve.h"
#include "platform/tween/TweenInstance.h"
#include "platform/tween/TweenValue.h"

namespace engine {

/// A tween that shakes a value around where it is when the tween starts: thrown toward
/// start + punch, springing back and forth with shrinking swings, and left exactly at the start.
template <PunchValue T>
class PunchTween final : public TweenInstance {
public:
    /// `vibrato` is the number of swings; `elasticity` (0..1) how far each swing back passes the
    /// start, relative to the swing before it.
    PunchTween(TweenTarget target, std::function<T()> getter_, std::function<void(T)> setter_,
               T punch_, float duration, int vibrato_, float elasticity_)
        : TweenInstance(std::move(target), duration),
          getter(std::move(getter_)),
          setter(std::move(setter_)),
          punch(punch_),
          vibrato(vibrato_),
          elasticity(elasticity_) {}

protected:
    void Begin() override { start = getter(); }
    void Seek(double time, bool passEnd) override {
        if (passEnd) {
            setter(start);
            return;
        }
        setter(start + punch * PunchCurve(Progress(time), vibrato, elasticity));
    }

private:
    std::function<T()> getter;
    std::function<void(T)> setter;
    T start{};
    T punch;
    int vibrato;
    float elasticity;
};

}  // namespace engine
