#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/tween/TweenInstance.h"

namespace engine {

/// A timeline of child tweens and callbacks, each placed at a start time within one pass.
/// Children and callbacks due in one step run in order of start time (placement order among
/// equal times); the end of a pass completes every child still running. The manager owns the
/// children and frees them with the sequence; the sequence steps them.
class SequenceTween final : public TweenInstance {
public:
    explicit SequenceTween(TweenTarget target);

    /// Places `child`, held in manager slot `slot`, to start `start` seconds into the pass.
    void AddTween(double start, TweenInstance& child, uint32_t slot);
    /// Places a callback at `start` seconds into the pass.
    void AddCallback(double start, std::function<void()> fn);
    /// Lengthens the pass by `seconds` of nothing.
    void AddInterval(double seconds);

    /// Seconds into the pass where the next appended item starts (the current length).
    [[nodiscard]] double End() const { return Duration(); }
    /// Start of the item placed last, where a joined tween starts.
    [[nodiscard]] double LastStart() const { return lastStart; }
    /// Manager slots of the child tweens.
    [[nodiscard]] const std::vector<uint32_t>& ChildSlots() const { return childSlots; }

    void Kill() override;
    SequenceTween* AsSequence() override { return this; }

protected:
    void Seek(double passTime, bool passEnd) override;
    void Rewind() override;

private:
    struct Item {
        double start = 0;
        TweenInstance* tween = nullptr;  // owned by the manager; null for a callback
        std::function<void()> call;
        double played = 0;  // seconds of the child's own time already stepped
        bool done = false;
    };
    void Place(Item item, double length);

    std::vector<Item> items;
    std::vector<uint32_t> childSlots;
    double lastStart = 0;
};

}  // namespace engine
