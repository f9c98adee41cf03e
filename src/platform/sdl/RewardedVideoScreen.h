#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/RenderList.h"
#include "platform/sdk/RewardedVideoPresenter.h"
#include "platform/ui/RectTransform.h"

namespace engine {

/// The desktop's stand-in of a rewarded video, so a player sees the flow: a dark card over the
/// whole game saying "Rewarded video", with a countdown and a close button. The countdown
/// running out means watched; a press on the close button before that means closed early. It
/// runs on real time, as a video plays on whatever the game's time scale.
class RewardedVideoScreen {
public:
    /// Length of a video, seconds.
    static constexpr double kDefaultSeconds = 5.0;

    /// A screen whose videos last `seconds` (at least a tenth of one) of `realClock` seconds.
    explicit RewardedVideoScreen(double seconds = kDefaultSeconds,
                                 std::function<double()> realClock = {});

    /// A presenter for the SDK stand-ins that shows its videos on `screen`.
    [[nodiscard]] static std::unique_ptr<RewardedVideoPresenter> PresenterFor(
        std::shared_ptr<RewardedVideoScreen> screen);

    /// Starts a video under `placement`.
    void Begin(const std::string& placement);
    /// The outcome once the video has ended (then it no longer shows), else empty.
    [[nodiscard]] std::optional<RewardedVideoOutcome> Poll();

    /// True from `Begin` until the countdown ends or the close button is pressed.
    [[nodiscard]] bool Showing() const;
    /// Seconds of the countdown left, 0 when no video shows.
    [[nodiscard]] double SecondsLeft() const;
    /// The placement of the video showing.
    [[nodiscard]] const std::string& Placement() const { return placement; }

    /// Takes a press at `pixel` (screen pixels from the bottom-left) on a screen of `screenSize`
    /// pixels drawn at `canvasScale` pixels per canvas unit; true when it hit the close button of
    /// a showing video, which then closes early.
    bool Press(Vec2 pixel, Vec2 screenSize, float canvasScale);
    /// Appends the card to the end of `list`'s canvas, over everything, while a video shows.
    void AppendTo(RenderList& list, Vec2 screenSize) const;
    /// The close button's rectangle in canvas units for a canvas of `canvasSize` units.
    [[nodiscard]] static Rect CloseButton(Vec2 canvasSize);

private:
    double seconds;
    std::function<double()> realClock;
    std::string placement;
    double startedAt = 0.0;
    bool showing = false;
    bool closed = false;
};

}  // namespace engine
