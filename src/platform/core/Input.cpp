/*
 * Collects fed input in pending fields and turns it into the frame's state at BeginFrame, so what
 * the getters return stays fixed between two such calls however often input is fed.
 */
#include "platform/core/Input.h"

namespace engine {

// Only a change counts as a press or release, so repeating down while held adds nothing.
void Input::FeedPointerButton(bool down) {
    if (down && !pendingHeld_)
        pendingDown_ = true;
    if (!down && pendingHeld_)
        pendingUp_ = true;
    pendingHeld_ = down;
}

InputSnapshot Input::Pending() const {
    return {pendingPosition_, pendingDown_, pendingUp_, pendingHeld_, pendingTouches_};
}

void Input::SetPending(const InputSnapshot& pending) {
    pendingPosition_ = pending.position;
    pendingDown_ = pending.down;
    pendingUp_ = pending.up;
    pendingHeld_ = pending.held;
    pendingTouches_ = pending.touches;
}

void Input::BeginFrame() {
    position_ = pendingPosition_;
    down_ = pendingDown_;
    up_ = pendingUp_;
    // A press and release within one frame still shows as held for that frame.
    held_ = pendingHeld_ || (pendingDown_ && pendingUp_);
    pendingDown_ = pendingUp_ = false;
    touches_ = pendingTouches_;
    // Runs after the copy above, so Began shows for one frame, then Stationary unless fed anew.
    for (auto& t : pendingTouches_) {
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) {
            t.phase = TouchPhase::Stationary;
        }
        t.deltaPosition = {};
    }
    std::erase_if(pendingTouches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
}

}  // namespace engine
