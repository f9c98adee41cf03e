#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/RenderList.h"

namespace engine {

/// One placed letter: a rectangle in text units (y up) and its part of the atlas.
struct GlyphQuad {
    Vec2 min, max;
    /// Atlas coordinates 0 to 1, v from the atlas's top row down.
    Vec2 uvMin, uvMax;
};

/// A TrueType face turned into a signed-distance atlas of the Latin-1 letters and a few symbols,
/// with line breaking and alignment. Needs no display: the renderer uploads the atlas.
class RenderFont {
public:
    /// Reads and bakes the font file at `path`; nullptr with `error` when it cannot.
    static std::unique_ptr<RenderFont> Load(const std::string& path, std::string* error);
    ~RenderFont();
    RenderFont(const RenderFont&) = delete;
    RenderFont& operator=(const RenderFont&) = delete;

    [[nodiscard]] int AtlasWidth() const { return atlasWidth_; }
    [[nodiscard]] int AtlasHeight() const { return atlasHeight_; }
    /// One byte a texel, rows from the top: 128 on a letter's edge, more inside.
    [[nodiscard]] const std::vector<std::uint8_t>& Atlas() const { return atlas_; }
    /// Change of the atlas value (0 to 1) over one atlas texel.
    [[nodiscard]] float DistancePerTexel() const;
    /// Atlas texels per em.
    [[nodiscard]] float EmTexels() const;

    /// Margin of distance field around each glyph quad beyond the letter's ink, text units.
    [[nodiscard]] float Padding(float fontSize) const;
    /// Distance between baselines at `fontSize`, text units.
    [[nodiscard]] float LineHeight(float fontSize) const;
    /// Width of one line of text at `fontSize`, text units.
    [[nodiscard]] float Measure(std::string_view utf8, float fontSize) const;
    /// Places `utf8` at `fontSize` in a box of `box` size centred on the origin (y up), breaking
    /// lines at '\n' and, with `wrap`, at spaces to keep within the box's width. Replaces `out`.
    void Layout(std::string_view utf8, float fontSize, Vec2 box, TextAlignment alignment, bool wrap,
                float lineSpacing, std::vector<GlyphQuad>& out) const;

private:
    struct Glyph;
    struct Face;
    RenderFont();
    [[nodiscard]] const Glyph& GlyphOf(char32_t c) const;
    [[nodiscard]] float Kern(char32_t a, char32_t b) const;

    std::unique_ptr<Face> face_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::vector<std::uint8_t> atlas_;
    int atlasWidth_ = 0, atlasHeight_ = 0;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;  // atlas texels
};

}  // namespace engine
