/*
 * Draws whole frames through GlRenderer and judges them by the pixels read back. A test opens a
 * hidden window and a renderer, fills a RenderList, draws it and compares colours at chosen spots
 * or over whole areas. One shared scene stands in for real play, and small lists isolate single
 * rules such as blending or partial fill. Rows of the pixels read back run from the bottom up,
 * like canvas coordinates, with four bytes a pixel. Names the renderer does not know turn up in
 * Problems, which most scenes here expect to stay empty.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "platform/mesh/MeshLibrary.h"
#include "platform/render/RenderList.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlWindow.h"

// Draws whole frames in a real (hidden) window; runs under xvfb-run and skips without a display.

// The session bus library keeps one buffer for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer asks for this text by calling the function, so the name and the C linkage have
    // to stay. In a build without it the function is simply not called.
    return "leak:libdbus-1.so\n";
}

namespace engine {
namespace {

// The play scene colours its beads, pads and buttons from this table, and the first test looks for
// the same four colours on the board, so a change here moves both sides.
constexpr Color kBeadColors[] = {
    {0.96f, 0.33f, 0.38f}, {0.26f, 0.56f, 0.96f}, {1.0f, 0.80f, 0.22f}, {0.36f, 0.80f, 0.42f}};
constexpr const char* kShapes[] = {"Sphere", "Cube", "Star", "Coin", "Donut", "Icosphere"};
// Serves both as the clear colour of the play scene and as the yardstick for which pixels
// something was drawn on.
constexpr Color kBackground{0.48f, 0.71f, 0.92f, 1};

// Sets only placement and colour and leaves the rest at its defaults, so a test adds just the
// smoothness, metallic or emission it is about.
MeshInstance At(Vec3 position, Color color, Vec3 scale = Vec3::One(), Quat rotation = {}) {
    MeshInstance m;
    m.model = Mat4::TRS(position, rotation, scale);
    m.color = color;
    return m;
}

// A board with four home compartments, a hundred beads, the magnet tube and a game interface.
RenderList PlayScene() {
    // The list is built from scratch with a fixed seed, so each call in a run gives the same scene
    // and frames drawn in different ways can be compared.
    RenderList list;
    list.camera.position = {0, 24.5f, -5.2f};
    list.camera.rotation = Quat::Euler({77, 0, 0});
    list.camera.fieldOfView = 55;
    list.camera.background = kBackground;

    const Color board{0.99f, 0.90f, 0.78f}, wall{0.98f, 0.80f, 0.62f};
    list.AddMesh("Plane:x=80,z=80", At({0, -0.6f, 0}, {0.52f, 0.74f, 0.93f}));
    // Centred 0.3 below zero with a height of 0.6, the board has its top at y = 0, which is the
    // level the beads and pads are placed from.
    list.AddMesh("RoundedBox:x=10,y=0.6,z=17,radius=0.3", At({0, -0.3f, 0}, board));
    // A wall 0.5 thick centred at 4.75 ends at 5, flush with the edge of the board, which is 10
    // wide. The end walls do the same at 8.5 along z.
    list.AddMesh("RoundedBox:x=0.5,y=1.2,z=17,radius=0.2", At({-4.75f, 0.3f, 0}, wall));
    list.AddMesh("RoundedBox:x=0.5,y=1.2,z=17,radius=0.2", At({4.75f, 0.3f, 0}, wall));
    list.AddMesh("RoundedBox:x=10,y=1.2,z=0.5,radius=0.2", At({0, 0.3f, 8.25f}, wall));
    list.AddMesh("RoundedBox:x=10,y=1.2,z=0.5,radius=0.2", At({0, 0.3f, -8.25f}, wall));
    // Compartments along the bottom edge: a tinted pad each, see-through dividers between them.
    for (int i = 0; i < 4; ++i) {
        // The four centres are -3.375, -1.125, 1.125 and 3.375, so the dividers at -2.25, 0 and
        // 2.25 fall midway between neighbours.
        float x = -3.375f + 2.25f * static_cast<float>(i);
        Color c = kBeadColors[i];
        Color pad = Lerp(c, Color::White(), 0.55f);
        list.AddMesh("RoundedBox:x=2.0,y=0.08,z=3.2,radius=0.04", At({x, 0.04f, -6.3f}, pad));
        WorldText label;
        label.position = {x, 0.2f, -6.3f};
        // Gives 10%, 30%, 50% and 70%, from left to right.
        label.text = std::to_string(10 + 20 * i) + "%";
        label.color = Color::White();
        label.size = 0.62f;
        label.outlineColor = Lerp(c, Color::Black(), 0.35f);
        label.outlineWidth = 0.1f;
        list.labels.push_back(label);
    }
    for (int i = 0; i < 3; ++i) {
        // The alpha of 0.45 is what makes the divider see-through, so the scene exercises blended
        // meshes along with solid ones.
        MeshInstance divider =
            At({-2.25f + 2.25f * static_cast<float>(i), 0.4f, -6.3f}, {1, 1, 1, 0.45f});
        divider.smoothness = 0.9f;
        list.AddMesh("RoundedBox:x=0.16,y=0.9,z=3.4,radius=0.07", divider);
    }
    list.AddMesh("RoundedBox:x=9.0,y=0.9,z=0.16,radius=0.07",
                 At({0, 0.4f, -4.6f}, {1, 1, 1, 0.45f}));

    // A hundred beads of several shapes lying on the board.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-4.0f, 4.0f), z(-3.8f, 7.5f), turn(0, 360);
    // The colour repeats every 4 beads and the shape every 6, so a colour gets 25 beads and a
    // shape shows up in two of the colours: spheres, at 0, 6, 12 and so on, take colours 0 and 2.
    for (int i = 0; i < 100; ++i) {
        const char* shape = kShapes[i % 6];
        float size = 0.62f;
        bool flat = std::string(shape) == "Coin" || std::string(shape) == "Star" ||
                    std::string(shape) == "Donut";
        // Rounder shapes rest on the board with their centre half a size up, at 0.31. Flat ones
        // lie on their face, so they sit lower and are turned about y alone.
        float lift = flat ? 0.12f : size / 2;
        Quat spin = Quat::Euler({flat ? 0 : turn(random), turn(random), 0});
        MeshInstance bead =
            At({x(random), lift, z(random)}, kBeadColors[i % 4], Vec3::One() * size, spin);
        bead.smoothness = 0.75f;
        list.AddMesh(shape, bead);
    }
    // A few beads already home.
    for (int i = 0; i < 12; ++i) {
        int k = i % 4;
        MeshInstance bead =
            At({-3.375f + 2.25f * static_cast<float>(k) - 0.5f + 0.35f * static_cast<float>(i / 4),
                0.31f, -6.6f + 0.3f * static_cast<float>(i % 3)},
               kBeadColors[k], Vec3::One() * 0.62f);
        bead.smoothness = 0.75f;
        list.AddMesh("Sphere", bead);
    }

    // The magnet tube hovering over the board, with a soft ring under it.
    MeshInstance tube = At({1.2f, 1.6f, 2.0f}, kBeadColors[1]);
    tube.smoothness = 0.85f;
    tube.metallic = 0.3f;
    list.AddMesh("Tube:radius=0.9,height=2.2,thickness=0.16", tube);
    MeshInstance cap = At({1.2f, 2.75f, 2.0f}, {0.92f, 0.93f, 0.96f});
    cap.metallic = 0.8f;
    cap.smoothness = 0.8f;
    list.AddMesh("Torus:major=0.82,minor=0.12", cap);
    WorldSprite ring;
    // Raised by 0.02 because the top of the board is at 0, and two surfaces at one height would
    // compete for the same depth.
    ring.model = Mat4::TRS({1.2f, 0.02f, 2.0f}, {}, Vec3::One());
    ring.size = {2.6f, 2.6f};
    ring.sprite = "Glow";
    ring.color = {0.35f, 0.6f, 1.0f, 0.55f};
    list.sprites.push_back(ring);

    // The interface: level title, coins, settings, progress, colour buttons.
    CanvasText level;
    level.text = "LEVEL 12";
    level.center = {621, 2470};
    level.size = {900, 160};
    level.fontSize = 120;
    level.outlineColor = {0.16f, 0.33f, 0.6f, 1};
    level.outlineWidth = 9;
    level.shadowColor = {0.1f, 0.2f, 0.4f, 0.35f};
    list.canvas.push_back(level);

    CanvasImage pill;
    pill.sprite = "RoundedRect";
    pill.center = {1000, 2600};
    pill.size = {360, 110};
    pill.color = {0.12f, 0.2f, 0.38f, 0.55f};
    list.canvas.push_back(pill);
    CanvasImage coin;
    coin.sprite = "Icon:coin";
    coin.center = {870, 2600};
    coin.size = {96, 96};
    coin.color = {1.0f, 0.82f, 0.2f};
    list.canvas.push_back(coin);
    CanvasText coins;
    coins.text = "1,250";
    coins.center = {1040, 2600};
    coins.size = {220, 100};
    coins.fontSize = 64;
    coins.alignment = TextAlignment::MiddleLeft;
    list.canvas.push_back(coins);

    CanvasImage gearButton;
    gearButton.sprite = "Circle";
    gearButton.center = {110, 2590};
    gearButton.size = {130, 130};
    gearButton.color = {1, 1, 1, 0.95f};
    gearButton.shadowColor = {0.1f, 0.2f, 0.4f, 0.3f};
    list.canvas.push_back(gearButton);
    // Copying keeps the gear centred on its button. The copy brings the button's shadow along as
    // well, which is why that is cleared below.
    CanvasImage gear = gearButton;
    gear.sprite = "Icon:gear";
    gear.size = {84, 84};
    gear.color = {0.3f, 0.42f, 0.62f};
    gear.shadowColor = Color::Clear();
    list.canvas.push_back(gear);

    CanvasImage track;
    track.sprite = "RoundedRect";
    track.center = {621, 2330};
    track.size = {820, 56};
    track.sliceScale = 0.55f;
    track.color = {0.12f, 0.2f, 0.38f, 0.35f};
    list.canvas.push_back(track);
    // The copy has the same box as the track, so the filled part lines up with it. Of 820 units,
    // 0.62 are filled, about 508.
    CanvasImage fill = track;
    fill.color = {0.4f, 0.9f, 0.45f};
    fill.fillAmount = 0.62f;
    list.canvas.push_back(fill);

    for (int i = 0; i < 4; ++i) {
        CanvasImage button;
        button.sprite = "Circle";
        // The centres are 246, 496, 746 and 996, symmetric about the middle of the canvas at 621.
        // The check mark further down repeats the 496 by hand to sit on the outlined button, so
        // the two have to move together.
        button.center = {246 + 250 * static_cast<float>(i), 260};
        button.size = {170, 170};
        button.color = kBeadColors[i];
        button.shadowColor = {0.1f, 0.2f, 0.4f, 0.3f};
        button.shadowOffset = {0, -10};
        if (i == 1) {
            button.outline = true;
            button.outlineColor = Color::White();
            button.outlineDistance = {9, 9};
        }
        list.canvas.push_back(button);
    }
    CanvasImage check;
    check.sprite = "Icon:check";
    check.center = {496, 260};
    check.size = {90, 90};
    list.canvas.push_back(check);

    CanvasText hint;
    hint.text = "Drag the magnet to pull beads home";
    hint.center = {621, 2215};
    hint.size = {1000, 100};
    hint.fontSize = 52;
    hint.bold = false;
    hint.color = {1, 1, 1, 0.95f};
    hint.shadowColor = {0.1f, 0.2f, 0.4f, 0.4f};
    hint.shadowOffset = {0, -4};
    list.canvas.push_back(hint);
    return list;
}

// Straight-line distance in RGB with channels from 0 to 1, so black to white is about 1.73. `px`
// points at the first byte of a pixel, and alpha is ignored.
float Distance(const std::uint8_t* px, Color c) {
    float dr = px[0] / 255.0f - c.r, dg = px[1] / 255.0f - c.g, db = px[2] / 255.0f - c.b;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

class RenderSmoke : public testing::Test {
protected:
    // SDL video stays up for the whole run, so the display connection and the GL driver live
    // until the process ends and a leak check sees the driver's allocations as still in use.
    static void SetUpTestSuite() {
        // SDL counts how often a subsystem is started. With this extra start and no matching stop,
        // a window that closes does not bring the video system down between tests.
        if (std::getenv("DISPLAY"))
            SDL_InitSubSystem(SDL_INIT_VIDEO);
    }

    // A skip returns from this function only, not from the test that called it. That is why the
    // tests ask IsSkipped right after it and return themselves, before they touch the renderer.
    void Open(int width, int height) {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display; run under xvfb-run";
        std::string error;
        WindowSettings settings;
        settings.screenWidth = width;
        settings.screenHeight = height;
        settings.hidden = true;
        settings.vsync = false;
        // ctest runs these tests twice: with an OpenGL 3.3 core and an OpenGL ES 3.0 context.
        const char* gl = std::getenv("MAGBEADS_TEST_GL");
        // Only the exact value "es" picks OpenGL ES. Unset or anything else gives the core
        // context.
        settings.gles = gl != nullptr && std::string_view(gl) == "es";
        window = SdlWindow::Open(settings, &error);
        ASSERT_NE(window, nullptr) << error;
        // The renderer comes after the window, because it needs the window's GL context, and takes
        // the size the window reports rather than the one asked for.
        renderer = GlRenderer::Create(library, window->ScreenSize(), &error);
        ASSERT_NE(renderer, nullptr) << error;
    }

    // Members are destroyed in reverse order, so the renderer goes first, while the window with
    // its context and the library it was created with still exist. Keep this order.
    MeshLibrary library;
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<GlRenderer> renderer;
};

TEST_F(RenderSmoke, APlayFrameShowsTheBoardTheBeadColoursAndTheInterface) {
    Open(1242, 2688);
    if (IsSkipped())
        return;
    RenderList list = PlayScene();
    renderer->Draw(list);
    renderer->Present(*window);
    window->SwapBuffers();
    const std::string path = "/tmp/magbeads_render_smoke.png";
    std::string error;
    ASSERT_TRUE(renderer->Screenshot(path, &error)) << error;
    EXPECT_TRUE(std::ifstream(path).good());
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(renderer->Problems().empty()) << renderer->Problems().front();

    std::vector<std::uint8_t> px = renderer->ReadPixels();
    // Later lines index this buffer without range checks, so a wrong size has to end the test
    // here.
    ASSERT_EQ(px.size(), 1242u * 2688u * 4u);
    auto at = [&](int x, int y) { return &px[(static_cast<std::size_t>(y) * 1242 + x) * 4]; };
    // Most of the screen is board, beads and interface rather than background.
    std::size_t differing = 0, total = 0;
    for (int y = 0; y < 2688; y += 4)
        for (int x = 0; x < 1242; x += 4, ++total)
            differing += Distance(at(x, y), kBackground) > 0.06f;
    EXPECT_GT(differing, total / 2);
    // Every bead colour shows on the board, between the interface strips.
    for (Color c : kBeadColors) {
        int near = 0;
        // The rows leave out the colour buttons, which end at 345. They wear the same four colours
        // and would satisfy the count even with no beads drawn. As every second pixel is tested
        // each way, 300 hits stand for about 1,200 pixels.
        for (int y = 700; y < 2200; y += 2)
            for (int x = 0; x < 1242; x += 2)
                near += Distance(at(x, y), c) < 0.12f;
        EXPECT_GT(near, 300) << "colour " << c.r << "," << c.g << "," << c.b;
    }
    // The level title is white text over the scene near the top.
    int white = 0;
    // The title's box covers rows 2390 to 2550 and columns 171 to 1071, so this window lies inside
    // it. Of its 89,600 pixels, 2,000 have to be nearly pure white.
    for (int y = 2400; y < 2540; ++y)
        for (int x = 300; x < 940; ++x)
            white += Distance(at(x, y), Color::White()) < 0.05f;
    EXPECT_GT(white, 2000);
}

TEST_F(RenderSmoke, FillAmountCutsAnImageFromItsOrigin) {
    Open(400, 800);
    if (IsSkipped())
        return;
    RenderList list;
    list.camera.background = Color::Black();
    list.canvasScale = 400.0f / 1242.0f;
    CanvasImage bar;
    bar.center = {621, 1344};
    bar.size = {1000, 400};
    bar.color = Color::White();
    // The bar runs from 121 to 1121 in canvas units. A quarter kept from the right leaves 871 to
    // 1121, so of the points tested below 1000 and 1100 are lit, while 200 and 800 lie in the part
    // cut away.
    bar.fillAmount = 0.25f;
    bar.fillOrigin = 1;  // from the right
    list.canvas.push_back(bar);
    renderer->Draw(list);
    std::vector<std::uint8_t> px = renderer->ReadPixels();
    auto lit = [&](float canvasX) {
        // Scales a canvas position to a pixel column, so 1000 becomes 322. Row 400 crosses the
        // bar, which covers roughly rows 368 to 497. One channel is enough for white on black.
        int x = static_cast<int>(canvasX * 400.0f / 1242.0f);
        return px[(static_cast<std::size_t>(400) * 400 + x) * 4] > 128;
    };
    EXPECT_FALSE(lit(200));  // left end of the bar
    EXPECT_FALSE(lit(800));
    EXPECT_TRUE(lit(1000));
    EXPECT_TRUE(lit(1100));
    EXPECT_FALSE(lit(1200));  // beyond the bar
}

TEST_F(RenderSmoke, SeeThroughMeshesBlendOverSolidOnesAndEmissionGlows) {
    Open(400, 400);
    if (IsSkipped())
        return;
    RenderList list;
    list.camera.orthographic = true;
    // Two units either side of the centre fill 400 pixels, so a unit is 100 pixels. Column 300 is
    // x = 1, bare floor, and column 100 is x = -1, in the middle of the glass.
    list.camera.orthographicSize = 2;
    list.camera.position = {0, 10, 0};
    list.light.shadows = false;
    list.light.ambientIntensity = 0;
    list.light.intensity = 0;  // no light at all: only emission shows
    // Listed before the floor it covers: see-through meshes still draw after solid ones.
    MeshInstance glass = At({-1, 1, 0}, {1, 1, 1, 0.5f}, {1.5f, 0.2f, 3});
    glass.emission = {1, 1, 1};
    list.AddMesh("Box", glass);
    MeshInstance floor = At({0, 0, 0}, Color::White(), {4, 0.1f, 4});
    floor.emission = {0.8f, 0, 0};
    list.AddMesh("Box", floor);
    renderer->Draw(list);
    std::vector<std::uint8_t> px = renderer->ReadPixels();
    auto at = [&](int x, int y) { return &px[(static_cast<std::size_t>(y) * 400 + x) * 4]; };
    const std::uint8_t* bare = at(300, 200);
    const std::uint8_t* covered = at(100, 200);
    // With the lights out, the floor's emission of 0.8 is the whole colour: 0.8 times 255 is 204.
    EXPECT_NEAR(bare[0], 204, 3) << "the floor glows red and nothing else lights it";
    EXPECT_LT(bare[1], 4);
    EXPECT_NEAR(covered[0], (255 + 204) / 2, 4) << "half the glass's white over the red";
    // The floor has no green, so this is the glass alone: half of 255, about 128. Glass drawn
    // opaque would give 255, and glass lost behind the floor 0.
    EXPECT_NEAR(covered[1], 128, 4);
}

TEST_F(RenderSmoke, UnknownNamesAreReportedOnceAndTheRestStillDraws) {
    Open(300, 600);
    if (IsSkipped())
        return;
    RenderList list;
    list.camera.background = Color::Black();
    list.light.shadows = false;
    list.camera.position = {0, 10, 0};
    list.AddMesh("Teapot", At({0, 0, 0}, Color::White()));
    list.AddMesh("Sphere", At({0, 0, 0}, {1, 0, 0}, Vec3::One() * 4));
    CanvasImage image;
    image.sprite = "Icon:unicorn";
    list.canvas.push_back(image);
    renderer->Draw(list);
    // The second draw meets the same two unknown names, so a count of 2 rather than 4 shows that a
    // repeat is not reported.
    renderer->Draw(list);
    // Asserted because the next lines index the list. They also fix the order, with the mesh
    // reported before the canvas image.
    ASSERT_EQ(renderer->Problems().size(), 2u);
    EXPECT_NE(renderer->Problems()[0].find("Teapot"), std::string::npos);
    EXPECT_NE(renderer->Problems()[1].find("unicorn"), std::string::npos);
    std::vector<std::uint8_t> px = renderer->ReadPixels();
    const std::uint8_t* centre = &px[(static_cast<std::size_t>(300) * 300 + 150) * 4];
    // The red sphere fills the centre of the frame. Shading changes its brightness, so the test
    // asks for clearly more red than green instead of an exact colour.
    EXPECT_GT(centre[0], 120);
    EXPECT_GT(centre[0], 2 * centre[1]);
}

TEST_F(RenderSmoke, EveryMeshAndSpriteDrawsInAGallery) {
    Open(1242, 2688);
    if (IsSkipped())
        return;
    RenderList list;
    list.camera.orthographic = true;
    list.camera.orthographicSize = 15.2f;
    list.camera.position = {0, 30, 0};
    list.camera.rotation = Quat::Euler({90, 0, 0});
    list.camera.background = {0.93f, 0.95f, 0.98f, 1};
    std::vector<std::string> specs;
    // Taking the names from the library puts a newly added generator into the gallery without a
    // change here. The list after it adds variants that need a parameter.
    for (const MeshGenerator& g : MeshLibrary::Generators()) {
        if (std::string(g.name) == "Plane")
            continue;
        specs.emplace_back(g.name);
    }
    for (const char* extra :
         {"Fruit:shape=orange",     "Fruit:shape=lemon",   "Fruit:shape=pear",
          "Fruit:shape=strawberry", "Fruit:shape=pumpkin", "Fruit:shape=watermelon",
          "Fruit:shape=banana",     "Fruit:shape=carrot",  "Fruit:shape=corn",
          "Fruit:shape=coconut",    "Candy:style=swirl",   "Candy:style=lollipop",
          "Candy:style=drop",       "Candy:style=heart",   "Gem:cut=emerald",
          "Gem:cut=heart",          "Gem:cut=drop",        "Ball:pattern=basket",
          "Ball:pattern=soccer",    "Ball:pattern=volley", "Ball:pattern=tennis",
          "Ball:pattern=beach",     "Ball:pattern=golf",   "Ball:pattern=football",
          "Planet:kind=saturn",     "Planet:kind=sun",     "Planet:kind=moon",
          "Face:mood=laugh",        "Face:mood=angry",     "Face:mood=love",
          "Pie:top=plain"})
        specs.emplace_back(extra);
    const Color tints[] = {{0.95f, 0.35f, 0.35f}, {0.3f, 0.6f, 0.95f}, {1.0f, 0.8f, 0.25f},
                           {0.4f, 0.8f, 0.45f},   {0.7f, 0.45f, 0.9f}, {1.0f, 0.6f, 0.3f}};
    const int columns = 5;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        // Fills rows of five from the top left. Entry 7 is in column 2 of row 1, at x = 0 and z =
        // 11.3.
        float x = -5.6f + 2.8f * static_cast<float>(i % columns);
        float z = 13.6f - 2.3f * static_cast<float>(i / columns);
        // Comparing the position with 0 makes this a prefix test, so "Ball" and
        // "Ball:pattern=golf" both match. These meshes get white instead of a tint, except that
        // faces are set to yellow just below.
        bool skinLike = specs[i].find("Ball") == 0 || specs[i].find("Face") == 0 ||
                        specs[i].find("Present") == 0;
        MeshInstance m = At({x, 0.5f, z}, skinLike ? Color::White() : tints[i % 6],
                            Vec3::One() * 1.6f, Quat::Euler({-35, 20, 0}));
        if (specs[i].find("Face") == 0)
            m.color = {1.0f, 0.82f, 0.25f};
        m.smoothness = 0.7f;
        list.AddMesh(specs[i], m);
        WorldText label;
        label.position = {x, 1, z - 0.95f};
        // Shows the value for a variant and the whole name otherwise: "Fruit:shape=pear" gives
        // "pear", "Cube" stays "Cube".
        label.text =
            specs[i].substr(specs[i].find(':') == std::string::npos ? 0 : specs[i].find('=') + 1);
        label.color = {0.25f, 0.3f, 0.4f, 1};
        label.size = 0.32f;
        label.bold = false;
        list.labels.push_back(label);
    }
    renderer->Draw(list);
    std::string error;
    // The picture is for people to look at. The test itself checks that it could be written and,
    // at the end, that no name in either drawing was unknown.
    ASSERT_TRUE(renderer->Screenshot("/tmp/magbeads_render_gallery.png", &error)) << error;

    // Every sprite, large and small, tinted and on a button.
    RenderList sheet;
    sheet.camera.background = {0.93f, 0.95f, 0.98f, 1};
    std::vector<std::string> sprites = RenderSprites::Names();
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        // Four to a row from the top left, 300 units apart. Sprite 5 lands at (470, 2150). The
        // icon sits 20 above this point and the name 95 below it, both within the 250 unit button.
        Vec2 at{170 + 300 * static_cast<float>(i % 4), 2450 - 300 * static_cast<float>(i / 4)};
        CanvasImage button;
        button.sprite = "RoundedRect";
        button.center = at;
        button.size = {250, 250};
        button.color = Color::White();
        button.shadowColor = {0.2f, 0.3f, 0.5f, 0.25f};
        sheet.canvas.push_back(button);
        CanvasImage image;
        image.sprite = sprites[i];
        image.center = at + Vec2{0, 20};
        image.size = {160, 160};
        image.color = {0.3f, 0.45f, 0.75f, 1};
        sheet.canvas.push_back(image);
        CanvasText name;
        name.text = sprites[i];
        name.center = at + Vec2{0, -95};
        name.size = {250, 40};
        name.fontSize = 28;
        name.bold = false;
        name.color = {0.3f, 0.35f, 0.45f, 1};
        sheet.canvas.push_back(name);
    }
    renderer->Draw(sheet);
    ASSERT_TRUE(renderer->Screenshot("/tmp/magbeads_render_sprites.png", &error)) << error;
    EXPECT_TRUE(renderer->Problems().empty()) << renderer->Problems().front();
}

// Mean colour distance of two images of `width` pixels across, over a square of `half` pixels
// either side of `centre`.
float MeanDistance(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                   int width, Vec2 centre, int half) {
    float sum = 0;
    int count = 0;
    for (int y = static_cast<int>(centre.y) - half; y <= static_cast<int>(centre.y) + half; ++y)
        for (int x = static_cast<int>(centre.x) - half; x <= static_cast<int>(centre.x) + half;
             ++x, ++count) {
            const std::uint8_t* p = &b[(static_cast<std::size_t>(y) * width + x) * 4];
            // Distance takes bytes on one side and a Color on the other, so the second image's
            // pixel is converted first.
            sum += Distance(&a[(static_cast<std::size_t>(y) * width + x) * 4],
                            {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1});
        }
    return sum / static_cast<float>(count);
}

TEST_F(RenderSmoke, EveryQualityLevelShowsThePictureHighShows) {
    Open(400, 864);
    if (IsSkipped())
        return;
    RenderList list = PlayScene();
    // Without the interface the comparison covers the 3D scene alone, where the quality levels
    // could differ.
    list.canvas.clear();
    renderer->Draw(list);
    // Read before the quality is changed, since the same renderer then draws the frames compared
    // with this one.
    const std::vector<std::uint8_t> high = renderer->ReadPixels();
    for (RenderQuality level : {RenderQuality::Medium, RenderQuality::Low}) {
        renderer->SetQuality(level, 1);
        renderer->Draw(list);
        std::vector<std::uint8_t> px = renderer->ReadPixels();
        // The whole board, beads, walls and shadows, within a small difference a pixel.
        EXPECT_LT(MeanDistance(px, high, 400, {200, 432}, 190), 0.03f) << QualityName(level);
        EXPECT_TRUE(renderer->Problems().empty()) << renderer->Problems().front();
    }
}

TEST_F(RenderSmoke, ABeadThatMovesLooksAsItDoesStandingStillWithItsShadow) {
    Open(400, 864);
    if (IsSkipped())
        return;
    RenderList list = PlayScene();
    list.canvas.clear();
    const Vec3 from{-1.5f, 0.6f, 1}, to{1.5f, 0.6f, 3};
    list.AddMesh("Sphere", At(from, {0.9f, 0.1f, 0.1f}, Vec3::One() * 1.2f));
    // Refers into the list, so nothing may be added to its meshes while it is in use. The bead is
    // moved through it between the two draws.
    MeshBatch& bead = list.meshes.back();
    renderer->SetQuality(RenderQuality::Medium, 1);
    renderer->Draw(list);  // everything met for the first time counts as still
    // The bead is in this frame, but at `from`. "None there" is about `to`, the spot it moves to
    // next.
    const std::vector<std::uint8_t> noneThere = renderer->ReadPixels();
    bead.instances.back().model = Mat4::TRS(to, {}, Vec3::One() * 1.2f);
    renderer->Draw(list);  // the bead moved: drawn over the still part, its shadow laid on it
    const std::vector<std::uint8_t> moving = renderer->ReadPixels();

    std::string error;
    // A new renderer has no earlier frame to compare with, so it takes the bead as still at `to`.
    // The quality has to match the first renderer's, or the two pictures could differ for that
    // reason.
    auto fresh = GlRenderer::Create(library, window->ScreenSize(), &error, RenderQuality::Medium);
    ASSERT_NE(fresh, nullptr) << error;
    fresh->Draw(list);  // the same picture with the bead standing still where it now is
    const std::vector<std::uint8_t> still = fresh->ReadPixels();

    // Its shadow falls away from the light, so the square around it reaches past it that way.
    Vec2 at = list.camera.WorldToScreen(to + Vec3{0.3f, -0.3f, -0.3f}, {400, 864}).value();
    // Guards the next check, which would also pass if neither picture showed the bead at `to`.
    EXPECT_GT(MeanDistance(moving, noneThere, 400, at, 20), 0.1f) << "the bead is drawn there";
    EXPECT_LT(MeanDistance(moving, still, 400, at, 20), 0.02f);
    Vec2 left = list.camera.WorldToScreen(from, {400, 864}).value();
    // Looks at the old spot as well: a bead or shadow left behind in the kept still part would
    // show up here and nowhere else in the test.
    EXPECT_LT(MeanDistance(moving, still, 400, left, 20), 0.02f) << "and no longer where it was";
}

}  // namespace
}  // namespace engine
