/*
 * Checks loading, layout and measuring of a distance-field font against one real font that the
 * fixture's tests share. Layout fills the caller's vector with one quad per drawn letter, and the
 * tests judge those quads by their count, their position and their place in the atlas. Positions
 * are relative to a box centred on the origin, with y pointing up. The loading test stands outside
 * the fixture because it expects no usable font.
 */
#include "platform/render/RenderFont.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine {
namespace {

// The packaged face the desktop build draws with.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The font is loaded once for the suite, while quads is a member of the fixture object and so
// starts empty in every test.
class RenderFontTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        // release() hands the font to the static raw pointer, which owns it until
        // TearDownTestSuite deletes it.
        font = RenderFont::Load(kFont, &error).release();
        ASSERT_NE(font, nullptr) << error;
    }
    static void TearDownTestSuite() { delete font; }

    struct Extent {
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    };
    // The letters' ink: the quads without their distance-field margin.
    static Extent Span(const std::vector<GlyphQuad>& quads, float fontSize) {
        // The extent starts inside out, so the first quad replaces all four edges. With no quads
        // it stays inverted.
        Extent e;
        float pad = font->Padding(fontSize);
        for (const GlyphQuad& q : quads) {
            e.left = std::min(e.left, q.min.x + pad);
            e.right = std::max(e.right, q.max.x - pad);
            e.bottom = std::min(e.bottom, q.min.y + pad);
            e.top = std::max(e.top, q.max.y - pad);
        }
        return e;
    }

    static RenderFont* font;
    std::vector<GlyphQuad> quads;
};
RenderFont* RenderFontTest::font = nullptr;

TEST_F(RenderFontTest, TheAtlasHoldsDistanceFieldsOfTheLetters) {
    ASSERT_GT(font->AtlasWidth(), 0);
    ASSERT_EQ(font->Atlas().size(),
              static_cast<std::size_t>(font->AtlasWidth() * font->AtlasHeight()));
    // A value above 128 counts as inside a letter. Requiring both kinds, with more outside than
    // inside, rules out a blank or a solid atlas.
    int inside = 0, outside = 0;
    for (std::uint8_t v : font->Atlas())
        (v > 128 ? inside : outside) += 1;
    EXPECT_GT(inside, 1000);
    EXPECT_GT(outside, inside);
    font->Layout("A", 100, {0, 0}, TextAlignment::MiddleCenter, false, 1, quads);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_LT(quads[0].uvMin.x, quads[0].uvMax.x);
    EXPECT_LT(quads[0].uvMin.y, quads[0].uvMax.y);
}

TEST_F(RenderFontTest, AlignmentPlacesTheTextInItsBox) {
    const Vec2 box{1000, 400};
    struct Case {
        TextAlignment alignment;
        int column, row;  // -1 left or bottom, 0 middle, 1 right or top
    } cases[] = {{TextAlignment::UpperLeft, -1, 1},  {TextAlignment::MiddleCenter, 0, 0},
                 {TextAlignment::LowerRight, 1, -1}, {TextAlignment::UpperRight, 1, 1},
                 {TextAlignment::LowerLeft, -1, -1}, {TextAlignment::MiddleLeft, -1, 0}};
    for (const Case& c : cases) {
        font->Layout("Coins", 80, box, c.alignment, false, 1, quads);
        ASSERT_EQ(quads.size(), 5u);
        Extent e = Span(quads, 80);
        float mid = (e.left + e.right) / 2, height = (e.bottom + e.top) / 2;
        // The aligned edge (or the middle) of the letters meets the box's edge (or middle).
        float x = c.column < 0 ? e.left : c.column == 0 ? mid : e.right;
        float y = c.row < 0 ? e.bottom : c.row == 0 ? height : e.top;
        // For LowerRight the expected point is 1 * 1000 / 2 = 500 across and -1 * 400 / 2 = -200
        // up. The vertical tolerance is wider, 40 against 12.
        EXPECT_NEAR(x, static_cast<float>(c.column) * box.x / 2, 12);
        EXPECT_NEAR(y, static_cast<float>(c.row) * box.y / 2, 40);
        EXPECT_GE(e.left, -box.x / 2 - 2);
        EXPECT_LE(e.right, box.x / 2 + 2);
    }
}

TEST_F(RenderFontTest, LongTextWrapsAtSpacesWithinTheWidth) {
    const std::string text = "Drag the magnet over the beads to pull them home";
    font->Layout(text, 60, {500, 600}, TextAlignment::UpperLeft, true, 1, quads);
    Extent wrapped = Span(quads, 60);
    EXPECT_LE(wrapped.right - wrapped.left, 500 + 4);
    font->Layout(text, 60, {500, 600}, TextAlignment::UpperLeft, false, 1, quads);
    Extent single = Span(quads, 60);
    EXPECT_GT(single.right - single.left, 1000);
    // The width check alone would also pass if letters were dropped, so the height must show that
    // the text went on to further lines.
    EXPECT_GT(wrapped.top - wrapped.bottom, 3 * font->LineHeight(60) - 60);
    // A word longer than the box keeps its own line rather than being split.
    font->Layout("Supercalifragilistic", 60, {100, 100}, TextAlignment::UpperLeft, true, 1, quads);
    EXPECT_EQ(quads.size(), 20u);
    EXPECT_LT(Span(quads, 60).top - Span(quads, 60).bottom, font->LineHeight(60));
}

TEST_F(RenderFontTest, LinesBreakAtNewlinesAndSizesScale) {
    font->Layout("LEVEL\n12", 100, {800, 400}, TextAlignment::MiddleCenter, false, 1, quads);
    ASSERT_EQ(quads.size(), 7u);
    // The newline yields no quad, so quads 0 to 4 are LEVEL and quad 5 is the 1 that opens the
    // second line.
    EXPECT_GT(quads[0].min.y, quads[5].max.y) << "the second line sits under the first";
    EXPECT_NEAR(font->Measure("LEVEL", 100) * 2, font->Measure("LEVEL", 200), 0.01f);
    EXPECT_NEAR(font->LineHeight(100) * 2, font->LineHeight(200), 0.01f);
    font->Layout("", 100, {800, 400}, TextAlignment::MiddleCenter, true, 1, quads);
    EXPECT_TRUE(quads.empty());
}

TEST_F(RenderFontTest, BrokenTextAndMissingLettersDrawAsQuestionMarks) {
    std::vector<GlyphQuad> question;
    font->Layout("?", 50, {0, 0}, TextAlignment::MiddleCenter, false, 1, question);
    // The three texts are a byte that UTF-8 does not allow, a three-byte sequence cut off after
    // two bytes, and a complete four-byte sequence whose character the font is expected to lack.
    for (const char* text : {"\xff", "\xe2\x82", "\xf0\x9f\x98\x80"}) {
        font->Layout(text, 50, {0, 0}, TextAlignment::MiddleCenter, false, 1, quads);
        ASSERT_FALSE(quads.empty()) << text;
        // A glyph is recognised by its corner in the atlas, so equal uvMin values mean that the
        // same picture is drawn.
        EXPECT_EQ(quads[0].uvMin, question[0].uvMin);
    }
    // Five bytes form two characters, of two and three bytes, so two quads show that the text is
    // decoded and not drawn byte by byte.
    font->Layout("\xc3\xa9\xe2\x80\xa6", 50, {0, 0}, TextAlignment::MiddleCenter, false, 1, quads);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_NE(quads[0].uvMin, question[0].uvMin) << "e-acute is in the atlas";
}

TEST(RenderFontLoad, AMissingOrBrokenFileIsRefusedWithAReason) {
    std::string error;
    EXPECT_EQ(RenderFont::Load("/nonexistent/font.ttf", &error), nullptr);
    EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
    // This case needs the file to exist and be readable, since otherwise Load would stop at the
    // opening error checked above.
    EXPECT_EQ(RenderFont::Load("/etc/hostname", &error), nullptr);
    EXPECT_NE(error.find("not a TrueType font"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
