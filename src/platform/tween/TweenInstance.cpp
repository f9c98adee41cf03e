/*
 * Carries a tween through its delay, its passes and its end. Advance spends a step on the
 * remaining delay first and gives the rest to PlayPasses, which seeks to each pass end it crosses,
 * rewinds between passes and calls End after the last. Seek and the callbacks may kill the tween,
 * so its state is checked again after them.
 */
#include "platform/tween/TweenInstance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/tween/TweenError.h"

namespace engine {
namespace {

// Pass ends played in one step at most; a step longer than this many passes (a stalled
// frame against a tiny looping tween) skips the surplus passes unplayed.
constexpr double kMaxPassesPerStep = 1000;

double CheckedSeconds(float seconds, const char* what) {
    if (std::isfinite(seconds) && seconds >= 0)
        return seconds;
    ReportTweenError(std::string(what) + " must be a finite number of seconds >= 0; using 0");
    return 0;
}

}  // namespace

TweenInstance::TweenInstance(TweenTarget target, float duration)
    : subject(std::move(target)), passSeconds(CheckedSeconds(duration, "a tween's duration")) {}

void TweenInstance::SetDelay(float seconds) {
    delay = CheckedSeconds(seconds, "a tween's delay");
    // Once started, the tween has used up its first delay, so a new value counts only for Span and
    // the next Restart.
    if (!started)
        delayLeft = delay;
}

void TweenInstance::SetLoops(int count) {
    if (count < 0 && nested) {
        ReportTweenError("a tween inside a sequence cannot repeat forever; it plays once");
        count = 1;
    }
    loops = count < 0 ? -1 : std::max(count, 1);
}

void TweenInstance::MarkNested() {
    nested = true;
    realTime = false;
    // `nested` is already set, so SetLoops reports the endless repeat and cuts it to one pass.
    if (loops < 0)
        SetLoops(-1);
}

double TweenInstance::Span() const {
    if (loops < 0)
        return std::numeric_limits<double>::infinity();
    return delay + passSeconds * loops;
}

void TweenInstance::Advance(double seconds) {
    if (state != State::Playing)
        return;
    if (!TargetAlive()) {
        state = State::Killed;
        return;
    }
    advanced = true;
    // Only a started tween is held by a zero step; an unstarted one falls through, so it can start
    // without any time passing.
    if (started && !(seconds > 0))
        return;
    double remaining = seconds > 0 ? seconds : 0;
    if (remaining < delayLeft) {
        delayLeft -= remaining;
        return;
    }
    // Time beyond the delay goes into the first pass: with 0.5 s of delay left, a step of 0.75 s
    // starts the tween 0.25 s in.
    remaining -= delayLeft;
    delayLeft = 0;
    if (!Start())
        return;
    // A zero-length pass must not reach PlayPasses, which divides by the pass length; it ends here
    // after a single Seek, whatever the loop count.
    if (passSeconds <= 0) {
        Seek(0, true);
        End();
        return;
    }
    passElapsed += remaining;
    PlayPasses();
}

void TweenInstance::Complete() {
    if (state != State::Playing)
        return;
    if (!TargetAlive()) {
        state = State::Killed;
        return;
    }
    advanced = true;
    delayLeft = 0;
    if (!Start())
        return;
    Seek(passSeconds, true);
    End();
}

void TweenInstance::Kill() {
    if (state == State::Playing)
        state = State::Killed;
}

void TweenInstance::Restart() {
    if (state != State::Finished)
        return;
    // `started` stays set, so Begin does not run again and the start values from the first run are
    // kept.
    state = State::Playing;
    delayLeft = delay;
    passElapsed = 0;
    completedLoops = 0;
}

float TweenInstance::Progress(double time) const {
    return Evaluate(ease, static_cast<float>(time / passSeconds));
}

bool TweenInstance::TargetAlive() const {
    return !subject.alive || subject.alive();
}

bool TweenInstance::Start() {
    if (!started) {
        started = true;
        Begin();
    }
    return state == State::Playing;
}

void TweenInstance::PlayPasses() {
    // With passes of 1 s, 3 loops and 2.5 s elapsed, two pass ends are played and the last Seek
    // below shows 0.5 s into the third.
    double ended = std::floor(passElapsed / passSeconds);
    if (loops > 0)
        ended = std::min(ended, static_cast<double>(loops - completedLoops));
    if (ended > kMaxPassesPerStep) {
        double skipped = ended - kMaxPassesPerStep;
        if (loops > 0)
            completedLoops += static_cast<int>(skipped);
        // With endless 1 s passes and 1500.5 s elapsed, 500 passes are skipped and 1000.5 s remain
        // to be played.
        passElapsed = std::fmod(passElapsed, passSeconds) + kMaxPassesPerStep * passSeconds;
        ended = kMaxPassesPerStep;
    }
    for (int i = 0; i < static_cast<int>(ended); ++i) {
        Seek(passSeconds, true);
        if (state != State::Playing)
            return;
        passElapsed -= passSeconds;
        if (loops > 0 && ++completedLoops >= loops) {
            End();
            return;
        }
        Rewind();
        if (state != State::Playing)
            return;
    }
    // Repeated subtraction can leave a rounding error just outside the pass, which the clamp
    // removes.
    passElapsed = std::clamp(passElapsed, 0.0, passSeconds);
    Seek(passElapsed, false);
    if (state == State::Playing && onUpdate)
        onUpdate();
}

void TweenInstance::End() {
    if (state != State::Playing)
        return;
    // Finished before the callbacks, so that a callback that completes or kills this tween
    // cannot end it a second time.
    state = State::Finished;
    if (onUpdate)
        onUpdate();
    if (onComplete)
        onComplete();
}

}  // namespace engine
