#pragma once

#include <functional>

#include "platform/tween/Ease.h"
#include "platform/tween/TweenTarget.h"

namespace engine {

class SequenceTween;

/// One tween as the manager owns it: a delay, one or more passes of `Duration()` seconds, an
/// ease, callbacks and a target. On its own it animates nothing, which makes it a delayed call;
/// value tweens, punches and sequences fill in Begin and Seek.
///
/// Time only moves forward. A step that runs past the end plays every pass end it crosses, in
/// order, so completion callbacks run exactly once however large the step.
class TweenInstance {
public:
    /// Where a tween is in its life; only a playing tween steps or calls back.
    enum class State { Playing, Finished, Killed };

    /// A tween of `duration` seconds a pass (negative or non-finite reads as 0, with an error).
    TweenInstance(TweenTarget target, float duration);
    virtual ~TweenInstance() = default;
    TweenInstance(const TweenInstance&) = delete;
    TweenInstance& operator=(const TweenInstance&) = delete;

    /// Seconds to wait before the first pass; negative or non-finite reads as 0, with an error.
    void SetDelay(float seconds);
    /// The ease of each pass.
    void SetEase(Ease e) { ease = e; }
    /// Number of passes; -1 (any negative) repeats forever, 0 reads as 1. Forever plays once
    /// inside a sequence.
    void SetLoops(int count);
    /// Whether the manager steps this tween with real time instead of game time.
    void SetRealTime(bool value) { realTime = value; }
    /// Called after every step that moved the tween, including the last.
    void SetOnUpdate(std::function<void()> fn) { onUpdate = std::move(fn); }
    /// Called once when the tween reaches its end (never when it is killed or its target dies).
    void SetOnComplete(std::function<void()> fn) { onComplete = std::move(fn); }
    /// Hands the tween to a sequence, which steps it from then on.
    void MarkNested();

    [[nodiscard]] State GetState() const { return state; }
    [[nodiscard]] bool IsPlaying() const { return state == State::Playing; }
    [[nodiscard]] bool RunsOnRealTime() const { return realTime; }
    [[nodiscard]] bool IsNested() const { return nested; }
    /// True once the tween has been stepped or completed, after which it cannot join a sequence.
    [[nodiscard]] bool HasAdvanced() const { return advanced; }
    [[nodiscard]] const void* Key() const { return subject.key; }
    /// Seconds of one pass.
    [[nodiscard]] double Duration() const { return passSeconds; }
    /// Seconds from creation to the end: the delay plus every pass; infinite when it repeats
    /// forever.
    [[nodiscard]] double Span() const;
    /// Order of creation, for visiting only the tweens that existed when a walk began.
    [[nodiscard]] unsigned long long Serial() const { return serial; }
    void SetSerial(unsigned long long value) { serial = value; }

    /// Moves the tween `seconds` forward. A started tween does not move on a zero step (a time
    /// scale of 0 holds it); an unstarted one with no delay left starts, and with a zero duration
    /// also completes.
    void Advance(double seconds);
    /// Jumps to the end of the current pass and completes, calling back as a normal end would.
    void Complete();
    /// Ends the tween quietly: no more steps, no completion callback.
    virtual void Kill();
    /// Rewinds a finished tween for another pass of the sequence that holds it.
    void Restart();
    /// This tween as a sequence, or null.
    virtual SequenceTween* AsSequence() { return nullptr; }

protected:
    /// Called once when the first pass starts (after the delay), to read start values.
    virtual void Begin() {}
    /// Shows the state `time` seconds into the current pass; `passEnd` marks its exact end.
    virtual void Seek(double time, bool passEnd) {
        (void)time;
        (void)passEnd;
    }
    /// Called between two passes, before the next one starts.
    virtual void Rewind() {}
    /// Changes the pass length (sequences grow as they are built).
    void SetDuration(double seconds) { passSeconds = seconds; }
    /// Eased progress 0..1 (overshooting for some eases) at `time` seconds into a pass.
    [[nodiscard]] float Progress(double time) const;

private:
    [[nodiscard]] bool TargetAlive() const;
    bool Start();
    void PlayPasses();
    void End();

    TweenTarget subject;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    double passSeconds = 0;
    double delay = 0;
    double delayLeft = 0;
    double passElapsed = 0;
    int loops = 1;
    int completedLoops = 0;
    unsigned long long serial = 0;
    Ease ease = kDefaultEase;
    State state = State::Playing;
    bool realTime = false;
    bool nested = false;
    bool started = false;
    bool advanced = false;
};

}  // namespace engine
