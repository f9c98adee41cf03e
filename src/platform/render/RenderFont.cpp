/*
 * Turns a TrueType file into one texture of signed-distance letters, then places text as quads
 * that sample it. Load does all the baking: it records metrics in atlas texels, makes a distance
 * field per letter, and packs the fields into the atlas. Measuring and layout decode UTF-8, sum
 * advances and kerning in texels, and multiply by fontSize / kEm to reach text units. Kerning is
 * still read from the font data at layout time, so the file's bytes live as long as the font.
 */
#include "platform/render/RenderFont.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {

namespace {

constexpr float kEm = 56;        // atlas texels per em
constexpr int kPadding = 8;      // texels of distance around each letter
constexpr int kOnEdge = 128;     // atlas value on a letter's edge
// From 128 on the edge, a fall of 16 a texel reaches 0 after 8 texels, which is exactly kPadding,
// so the field fades out at the bitmap's border; change these three constants together.
constexpr float kPerTexel = 16;  // atlas value change per texel
constexpr int kAtlasWidth = 1024;

// Characters outside this list have no glyph of their own and are drawn as '?'.
std::vector<char32_t> BakedCodepoints() {
    std::vector<char32_t> out;
    for (char32_t c = 32; c < 127; ++c)
        out.push_back(c);
    for (char32_t c = 160; c < 256; ++c)
        out.push_back(c);
    for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC,
                       0x2190, 0x2192, 0x2605, 0x2665, 0x2713, 0x2715})
        out.push_back(c);
    return out;
}

// Decodes UTF-8; a malformed byte becomes U+FFFD.
std::vector<char32_t> Decode(std::string_view s) {
    std::vector<char32_t> out;
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the number of continuation bytes, 0 to 3; -1 marks a byte
        // that cannot start a sequence.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        // A sequence cut short by the end of the string fails here, before the loop below could
        // read past it.
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
        char32_t c = ok ? (b & (extra == 0 ? 0x7Fu : 0x3Fu >> extra)) : 0;
        for (int k = 1; ok && k <= extra; ++k) {
            auto n = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            ok = (n >> 6) == 2;
            c = (c << 6) | (n & 0x3Fu);
        }
        // Skipping just one byte lets decoding pick up again at the next valid lead byte, so one
        // bad byte does not swallow the text after it.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace

// The uv corners are filled in by the packing pass of Load, and stay zero for a glyph without a
// bitmap.
struct RenderFont::Glyph {
    float advance = 0;  // atlas texels
    Vec2 offset{};      // top-left of the bitmap from the pen, texels, y up
    Vec2 size{};        // bitmap size, texels
    Vec2 uvMin{}, uvMax{};
    bool visible = false;
};

// `info` keeps a pointer into `file`, so the bytes must not be resized or freed while the face is
// in use.
struct RenderFont::Face {
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
    float scale = 1;
};

// Defined here because Glyph and Face are complete types only in this file, which the members'
// destruction needs.
RenderFont::RenderFont() = default;
RenderFont::~RenderFont() = default;

// Works in two passes: the first collects metrics and bitmaps, the second copies the bitmaps once
// the atlas height is known. Every failure returns through `fail`, which tolerates a null `error`;
// on success `error` is left untouched.
std::unique_ptr<RenderFont> RenderFont::Load(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<RenderFont> {
        if (error)
            *error = "font '" + path + "': " + why;
        return nullptr;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail("cannot be opened");
    std::unique_ptr<RenderFont> font(new RenderFont());
    font->face_ = std::make_unique<Face>();
    Face& face = *font->face_;
    face.file.assign(std::istreambuf_iterator<char>(in), {});
    if (face.file.empty())
        return fail("is empty");
    // Index 0 picks the first face when the file is a collection.
    int offset = stbtt_GetFontOffsetForIndex(face.file.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face.info, face.file.data(), offset))
        return fail("is not a TrueType font");
    face.scale = stbtt_ScaleForMappingEmToPixels(&face.info, kEm);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face.info, &ascent, &descent, &gap);
    font->ascent_ = static_cast<float>(ascent) * face.scale;
    font->descent_ = static_cast<float>(descent) * face.scale;
    font->lineGap_ = static_cast<float>(gap) * face.scale;

    // Bake each letter's distance field and pack the fields on shelves.
    struct Baked {
        char32_t c;
        int w, h;
        std::vector<std::uint8_t> pixels;
    };
    std::vector<Baked> baked;
    for (char32_t c : BakedCodepoints()) {
        int glyphIndex = stbtt_FindGlyphIndex(&face.info, static_cast<int>(c));
        // Glyph 0 is the font's missing-character box. Such letters are left out so that GlyphOf
        // falls back to '?', but a space is kept whatever its index because text needs its
        // advance.
        if (glyphIndex == 0 && c != ' ')
            continue;
        Glyph g;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&face.info, glyphIndex, &advance, &bearing);
        g.advance = static_cast<float>(advance) * face.scale;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf = stbtt_GetGlyphSDF(&face.info, face.scale, glyphIndex, kPadding,
                                               kOnEdge, kPerTexel, &w, &h, &xoff, &yoff);
        // A glyph without an outline, such as the space, gives no bitmap; it is still stored below
        // for its advance, with `visible` false.
        if (sdf) {
            g.visible = true;
            // The library measures yoff downwards from the baseline, while layout has y up, hence
            // the sign change.
            g.offset = {static_cast<float>(xoff), static_cast<float>(-yoff)};
            g.size = {static_cast<float>(w), static_cast<float>(h)};
            baked.push_back(
                {c, w, h,
                 std::vector<std::uint8_t>(sdf, sdf + static_cast<std::ptrdiff_t>(w) * h)});
            stbtt_FreeSDF(sdf, nullptr);
        }
        font->glyphs_.emplace(c, g);
    }
    // GlyphOf uses '?' as its fallback through at(), which would throw if it were absent.
    if (!font->glyphs_.contains('?'))
        return fail("has no question mark");
    int x = 0, y = 0, shelf = 0;
    std::vector<std::pair<int, int>> places;
    for (const Baked& b : baked) {
        // Starts a new shelf below the tallest letter of the current one. The spare texel between
        // neighbours and between shelves keeps filtering from bleeding one letter into the next.
        if (x + b.w > kAtlasWidth) {
            x = 0;
            y += shelf + 1;
            shelf = 0;
        }
        places.emplace_back(x, y);
        x += b.w + 1;
        shelf = std::max(shelf, b.h);
    }
    // Rounds the used height up to a power of two: 300 used rows give 512.
    int height = 1;
    while (height < y + shelf)
        height *= 2;
    font->atlasWidth_ = kAtlasWidth;
    font->atlasHeight_ = height;
    font->atlas_.assign(static_cast<std::size_t>(kAtlasWidth) * static_cast<std::size_t>(height),
                        0);
    for (std::size_t i = 0; i < baked.size(); ++i) {
        const Baked& b = baked[i];
        auto [px, py] = places[i];
        for (int row = 0; row < b.h; ++row)
            std::copy_n(
                b.pixels.begin() + static_cast<std::ptrdiff_t>(row) * b.w, b.w,
                font->atlas_.begin() + static_cast<std::ptrdiff_t>(py + row) * kAtlasWidth + px);
        Glyph& g = font->glyphs_[b.c];
        g.uvMin = {static_cast<float>(px) / kAtlasWidth,
                   static_cast<float>(py) / static_cast<float>(height)};
        g.uvMax = {static_cast<float>(px + b.w) / kAtlasWidth,
                   static_cast<float>(py + b.h) / static_cast<float>(height)};
    }
    return font;
}

// 16 / 255 is about 0.063, the slope of the field once bytes are read as 0 to 1.
float RenderFont::DistancePerTexel() const {
    return kPerTexel / 255.0f;
}

float RenderFont::EmTexels() const {
    return kEm;
}

// At font size 28, half of kEm, the 8 texel margin becomes 4 text units.
float RenderFont::Padding(float fontSize) const {
    return kPadding * fontSize / kEm;
}

const RenderFont::Glyph& RenderFont::GlyphOf(char32_t c) const {
    auto it = glyphs_.find(c);
    return it != glyphs_.end() ? it->second : glyphs_.at('?');
}

float RenderFont::Kern(char32_t a, char32_t b) const {
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&face_->info, static_cast<int>(a),
                                                            static_cast<int>(b))) *
           face_->scale;
}

// The descent is normally negative in font files, so subtracting it adds the depth below the
// baseline.
float RenderFont::LineHeight(float fontSize) const {
    return (ascent_ - descent_ + lineGap_) * fontSize / kEm;
}

// Expects a single line: '\n' does not break here and would be measured as the fallback '?'.
float RenderFont::Measure(std::string_view utf8, float fontSize) const {
    std::vector<char32_t> text = Decode(utf8);
    float width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        width += GlyphOf(text[i]).advance;
        if (i + 1 < text.size())
            width += Kern(text[i], text[i + 1]);
    }
    return width * fontSize / kEm;
}

// Splits the text into index ranges, trims them, then walks each from left to right placing quads.
// The box only steers wrapping and alignment; nothing is clipped to it.
void RenderFont::Layout(std::string_view utf8, float fontSize, Vec2 box, TextAlignment alignment,
                        bool wrap, float lineSpacing, std::vector<GlyphQuad>& out) const {
    out.clear();
    const float k = fontSize / kEm;
    std::vector<char32_t> text = Decode(utf8);
    // Width of [from, to) in text units. Kerning is added only between letters inside the range,
    // matching the pen steps below, so aligned lines end where measured.
    auto width = [&](std::size_t from, std::size_t to) {
        float w = 0;
        for (std::size_t i = from; i < to; ++i) {
            w += GlyphOf(text[i]).advance;
            if (i + 1 < to)
                w += Kern(text[i], text[i + 1]);
        }
        return w * k;
    };
    // Lines as [begin, end) ranges, trailing spaces left out.
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    std::size_t start = 0;
    // The `<=` yields one empty line for empty text and a last empty line after a trailing '\n',
    // so `lines` is never empty when its size is reduced by one below.
    while (start <= text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != '\n')
            ++end;
        std::size_t lineStart = start;
        if (wrap && box.x > 0) {
            std::size_t lastBreak = lineStart;
            for (std::size_t i = lineStart; i < end; ++i) {
                if (text[i] != ' ')
                    continue;
                // The words up to this space no longer fit, so the line ends at the previous
                // space, which is dropped. With no earlier space to break at, an overlong word
                // stays whole and sticks out of the box.
                if (width(lineStart, i) > box.x && lastBreak > lineStart) {
                    lines.emplace_back(lineStart, lastBreak);
                    lineStart = lastBreak + 1;
                }
                lastBreak = i;
            }
            // The last word has no space after it, so it needs the same test once more.
            if (width(lineStart, end) > box.x && lastBreak > lineStart) {
                lines.emplace_back(lineStart, lastBreak);
                lineStart = lastBreak + 1;
            }
        }
        lines.emplace_back(lineStart, end);
        start = end + 1;
    }
    // Trailing spaces would otherwise shift centred and right-aligned lines to the left.
    for (auto& [b, e] : lines)
        while (e > b && text[e - 1] == ' ')
            --e;

    const float lineHeight = LineHeight(fontSize) * lineSpacing;
    // Height from the first line's ascent to the last line's descent; line spacing counts only
    // between lines, so a single line ignores it.
    const float block =
        (ascent_ - descent_) * k + lineHeight * static_cast<float>(lines.size() - 1);
    // Relies on the order of TextAlignment, three columns per row: MiddleRight is 5, giving column
    // 2 and row 1.
    int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    float top = row == 0 ? box.y / 2 : row == 1 ? block / 2 : -box.y / 2 + block;
    float baseline = top - ascent_ * k;
    for (auto [b, e] : lines) {
        float w = width(b, e);
        float x = column == 0 ? -box.x / 2 : column == 1 ? -w / 2 : box.x / 2 - w;
        for (std::size_t i = b; i < e; ++i) {
            const Glyph& g = GlyphOf(text[i]);
            if (g.visible) {
                Vec2 topLeft{x + g.offset.x * k, baseline + g.offset.y * k};
                out.push_back({{topLeft.x, topLeft.y - g.size.y * k},
                               {topLeft.x + g.size.x * k, topLeft.y},
                               g.uvMin,
                               g.uvMax});
            }
            x += g.advance * k;
            if (i + 1 < e)
                x += Kern(text[i], text[i + 1]) * k;
        }
        baseline -= lineHeight;
    }
}

}  // namespace engine
