#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/tween/PunchTween.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenError.h"
#include "platform/tween/TweenTarget.h"
#include "platform/tween/TweenValue.h"
#include "platform/tween/ValueTween.h"

namespace engine {

class SequenceTween;

/// Owns every tween, sequence and delayed call, and steps them once a frame.
///
/// Order: `Update` steps the tweens in the order they were made. A tween made before `Update`
/// (in a frame handler, say) gets that frame's time; one made inside a tween callback during
/// `Update` starts with the next `Update`. A tween killed from a callback stops at once and
/// calls nothing more; its memory is freed at the end of the update. Callbacks may make, kill
/// and complete tweens freely; nothing is stepped twice in one update.
class TweenManager {
public:
    /// Where `Sequence::Append`, `Join` and `Insert` place a tween.
    enum class Placement { Append, Join, At };

    TweenManager() = default;
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// Tweens a value from where it is when the tween starts to `end` over `duration` seconds;
    /// float, Vec2, Vec3 and Color move in a straight line, Quat along the shorter arc.
    template <TweenValue T>
    Tween To(TweenTarget target, std::type_identity_t<std::function<T()>> getter,
             std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
        if (!getter || !setter) {
            ReportTweenError("To needs a getter and a setter; no tween made");
            return {};
        }
        return Add(std::make_unique<ValueTween<T>>(std::move(target), std::move(getter),
                                                   std::move(setter), end, duration));
    }

    /// Tweens a value from `start` (written when the tween starts) to `end`.
    template <TweenValue T>
    Tween FromTo(TweenTarget target, std::type_identity_t<std::function<void(T)>> setter, T start,
                 T end, float duration) {
        if (!setter) {
            ReportTweenError("FromTo needs a setter; no tween made");
            return {};
        }
        auto tween = std::make_unique<ValueTween<T>>(std::move(target), nullptr, std::move(setter),
                                                     end, duration);
        tween->SetFrom(start);
        return Add(std::move(tween));
    }

    /// Tweens the alpha of a colour to `alpha`, keeping red, green and blue as they are then.
    Tween Fade(TweenTarget target, const std::function<Color()>& getter,
               const std::function<void(Color)>& setter, float alpha, float duration);

    /// Turns a rotation by `degrees` about `axis` in its own (local) axes, measured from the
    /// rotation it has when the tween starts; whole turns are fine.
    Tween RotateBy(TweenTarget target, const std::function<Quat()>& getter,
                   const std::function<void(Quat)>& setter, Vec3 axis, float degrees,
                   float duration);

    /// Shakes a position or scale around where it is when the punch starts: toward
    /// start + `punch`, back past the start by `elasticity` (clamped to 0..1) of each swing, for
    /// `vibrato` swings of shrinking size, ending exactly at the start. Linear ease by default.
    template <PunchValue T>
    Tween Punch(TweenTarget target, std::type_identity_t<std::function<T()>> getter,
                std::type_identity_t<std::function<void(T)>> setter, T punch, float duration,
                int vibrato = 10, float elasticity = 1) {
        if (!getter || !setter) {
            ReportTweenError("Punch needs a getter and a setter; no tween made");
            return {};
        }
        auto tween =
            std::make_unique<PunchTween<T>>(std::move(target), std::move(getter), std::move(setter),
                                            punch, duration, vibrato, elasticity);
        tween->SetEase(Ease::Linear);
        return Add(std::move(tween));
    }

    /// Calls `fn` after `seconds`; on real time by default, so a time scale of 0 does not hold it.
    Tween DelayedCall(float seconds, std::function<void()> fn, bool realTime = true);

    /// A new, empty sequence on game time; it starts with the first update after it is made.
    /// A sequence whose `target` dies ends quietly, children and all.
    Sequence CreateSequence(TweenTarget target = {});

    /// Kills every tween, sequence and sequence child whose target key is `key`, without
    /// completing them, or with `complete` after jumping each to its end. A sequence keeps
    /// playing when only some of its children are killed. Tweens made by callbacks during the
    /// kill are spared. Returns the number killed.
    int Kill(const void* key, bool complete = false);

    /// Steps every tween once: game-time tweens by `gameDelta` (0 while the time scale is 0),
    /// real-time ones by `realDelta`, in seconds. Negative or non-finite steps read as 0.
    void Update(float gameDelta, float realDelta);

    /// Number of tweens, sequences and delayed calls waiting or playing, not counting the
    /// children of sequences.
    [[nodiscard]] int ActiveCount() const;

private:
    friend class Tween;
    friend class Sequence;

    struct Slot {
        std::unique_ptr<TweenInstance> tween;
        uint32_t generation = 1;
    };

    Tween Add(std::unique_ptr<TweenInstance> tween);
    [[nodiscard]] TweenInstance* Find(uint32_t slot, uint32_t generation) const;
    SequenceTween* Editable(const Sequence& sequence, const char* operation);
    void Nest(const Sequence& sequence, const Tween& child, Placement placement, double at);
    void Sweep();
    void Release(uint32_t slot);

    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> order;  // top-level slots in order of creation
    std::vector<std::unique_ptr<TweenInstance>> released;
    unsigned long long nextSerial = 0;
    bool updating = false;
};

}  // namespace engine
