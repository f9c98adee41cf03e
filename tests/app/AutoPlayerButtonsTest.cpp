/*
 * Checks which buttons `AutoPlayerButtons` lists while the scene changes under it. Each test
 * builds buttons in a bare scene, alters the scene or the list's state, and compares the whole
 * list, order included, with the expected pointers.
 */
#include "app/AutoPlayerButtons.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Scene.h"
#include "platform/ui/Button.h"

namespace magbeads {
namespace {

using engine::Button;

class AutoPlayerButtonsTest : public testing::Test {
protected:
    Button* MakeButton(const char* name, engine::Object* parent = nullptr) {
        return scene.CreateObject(name, parent)->AddComponent<Button>();
    }
    std::vector<Button*> All() {
        auto all = buttons.All();
        return {all.begin(), all.end()};
    }
    // Frames pass with nothing else going on.
    void Frames(long n) { scene.time.frameCount += n; }

    engine::Scene scene;
    // Declared after `scene`, which it is constructed from, so it is also destroyed first.
    AutoPlayerButtons buttons{scene};
};

TEST_F(AutoPlayerButtonsTest, HiddenButtonsAreKeptAndDestroyedOnesAreDropped) {
    engine::Object* panel = scene.CreateObject("Panel");
    Button* a = MakeButton("A", panel);
    Button* b = MakeButton("B");
    panel->SetActive(false);
    EXPECT_EQ(All(), (std::vector<Button*>{a, b})) << "a hidden panel's buttons show later";
    scene.Destroy(&a->GetObject());
    scene.FlushDestroyed();
    EXPECT_EQ(All(), (std::vector<Button*>{b}));
}

TEST_F(AutoPlayerButtonsTest, ButtonsMadeLaterAreFoundOnceOneIsMissedOrTheLevelChanges) {
    Button* a = MakeButton("A");
    EXPECT_EQ(All(), (std::vector<Button*>{a}));
    Button* b = MakeButton("B");
    buttons.Missed();
    // No frame loop runs here, so the frame counter is moved by hand to let the wait after a miss
    // pass.
    Frames(AutoPlayerButtons::kLookAgainFrames);
    EXPECT_EQ(All(), (std::vector<Button*>{a, b}));

    Button* c = MakeButton("C");
    // Unlike the miss above, this needs no frames to pass before the new button is listed.
    buttons.Forget();
    EXPECT_EQ(All(), (std::vector<Button*>{a, b, c}));
}

}  // namespace
}  // namespace magbeads
