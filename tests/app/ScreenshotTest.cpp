#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/AppProcess.h"
#include "app/GameApp.h"
#include "board/BallController.h"
#include "game/GameManager.h"
#include "platform/components/MeshRenderer.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

// Runs the real executable in a (hidden) window and looks at the screenshot it writes; runs under
// xvfb-run and skips without a display.

namespace magbeads::app {
namespace {

// The window's system libraries (D-Bus, and the Mesa driver, unloaded before the leak check so
// that its stacks cannot be named for a suppression) keep one-time buffers to the end of the
// process. Sanitizer builds check everything else; the game's own leaks are checked by the
// headless runs.
constexpr const char* kWindowEnvironment = "ASAN_OPTIONS=detect_leaks=0";

// Scene time of the screenshot: play is enabled about 3 s after the start.
constexpr double kShotAt = 4.0;

struct Rgb {
    float r = 0, g = 0, b = 0;
};

Rgb ToRgb(engine::Color c) {
    return {c.r * 255, c.g * 255, c.b * 255};
}

// An RGBA picture decoded from a PNG file.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;

    static Picture Load(const std::string& path) {
        Picture p;
        int channels = 0;
        unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 4);
        if (data == nullptr)
            return p;
        p.rgba.assign(data, data + static_cast<size_t>(p.width) * p.height * 4);
        stbi_image_free(data);
        return p;
    }
    [[nodiscard]] size_t Pixels() const { return rgba.size() / 4; }
    [[nodiscard]] Rgb At(size_t i) const {
        return {static_cast<float>(rgba[i * 4]), static_cast<float>(rgba[i * 4 + 1]),
                static_cast<float>(rgba[i * 4 + 2])};
    }
};

// What the first level shows at the screenshot's time, from the same run without a window.
struct Expected {
    Rgb background;
    /// Each bead: its material colour and where its centre is on the screen, pixels from the
    /// bottom-left.
    std::vector<std::pair<Rgb, engine::Vec2>> beads;
    /// The bead colours of the level, each once.
    std::vector<Rgb> colors;
};

bool Same(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 3;
}

Expected ExpectedAtShot(const std::string& scene, const std::string& save, int width, int height) {
    Options o;
    o.headless = true;
    o.scenePath = scene;
    o.savePath = save;
    o.screenWidth = width;
    o.screenHeight = height;
    std::ostringstream err;
    auto game = GameApp::Create(o, err);
    Expected e;
    if (!game)
        return e;
    while (game->Scene().time.time < kShotAt)
        game->Frame(1.0f / 60.0f);
    engine::Camera* cam = engine::Camera::Main(game->Scene());
    GameManager* gm = game->Manager();
    if (cam == nullptr || gm == nullptr)
        return e;
    e.background = ToRgb(cam->backgroundColor);
    for (const auto& h : gm->balls) {
        const BallController* b = h.Get();
        const engine::MeshRenderer* r = b != nullptr ? b->Renderer() : nullptr;
        if (r == nullptr || !r->GetObject().ActiveInHierarchy())
            continue;
        Rgb c = ToRgb(r->material.color);
        e.beads.emplace_back(c, cam->WorldToScreenPoint(r->GetTransform().Position()));
        if (std::none_of(e.colors.begin(), e.colors.end(), [&](Rgb k) { return Same(k, c); }))
            e.colors.push_back(c);
    }
    return e;
}

float Distance(Rgb a, Rgb b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Cosine of the angle between two colours seen as vectors: 1 for the same hue and saturation at
// any brightness, so a lit or shaded bead still matches its material.
float Likeness(Rgb a, Rgb b) {
    float dot = a.r * b.r + a.g * b.g + a.b * b.b;
    float la = std::sqrt(a.r * a.r + a.g * a.g + a.b * a.b);
    float lb = std::sqrt(b.r * b.r + b.g * b.g + b.b * b.b);
    return la > 0 && lb > 0 ? dot / (la * lb) : 0;
}

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0')
            GTEST_SKIP() << "no display: run under xvfb-run (tools/test does)";
        scene = ShippedScene(dir.Path(), why);
        if (scene.empty())
            GTEST_SKIP() << why;
    }

    TempDir dir;
    std::string scene, why;
};

// Near-white and near-black pixels (highlights, outlines) say nothing of a bead's colour.
bool Colourful(Rgb c) {
    float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi > 40 && hi - lo > 30;
}

TEST_F(ScreenshotTest, TheFirstLevelShowsItsBoardAndBeadsAndTheGameQuitsCleanly) {
    struct Case {
        std::string name;
        std::vector<std::string> flags;
        int width, height;
    };
    for (const Case& c :
         {Case{"1242x2688", {}, 1242, 2688}, Case{"621x1344", {"--screen", "621x1344"}, 621, 1344},
          Case{"621x1344 GLES", {"--screen", "621x1344", "--gl", "es"}, 621, 1344}}) {
        SCOPED_TRACE(c.name);
        Expected e = ExpectedAtShot(scene, dir.File(c.name + "-expected.db"), c.width, c.height);
        ASSERT_FALSE(e.beads.empty()) << "the first level has beads by " << kShotAt << " s";

        std::string shot = dir.File(c.name + ".png");
        std::vector<std::string> args = {
            "--scene",      scene, "--save",          dir.File(c.name + ".db"),
            "--screenshot", shot,  "--screenshot-at", "4"};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        RunResult run = RunProgram(Magbeads(), args, dir.Path(), kWindowEnvironment);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err.find("magbeads: cannot draw"), std::string::npos) << run.err;

        Picture p = Picture::Load(shot);
        ASSERT_EQ(p.width, c.width);
        ASSERT_EQ(p.height, c.height);

        // The board and its interface cover most of the screen.
        size_t away = 0;
        for (size_t i = 0; i < p.Pixels(); ++i)
            away += Distance(p.At(i), e.background) > 40;
        EXPECT_GT(static_cast<double>(away) / static_cast<double>(p.Pixels()), 0.3);

        // Nearly every bead shows its colour where the game has it (a few may lie under a
        // label or the tube).
        const int reach = std::max(2, c.width / 300);
        size_t seen = 0;
        std::vector<size_t> seenOfColor(e.colors.size());
        for (const auto& [color, at] : e.beads) {
            int cx = static_cast<int>(at.x), cy = p.height - 1 - static_cast<int>(at.y);
            float best = 0;
            for (int y = cy - reach; y <= cy + reach; ++y) {
                for (int x = cx - reach; x <= cx + reach; ++x) {
                    if (x < 0 || y < 0 || x >= p.width || y >= p.height)
                        continue;
                    Rgb q = p.At(static_cast<size_t>(y) * p.width + x);
                    if (Colourful(q))
                        best = std::max(best, Likeness(q, color));
                }
            }
            if (best > 0.99f) {
                ++seen;
                for (size_t k = 0; k < e.colors.size(); ++k)
                    seenOfColor[k] += Same(e.colors[k], color);
            }
        }
        EXPECT_GE(static_cast<double>(seen), 0.8 * static_cast<double>(e.beads.size()))
            << seen << " of " << e.beads.size() << " beads seen";
        for (size_t k = 0; k < e.colors.size(); ++k)
            EXPECT_GT(seenOfColor[k], 0u) << "bead colour " << k << " is missing";
    }
}

}  // namespace
}  // namespace magbeads::app
