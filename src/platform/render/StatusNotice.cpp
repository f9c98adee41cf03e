#include "platform/render/StatusNotice.h"

namespace engine {
namespace {

constexpr Color kBand{0.55f, 0.08f, 0.06f, 0.88f};
// Canvas units: the band's height, its gap above the bottom edge (below the colour buttons, over
// no control) and the text size.
constexpr float kBandHeight = 84;
constexpr float kBottomGap = 16;
constexpr float kFontSize = 42;

}  // namespace

void AppendStatusNotice(RenderList& list, Vec2 screenSize, const std::string& text) {
    const float scale = list.CanvasScaleFor(screenSize);
    const Vec2 canvas = screenSize * (1.0f / scale);
    const Vec2 center{canvas.x * 0.5f, kBottomGap + kBandHeight * 0.5f};

    CanvasImage band;
    band.sprite = "Square";
    band.center = center;
    band.size = {canvas.x * 0.8f, kBandHeight};
    band.color = kBand;
    list.canvas.emplace_back(std::move(band));

    CanvasText words;
    words.text = text;
    words.center = center;
    words.size = {canvas.x * 0.76f, kBandHeight};
    words.fontSize = kFontSize;
    list.canvas.emplace_back(std::move(words));
}

}  // namespace engine
