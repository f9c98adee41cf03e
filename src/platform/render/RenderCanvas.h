#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/RenderFont.h"
#include "platform/render/RenderList.h"
#include "platform/render/RenderSprites.h"

namespace engine {

/// A corner of a canvas triangle.
struct CanvasVertex {
    /// Screen pixels from the bottom-left corner.
    Vec2 position;
    /// Texture coordinates of the sprite or the font atlas.
    Vec2 uv;
    /// Place inside the element's rectangle, 0 to 1 from its bottom-left corner (for fills).
    Vec2 local;
    /// Tint, not premultiplied.
    Color color;
};

/// One run of triangles drawn with one texture and one set of fill and edge settings.
struct CanvasDraw {
    enum class Kind { Sprite, Text };
    Kind kind = Kind::Sprite;
    /// Sprite name (sprite runs).
    std::string sprite;
    /// Bold face (text runs).
    bool bold = true;
    /// First vertex and vertex count; three vertices a triangle.
    std::uint32_t first = 0, count = 0;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    /// Text runs: colour of the letters' border, and the atlas value where the border ends
    /// (0.5, the letter's own edge, for none).
    Color outlineColor = Color::Clear();
    float outlineEdge = 0.5f;
};

/// Turns a frame's world labels and canvas elements into screen-space triangles, in drawing
/// order: labels first, then the canvas. Needs no display.
class RenderCanvas {
public:
    /// `regular` and `bold` may be null; text in a missing face is skipped with a problem noted.
    RenderCanvas(RenderSprites& sprites, const RenderFont* regular, const RenderFont* bold);

    /// Rebuilds the triangles for `list` on a screen of `screenSize` pixels.
    void Build(const RenderList& list, Vec2 screenSize);

    [[nodiscard]] const std::vector<CanvasVertex>& Vertices() const { return vertices_; }
    [[nodiscard]] const std::vector<CanvasDraw>& Draws() const { return draws_; }
    /// The face text runs of the given weight were laid out with (null when there is none).
    [[nodiscard]] const RenderFont* Face(bool bold) const { return bold ? bold_ : regular_; }
    /// What the last build could not draw (unknown sprites, missing fonts), one line each.
    [[nodiscard]] const std::vector<std::string>& Problems() const { return problems_; }

private:
    struct Frame {
        Vec2 center;
        float cos = 1, sin = 0, scale = 1;
        [[nodiscard]] Vec2 Place(Vec2 local) const;
    };
    void AddImage(const CanvasImage& image, float scale);
    void AddText(const CanvasText& text, float scale);
    void AddLabel(const WorldText& label, const RenderCamera& camera, Vec2 screenSize);
    /// Where a label anchored at `at` pixels is centred so that it shows whole: one near an edge
    /// is pushed in rather than cut off (a label wider than the screen stays where it is).
    Vec2 KeptOnScreen(const WorldText& label, float pixels, Vec2 at, Vec2 screenSize);
    void AddTextRun(std::string_view text, float fontSize, Vec2 box, TextAlignment alignment,
                    bool wrap, float lineSpacing, bool bold, const Frame& frame, Color color,
                    Color outlineColor, float outlineWidth, Color shadowColor, Vec2 shadowOffset);
    void AddSpriteQuads(const CanvasImage& image, const SpriteImage& sprite, Vec2 size,
                        const Frame& frame, Vec2 shift, Color color);
    void Quad(const Frame& frame, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Vec2 localMin,
              Vec2 localMax, Color color);
    void Note(std::string problem);

    RenderSprites& sprites_;
    const RenderFont* regular_;
    const RenderFont* bold_;
    std::vector<CanvasVertex> vertices_;
    std::vector<CanvasDraw> draws_;
    std::vector<std::string> problems_;
    std::vector<GlyphQuad> glyphs_;
};

}  // namespace engine
