/*
 * Feeds images, texts and world labels to a canvas through a render list and checks the vertices
 * and draws it builds. Positions go in as canvas units or world points and come out as pixels,
 * with six vertices to a quad, and a draw names its range of the shared vertex array. Items that
 * cannot be drawn leave no draw; an unknown sprite or a missing font also leaves a note among the
 * problems.
 */
#include "platform/render/RenderCanvas.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const Vec2 kScreen{621, 1344};  // half the reference: half a pixel per canvas unit

// The canvas is given a raw pointer to the font, so it is declared after the font and destroyed
// before it.
class RenderCanvasTest : public testing::Test {
protected:
    void SetUp() override {
        font = RenderFont::Load(kFont, nullptr);
        // A fatal failure here keeps the test body from running with a null canvas.
        ASSERT_NE(font, nullptr);
        canvas = std::make_unique<RenderCanvas>(sprites, nullptr, font.get());
    }
    void Build() { canvas->Build(list, kScreen); }

    RenderSprites sprites;
    std::unique_ptr<RenderFont> font;
    std::unique_ptr<RenderCanvas> canvas;
    RenderList list;
};

TEST_F(RenderCanvasTest, AnImageBecomesTwoTrianglesScaledToTheScreen) {
    CanvasImage image;
    image.center = {400, 1000};
    image.size = {200, 100};
    image.fillAmount = 0.3f;
    image.fillMethod = FillMethod::Radial360;
    list.canvas.push_back(image);
    Build();
    ASSERT_EQ(canvas->Draws().size(), 1u);
    const CanvasDraw& draw = canvas->Draws()[0];
    // A fill of 0.3 does not cut the geometry: the quad stays whole, and the amount and method
    // travel with the draw.
    EXPECT_EQ(draw.count, 6u);
    EXPECT_EQ(draw.fillMethod, FillMethod::Radial360);
    EXPECT_FLOAT_EQ(draw.fillAmount, 0.3f);
    // Vertices 0 and 2 are opposite corners, bottom-left and top-right, so these two fix the whole
    // rectangle.
    const auto& v = canvas->Vertices();
    EXPECT_NEAR(v[0].position.x, 150, 1e-3f);  // (400 - 100) / 2
    EXPECT_NEAR(v[0].position.y, 475, 1e-3f);  // (1000 - 50) / 2
    EXPECT_NEAR(v[2].position.x, 250, 1e-3f);
    EXPECT_NEAR(v[2].position.y, 525, 1e-3f);
    EXPECT_EQ(v[0].local, (Vec2{0, 0}));
    EXPECT_EQ(v[2].local, (Vec2{1, 1}));
}

TEST_F(RenderCanvasTest, RotationTurnsTheRectangleAboutItsCentre) {
    CanvasImage image;
    image.center = {600, 600};
    image.size = {200, 100};
    // Positive angles turn anticlockwise with y up, so 90 degrees takes (x, y) to (-y, x).
    image.rotation = 90;
    list.canvas.push_back(image);
    Build();
    const auto& v = canvas->Vertices();
    // The bottom-left corner (-100, -50) turns to (50, -100) about the centre.
    EXPECT_NEAR(v[0].position.x, (600 + 50) / 2.0f, 1e-3f);
    EXPECT_NEAR(v[0].position.y, (600 - 100) / 2.0f, 1e-3f);
}

TEST_F(RenderCanvasTest, SlicedSpritesKeepTheirCornersAndShrinkThemToFit) {
    CanvasImage button;
    button.sprite = "RoundedRect";
    button.center = {621, 1344};
    button.size = {600, 200};
    list.canvas.push_back(button);
    // The list holds its own copy of the first button, so this changes the second one alone.
    button.size = {60, 200};
    list.canvas.push_back(button);
    Build();
    ASSERT_EQ(canvas->Draws().size(), 2u);
    // Nine pieces of two triangles each: 9 * 6 = 54 vertices.
    EXPECT_EQ(canvas->Draws()[0].count, 54u);
    const auto& v = canvas->Vertices();
    float border = sprites.Find("RoundedRect")->border;
    // The first corner piece spans the border in canvas units, half that in pixels.
    EXPECT_NEAR(v[2].position.x - v[0].position.x, border / 2, 1e-3f);
    // The border is measured against a texture 128 wide, so the corner shows its part of the
    // sprite unstretched.
    EXPECT_NEAR(v[2].uv.x, border / 128.0f, 1e-4f);
    // The narrow one: corners at most half its width.
    const CanvasVertex* narrow = &v[canvas->Draws()[1].first];
    // A width of 60 leaves 30 canvas units for each corner, which is 15 pixels on this screen.
    EXPECT_NEAR(narrow[2].position.x - narrow[0].position.x, 30 / 2.0f, 1e-3f);
}

TEST_F(RenderCanvasTest, OutlinesAndShadowsDrawCopiesBehindTheImage) {
    CanvasImage image;
    image.color = {1, 0, 0, 0.5f};
    image.outline = true;
    image.outlineColor = {0, 0, 0, 1};
    image.outlineDistance = {4, 6};
    image.shadowColor = {0, 0, 1, 0.5f};
    list.canvas.push_back(image);
    Build();
    ASSERT_EQ(canvas->Draws().size(), 1u);
    // The order within the draw decides what covers what: the shadow takes vertices 0 to 5, the
    // outline copies 6 to 29 and the image 30 to 35.
    EXPECT_EQ(canvas->Draws()[0].count, 36u);  // shadow, four outline copies, the image
    const auto& v = canvas->Vertices();
    EXPECT_FLOAT_EQ(v[0].color.a, 0.25f) << "the shadow fades with the image";
    // The outline fades with the image as well: its alpha of 1 times the image's 0.5.
    EXPECT_FLOAT_EQ(v[6].color.a, 0.5f);
    // The first outline copy is moved right and up by the outline distance, and (4, 6) canvas
    // units make (2, 3) pixels.
    EXPECT_NEAR(v[6].position.x - v[30].position.x, 2, 1e-3f);
    EXPECT_NEAR(v[6].position.y - v[30].position.y, 3, 1e-3f);
    EXPECT_EQ(v[30].color, image.color);
}

TEST_F(RenderCanvasTest, PreserveAspectFitsTheSpriteInsideTheRectangle) {
    CanvasImage image;
    image.sprite = "Circle";
    image.size = {400, 200};
    image.preserveAspect = true;
    list.canvas.push_back(image);
    Build();
    const auto& v = canvas->Vertices();
    // The sprite is square, so the shorter side of 200 units limits both directions, giving 100
    // pixels each way.
    EXPECT_NEAR(v[2].position.x - v[0].position.x, 100, 1e-3f);
    EXPECT_NEAR(v[2].position.y - v[0].position.y, 100, 1e-3f);
}

TEST_F(RenderCanvasTest, TextGetsAGlyphQuadEachAndAnOutlineEdge) {
    CanvasText text;
    text.text = "GO";
    text.fontSize = 100;
    text.outlineColor = Color::Black();
    text.outlineWidth = 5;
    list.canvas.push_back(text);
    text.outlineColor = Color::Clear();
    text.bold = false;  // no regular face here: the bold one stands in
    list.canvas.push_back(text);
    Build();
    ASSERT_EQ(canvas->Draws().size(), 2u);
    const CanvasDraw& outlined = canvas->Draws()[0];
    EXPECT_EQ(outlined.kind, CanvasDraw::Kind::Text);
    // Two letters at six vertices each; the outline adds no geometry and is carried by the edge
    // value.
    EXPECT_EQ(outlined.count, 12u);
    // The glyph's own edge lies at 0.5. An outline 5 wide at font size 100 is 5% of an em; turned
    // into texels and then into distance, it moves the edge outwards by lowering the value.
    float expected = 0.5f - 5 * font->EmTexels() / 100 * font->DistancePerTexel();
    EXPECT_NEAR(outlined.outlineEdge, expected, 1e-5f);
    EXPECT_FLOAT_EQ(canvas->Draws()[1].outlineEdge, 0.5f);
    EXPECT_EQ(canvas->Face(false), font.get());
    // Using the bold face in place of the regular one is not noted as a problem.
    EXPECT_TRUE(canvas->Problems().empty());
}

TEST_F(RenderCanvasTest, WorldTextSitsWhereTheCameraSeesItsAnchor) {
    WorldText label;
    label.text = "50%";
    label.position = {2, 0, 3};
    label.size = 1;
    list.labels.push_back(label);
    label.position = {0, 50, 0};  // behind the camera
    list.labels.push_back(label);
    Build();
    // Two labels went in, but the one behind the camera has no place on the screen and is dropped.
    ASSERT_EQ(canvas->Draws().size(), 1u);
    Vec2 anchor = *list.camera.WorldToScreen({2, 0, 3}, kScreen);
    // Starts inside out, so the first vertex sets both corners of the box.
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const CanvasVertex& v : canvas->Vertices()) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
    }
    EXPECT_NEAR((lo.x + hi.x) / 2, anchor.x, 3);
    EXPECT_NEAR((lo.y + hi.y) / 2, anchor.y, 8);
    float pixels = list.camera.PixelsPerUnit({2, 0, 3}, kScreen);
    // Glyph quads reach past the ink by the font's padding on each side, so it is taken off twice.
    // A label of size 1 has an em of PixelsPerUnit pixels.
    float ink = hi.y - lo.y - 2 * font->Padding(pixels);
    EXPECT_NEAR(ink, pixels * 0.75f, pixels * 0.1f) << "digits stand about 3/4 of an em";
}

TEST_F(RenderCanvasTest, WorldTextNearAnEdgeIsPushedInWhole) {
    WorldText label;
    label.text = "14";
    label.size = 1;
    // Anchors on and past the right edge, the top, and a bottom-left corner, and one off-screen.
    const Vec2 screenPoints[] = {{621, 700}, {640, 700}, {300, 1344}, {0, 0}, {-50, 2000}};
    for (Vec2 p : screenPoints) {
        // Turns the wanted pixel into a world anchor on the ground. The default camera looks
        // straight down, so the ray meets the plane even for pixels outside the screen.
        label.position = list.camera.ScreenToPlane(p, kScreen, 0).value();
        list.labels.push_back(label);
    }
    Build();
    // A label whose anchor is off the screen is still drawn, unlike one behind the camera.
    ASSERT_EQ(canvas->Draws().size(), std::size(screenPoints));
    for (const CanvasDraw& draw : canvas->Draws()) {
        // Checks every vertex of the label, since moving just its anchor inside would still let
        // glyphs stick out.
        for (std::uint32_t k = draw.first; k < draw.first + draw.count; ++k) {
            Vec2 v = canvas->Vertices()[k].position;
            EXPECT_GE(v.x, -1e-3f);
            EXPECT_LE(v.x, kScreen.x + 1e-3f);
            EXPECT_GE(v.y, -1e-3f);
            EXPECT_LE(v.y, kScreen.y + 1e-3f);
        }
    }
}

TEST_F(RenderCanvasTest, UnknownSpritesAndMissingFontsAreNotedAndSkipped) {
    CanvasImage image;
    image.sprite = "Icon:unicorn";
    list.canvas.push_back(image);
    // The same unknown sprite twice must be noted once: the two problems expected below are one
    // for the sprite and one for the font.
    list.canvas.push_back(image);
    CanvasText text;
    text.text = "hello";
    list.canvas.push_back(text);
    // A separate canvas with neither face, as the fixture's own has a font to fall back on.
    RenderCanvas noFonts(sprites, nullptr, nullptr);
    noFonts.Build(list, kScreen);
    EXPECT_TRUE(noFonts.Draws().empty());
    ASSERT_EQ(noFonts.Problems().size(), 2u);
    EXPECT_NE(noFonts.Problems()[0].find("unicorn"), std::string::npos);
    EXPECT_NE(noFonts.Problems()[1].find("no font"), std::string::npos);
}

}  // namespace
}  // namespace engine
