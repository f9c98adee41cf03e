/*
 * Turns a render list into one vertex array and a sequence of draws, each covering a contiguous
 * range of it. Labels come first and canvas items after them in list order, so draws played in
 * sequence put later items on top. Images become sprite quads and text becomes glyph quads, both
 * placed in pixels through a Frame. Text layouts share one glyph buffer, so its contents last only
 * until the next layout.
 */
#include "platform/render/RenderCanvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Color WithAlpha(Color c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}

}  // namespace

// Rotates about the local origin, then scales, then adds the centre, which is already in pixels.
// At 90 degrees and scale 2, local (10, 0) lands at centre + (0, 20).
Vec2 RenderCanvas::Frame::Place(Vec2 local) const {
    Vec2 r{local.x * cos - local.y * sin, local.x * sin + local.y * cos};
    return center + r * scale;
}

// Each face stands in for the other when one is null, so text lacks a font only if both are.
RenderCanvas::RenderCanvas(RenderSprites& sprites, const RenderFont* regular,
                           const RenderFont* bold)
    : sprites_(sprites), regular_(regular ? regular : bold), bold_(bold ? bold : regular) {}

// Keeps one copy of each message, however many items cause it.
void RenderCanvas::Note(std::string problem) {
    if (std::find(problems_.begin(), problems_.end(), problem) == problems_.end())
        problems_.push_back(std::move(problem));
}

void RenderCanvas::Build(const RenderList& list, Vec2 screenSize) {
    vertices_.clear();
    draws_.clear();
    problems_.clear();
    for (const WorldText& label : list.labels)
        AddLabel(label, list.camera, screenSize);
    const float scale = list.CanvasScaleFor(screenSize);
    for (const CanvasItem& item : list.canvas) {
        if (const auto* image = std::get_if<CanvasImage>(&item))
            AddImage(*image, scale);
        else
            AddText(std::get<CanvasText>(item), scale);
    }
}

void RenderCanvas::Quad(const Frame& frame, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax,
                        Vec2 localMin, Vec2 localMax, Color color) {
    CanvasVertex v00{frame.Place(min), uvMin, localMin, color};
    CanvasVertex v10{
        frame.Place({max.x, min.y}), {uvMax.x, uvMin.y}, {localMax.x, localMin.y}, color};
    CanvasVertex v11{frame.Place(max), uvMax, localMax, color};
    CanvasVertex v01{
        frame.Place({min.x, max.y}), {uvMin.x, uvMax.y}, {localMin.x, localMax.y}, color};
    // Two triangles share the v00 to v11 diagonal; the vertices are repeated because draws count
    // plain vertices, six per quad.
    vertices_.insert(vertices_.end(), {v00, v10, v11, v00, v11, v01});
}

// The shift is applied before the frame's rotation and scale, so it is in canvas units and turns
// with the image.
void RenderCanvas::AddSpriteQuads(const CanvasImage& image, const SpriteImage& sprite, Vec2 size,
                                  const Frame& frame, Vec2 shift, Color color) {
    Vec2 half = size * 0.5f;
    Vec2 lo = Vec2{-half.x, -half.y} + shift, hi = half + shift;
    if (sprite.border <= 0) {
        Quad(frame, lo, hi, {0, 0}, {1, 1}, {0, 0}, {1, 1}, color);
        return;
    }
    // Nine pieces: the corners keep their size, the edges and middle stretch.
    float corner = sprite.border * std::max(image.sliceScale, 0.0f);
    // Limits corners to half of each side so opposite ones meet instead of crossing: a corner of
    // 20 in a 30 by 100 image becomes 15. The texture coordinates still span the whole border, so
    // the corner art shrinks rather than being cut.
    corner = std::min({corner, size.x / 2, size.y / 2});
    float uvx = sprite.border / static_cast<float>(sprite.width);
    float uvy = sprite.border / static_cast<float>(sprite.height);
    const float xs[4] = {lo.x, lo.x + corner, hi.x - corner, hi.x};
    const float ys[4] = {lo.y, lo.y + corner, hi.y - corner, hi.y};
    const float us[4] = {0, uvx, 1 - uvx, 1};
    const float vs[4] = {0, uvy, 1 - uvy, 1};
    // Position across the whole image from 0 to 1, whichever piece a vertex belongs to. Measuring
    // from lo cancels the shift, so shadow and outline copies get the same values as the image; a
    // zero side gives 0 instead of a division by zero.
    auto local = [&](float x, float y) {
        return Vec2{size.x > 0 ? (x - lo.x) / size.x : 0, size.y > 0 ? (y - lo.y) / size.y : 0};
    };
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            Quad(frame, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]},
                 {us[i + 1], vs[j + 1]}, local(xs[i], ys[j]), local(xs[i + 1], ys[j + 1]), color);
}

void RenderCanvas::AddImage(const CanvasImage& image, float scale) {
    // Comes before the sprite lookup, so an image skipped here reports no missing sprite.
    if (image.color.a <= 0 && image.shadowColor.a <= 0 &&
        !(image.outline && image.outlineColor.a > 0))
        return;
    std::string error;
    const SpriteImage* sprite = sprites_.Find(image.sprite, &error);
    if (!sprite) {
        Note(error);
        return;
    }
    Vec2 size{std::max(image.size.x, 0.0f), std::max(image.size.y, 0.0f)};
    if (image.preserveAspect && sprite->width > 0 && sprite->height > 0) {
        float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
        // Shrinks the side that is too long: a square sprite in a 200 by 100 box is drawn 100 by
        // 100.
        if (size.x / std::max(size.y, 1e-6f) > aspect)
            size.x = size.y * aspect;
        else
            size.y = size.x / aspect;
    }
    float a = image.rotation * kDegToRad;
    Frame frame{image.center * scale, std::cos(a), std::sin(a), scale};
    CanvasDraw draw;
    draw.kind = CanvasDraw::Kind::Sprite;
    draw.sprite = image.sprite;
    draw.fillMethod = image.fillMethod;
    draw.fillAmount = Clamp01(image.fillAmount);
    draw.fillOrigin = image.fillOrigin;
    draw.fillClockwise = image.fillClockwise;
    // Shadow, outline and image go into a single draw, back to front, and so share its fill
    // settings. The start must be taken before any of their quads are added.
    draw.first = static_cast<std::uint32_t>(vertices_.size());
    if (image.shadowColor.a > 0)
        AddSpriteQuads(image, *sprite, size, frame, image.shadowOffset,
                       WithAlpha(image.shadowColor, image.color.a));
    if (image.outline && image.outlineColor.a > 0) {
        Vec2 d = image.outlineDistance;
        // The outline is four copies of the sprite, one offset towards each diagonal.
        for (Vec2 shift : {Vec2{d.x, d.y}, Vec2{d.x, -d.y}, Vec2{-d.x, d.y}, Vec2{-d.x, -d.y}})
            AddSpriteQuads(image, *sprite, size, frame, shift,
                           WithAlpha(image.outlineColor, image.color.a));
    }
    AddSpriteQuads(image, *sprite, size, frame, {0, 0}, image.color);
    draw.count = static_cast<std::uint32_t>(vertices_.size()) - draw.first;
    draws_.push_back(std::move(draw));
}

// Font size, box, outline width and shadow offset stay in canvas units; the frame alone applies
// the scale.
void RenderCanvas::AddText(const CanvasText& text, float scale) {
    float a = text.rotation * kDegToRad;
    Frame frame{text.center * scale, std::cos(a), std::sin(a), scale};
    AddTextRun(text.text, text.fontSize, text.size, text.alignment, text.wrap, text.lineSpacing,
               text.bold, frame, text.color, text.outlineColor, text.outlineWidth, text.shadowColor,
               text.shadowOffset);
}

void RenderCanvas::AddLabel(const WorldText& label, const RenderCamera& camera, Vec2 screenSize) {
    std::optional<Vec2> at = camera.WorldToScreen(label.position, screenSize);
    if (!at)
        return;
    float pixels = label.size * camera.PixelsPerUnit(label.position, screenSize);
    // The size is already converted to pixels, so the frame has scale 1 and no rotation. A label
    // of size 0.5 at 90 pixels per unit is laid out at 45 pixels.
    Frame frame{KeptOnScreen(label, pixels, *at, screenSize), 1, 0, 1};
    AddTextRun(label.text, pixels, {0, 0}, TextAlignment::MiddleCenter, false, 1, label.bold, frame,
               label.color, label.outlineColor, label.outlineWidth * pixels, Color::Clear(), {});
}

Vec2 RenderCanvas::KeptOnScreen(const WorldText& label, float pixels, Vec2 at, Vec2 screenSize) {
    const RenderFont* font = Face(label.bold);
    if (!font)
        return at;
    // These arguments must match those AddLabel passes to AddTextRun, or the bounds measured here
    // would differ from the text drawn.
    font->Layout(label.text, pixels, {0, 0}, TextAlignment::MiddleCenter, false, 1, glyphs_);
    if (glyphs_.empty())
        return at;
    Vec2 lo = glyphs_.front().min, hi = glyphs_.front().max;
    for (const GlyphQuad& g : glyphs_) {
        lo = {std::min(lo.x, g.min.x), std::min(lo.y, g.min.y)};
        hi = {std::max(hi.x, g.max.x), std::max(hi.y, g.max.y)};
    }
    auto keep = [](float centre, float low, float high, float size) {
        // Text wider or taller than the screen stays where it is; the clamp's limits would
        // otherwise cross. With bounds of -40 to 40 on an 800 pixel side, a centre at 10 moves to
        // 40.
        if (high - low >= size)
            return centre;
        return std::clamp(centre, -low, size - high);
    };
    return {keep(at.x, lo.x, hi.x, screenSize.x), keep(at.y, lo.y, hi.y, screenSize.y)};
}

void RenderCanvas::AddTextRun(std::string_view text, float fontSize, Vec2 box,
                              TextAlignment alignment, bool wrap, float lineSpacing, bool bold,
                              const Frame& frame, Color color, Color outlineColor,
                              float outlineWidth, Color shadowColor, Vec2 shadowOffset) {
    if (text.empty() || fontSize <= 0 || (color.a <= 0 && shadowColor.a <= 0))
        return;
    const RenderFont* font = bold ? bold_ : regular_;
    if (!font) {
        Note("text '" + std::string(text) + "' has no font to draw with");
        return;
    }
    font->Layout(text, fontSize, box, alignment, wrap, lineSpacing, glyphs_);
    auto run = [&](Vec2 shift, Color c, Color outline, float width) {
        CanvasDraw draw;
        draw.kind = CanvasDraw::Kind::Text;
        draw.bold = bold;
        draw.first = static_cast<std::uint32_t>(vertices_.size());
        draw.outlineColor = outline;
        if (outline.a > 0 && width > 0) {
            // Width over font size is a fraction of an em, so the units cancel. Width 2 at size 40
            // with 64 texels per em is 3.2 texels; at 0.1 distance per texel the edge drops from
            // 0.5 to 0.18.
            float texels = width * font->EmTexels() / fontSize;
            draw.outlineEdge = std::max(0.5f - texels * font->DistancePerTexel(), 0.04f);
        }
        for (const GlyphQuad& g : glyphs_) {
            // Atlas v runs from the top row down; the quad's top takes uvMin.y.
            Quad(frame, g.min + shift, g.max + shift, {g.uvMin.x, g.uvMax.y},
                 {g.uvMax.x, g.uvMin.y}, {0, 0}, {1, 1}, c);
        }
        draw.count = static_cast<std::uint32_t>(vertices_.size()) - draw.first;
        // A layout without glyphs adds no draw.
        if (draw.count > 0)
            draws_.push_back(std::move(draw));
    };
    // The shadow is a separate run placed before the text so that it lies beneath. Its outline
    // takes the shadow's colour, which widens the shadow to match outlined text.
    if (shadowColor.a > 0)
        run(shadowOffset, WithAlpha(shadowColor, color.a),
            WithAlpha(shadowColor, color.a * outlineColor.a), outlineWidth);
    run({0, 0}, color, WithAlpha(outlineColor, color.a), outlineWidth);
}

}  // namespace engine
