/*
 * Plays a pretend rewarded video as a timed card over the game. Begin stamps the start time,
 * drawing and presses work from the time left since then, and Poll turns the end into one outcome.
 * The desktop runner and the presenter share one screen object, so a press taken by the first is
 * seen by the second's next Poll. No timer runs: each query reads the clock again.
 */
#include "platform/sdl/RewardedVideoScreen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/sdk/ConfiguredRewardedVideoPresenter.h"

namespace engine {

namespace {

constexpr Color kCard{0.04f, 0.05f, 0.08f, 0.94f};
constexpr Color kDim{1, 1, 1, 0.16f};
constexpr Color kCountdown{1.0f, 0.80f, 0.24f, 1};
constexpr Color kCaption{1, 1, 1, 0.72f};
// Close button: a circle this wide, this far in from the top-right corner, canvas units.
constexpr float kCloseSize = 150;
constexpr float kCloseInset = 60;

// Forwards the SDK stand-ins' calls to the screen it shares with the desktop runner.
class ScreenPresenter final : public RewardedVideoPresenter {
public:
    explicit ScreenPresenter(std::shared_ptr<RewardedVideoScreen> screen_)
        : screen(std::move(screen_)) {}
    void Begin(const std::string& placement) override { screen->Begin(placement); }
    [[nodiscard]] std::optional<RewardedVideoOutcome> Poll() override { return screen->Poll(); }

private:
    // Shared ownership keeps the screen alive for as long as the presenter may still poll it.
    std::shared_ptr<RewardedVideoScreen> screen;
};

CanvasImage Picture(std::string sprite, Vec2 center, Vec2 size, Color color) {
    CanvasImage image;
    image.sprite = std::move(sprite);
    image.center = center;
    image.size = size;
    image.color = color;
    return image;
}

CanvasText Words(std::string text, Vec2 center, Vec2 size, float fontSize, Color color) {
    CanvasText words;
    words.text = std::move(text);
    words.center = center;
    words.size = size;
    words.fontSize = fontSize;
    words.color = color;
    return words;
}

}  // namespace

// NaN and infinite lengths fall back to the default of 5 seconds. The 0.1 floor also keeps the
// division by seconds in AppendTo away from zero. An empty clock is replaced by the steady one.
RewardedVideoScreen::RewardedVideoScreen(double seconds_, std::function<double()> realClock_)
    : seconds(std::isfinite(seconds_) ? std::max(seconds_, 0.1) : kDefaultSeconds),
      realClock(realClock_ ? std::move(realClock_)
                           : ConfiguredRewardedVideoPresenter::SteadySeconds) {}

std::unique_ptr<RewardedVideoPresenter> RewardedVideoScreen::PresenterFor(
    std::shared_ptr<RewardedVideoScreen> screen) {
    return std::make_unique<ScreenPresenter>(std::move(screen));
}

// Starting again during a video restarts the countdown, and an outcome not yet polled is lost.
void RewardedVideoScreen::Begin(const std::string& placement_) {
    placement = placement_;
    startedAt = realClock();
    showing = true;
    closed = false;
}

std::optional<RewardedVideoOutcome> RewardedVideoScreen::Poll() {
    if (!showing)
        return std::nullopt;
    // An accepted press is checked before the countdown, so it still counts as closed early if
    // time runs out before this poll. Clearing the flag hands each outcome out once.
    if (closed) {
        showing = false;
        return RewardedVideoOutcome::ClosedEarly;
    }
    if (SecondsLeft() > 0)
        return std::nullopt;
    showing = false;
    return RewardedVideoOutcome::Watched;
}

bool RewardedVideoScreen::Showing() const {
    // The card disappears as soon as the video ends, although the showing flag stays set until
    // Poll collects the outcome.
    return showing && !closed && SecondsLeft() > 0;
}

double RewardedVideoScreen::SecondsLeft() const {
    if (!showing)
        return 0.0;
    return std::max(0.0, seconds - (realClock() - startedAt));
}

// Canvas y grows upward, so the inset is taken off the height: a 1080 by 1920 canvas gives a lower
// left corner at (870, 1710).
Rect RewardedVideoScreen::CloseButton(Vec2 canvasSize) {
    return {canvasSize.x - kCloseInset - kCloseSize, canvasSize.y - kCloseInset - kCloseSize,
            kCloseSize, kCloseSize};
}

bool RewardedVideoScreen::Press(Vec2 pixel, Vec2 screenSize, float canvasScale) {
    if (!Showing() || canvasScale <= 0)
        return false;
    // Dividing by the scale brings the press into the button's units. On a 540 by 960 screen at
    // scale 0.5, pixel (470, 890) becomes (940, 1780), inside the button's 870..1020 by
    // 1710..1860.
    Vec2 canvasSize = screenSize * (1.0f / canvasScale);
    if (!CloseButton(canvasSize).Contains(pixel * (1.0f / canvasScale)))
        return false;
    closed = true;
    return true;
}

void RewardedVideoScreen::AppendTo(RenderList& list, Vec2 screenSize) const {
    if (!Showing())
        return;
    // Press must be given this same scale, or the area that reacts drifts away from the button
    // drawn.
    const float scale = list.CanvasScaleFor(screenSize);
    const Vec2 canvas = screenSize * (1.0f / scale);
    const float w = canvas.x, h = canvas.y;
    // Read once, so that the ring and the number show the same moment. The items below are
    // appended from back to front.
    const double left = SecondsLeft();
    const Vec2 ring{w * 0.5f, h * 0.5f};

    // A little past the edges, so no line of the game shows at any rounding.
    list.canvas.emplace_back(Picture("Square", {w * 0.5f, h * 0.5f}, {w + 8, h + 8}, kCard));
    list.canvas.emplace_back(
        Words("Rewarded video", {w * 0.5f, h * 0.68f}, {w * 0.9f, 160}, 96, Color::White()));
    list.canvas.emplace_back(Picture("Ring", ring, {460, 460}, kDim));
    CanvasImage sweep = Picture("Ring", ring, {460, 460}, kCountdown);
    sweep.fillMethod = FillMethod::Radial360;
    sweep.fillOrigin = 2;
    // With 2 of 5 seconds left, 0.4 of the ring remains over the dim full one.
    sweep.fillAmount = static_cast<float>(left / seconds);
    list.canvas.emplace_back(std::move(sweep));
    // Rounding up shows 5 at the start and keeps 1 up through the last second.
    list.canvas.emplace_back(Words(std::to_string(static_cast<int>(std::ceil(left))), ring,
                                   {400, 260}, 200, Color::White()));
    list.canvas.emplace_back(Words("Watch to the end for the reward", {w * 0.5f, h * 0.33f},
                                   {w * 0.85f, 140}, 54, kCaption));

    Rect close = CloseButton(canvas);
    list.canvas.emplace_back(Picture("Circle", close.Center(), {close.width, close.height}, kDim));
    list.canvas.emplace_back(Picture("Icon:cross", close.Center(),
                                     {close.width * 0.5f, close.height * 0.5f}, Color::White()));
}

}  // namespace engine
