/*
 * Checks UI layout, text drawing and button taps on a canvas laid out at 1242 by 2688 units, with
 * its centre at (621, 1344) and y pointing up. The fixture gives the scene its Screen and a canvas
 * object, and the tests hang rectangles under that canvas. Layout is read back through WorldRect
 * and WorldScale, drawing through BuildRenderList, and taps go from the scene's input through
 * UiInput to the methods a button names.
 */
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/runtime/BuildRenderList.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"

namespace engine {
namespace {

// Stands in for game code behind a button. A button calls by name, so a method can be reached only
// once Describe has listed it under the string used in onClick.
struct Counter : DescribedComponent<Counter> {
    static constexpr std::string_view kClassName = "UiCounter";
    static void Describe(FieldList<Counter>& f) {
        f.Method("Hit", &Counter::Hit).Method("Add", &Counter::Add);
    }
    int hits = 0;
    void Hit() { ++hits; }
    // Adds an amount the tests can tell from a Hit: after one of each the count is 11, so the
    // total shows which button was clicked.
    void Add(int n) { hits += n; }
};

class UiTest : public ::testing::Test {
protected:
    // Counter is registered here because its methods are looked up by name, and the Screen is
    // handed over before the canvas that is measured against it is made.
    void SetUp() override {
        TypeRegistry::Instance().Register<Counter>();
        scene.SetService(&screen);
        canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    // Anchors and pivot keep their defaults, which centre the element on its parent: `pos` is then
    // the offset between the two centres and `size` the full size.
    RectTransform* Element(const char* name, Object* parent, Vec2 pos, Vec2 size) {
        Object* o = scene.CreateObject(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return rt;
    }
    // A tap takes two frames, one that sees the press and one that sees the release. Input has to
    // be fed before BeginFrame, and Update has to run after it. The position is fed once and holds
    // for both frames, so the release lands where the press did.
    void Tap(Vec2 screenPos) {
        scene.input.FeedPointerPosition(screenPos);
        scene.input.FeedPointerButton(true);
        scene.input.BeginFrame();
        ui.Update(scene);
        scene.input.FeedPointerButton(false);
        scene.input.BeginFrame();
        ui.Update(scene);
    }
    Scene scene;
    Screen screen;
    Object* canvas = nullptr;
    UiInput ui;
};

TEST_F(UiTest, RectanglesFollowAnchorsPivotPositionAndScale) {
    auto* panel = Element("Panel", canvas, {0, 0}, {400, 200});
    Rect r = panel->WorldRect();
    EXPECT_FLOAT_EQ(r.x, 621 - 200);
    EXPECT_FLOAT_EQ(r.y, 1344 - 100);

    auto* corner = Element("Corner", &panel->GetObject(), {10, 0}, {50, 50});
    // Equal anchors pin the element to one point, here the parent's top left corner, so the size
    // delta is the size itself. With the pivot in the same corner, the left edge lands 10 units
    // inside the panel and the tops line up.
    corner->anchorMin = corner->anchorMax = {0, 1};
    corner->pivot = {0, 1};
    Rect c = corner->WorldRect();
    EXPECT_FLOAT_EQ(c.x, r.x + 10);
    EXPECT_FLOAT_EQ(c.y + c.height, r.y + r.height);

    // Stretching anchors span the parent, less the size delta.
    auto* fill = Element("Fill", &panel->GetObject(), {0, 0}, {-20, -20});
    fill->anchorMin = {0, 0};
    fill->anchorMax = {1, 1};
    EXPECT_FLOAT_EQ(fill->WorldRect().width, 380);

    // Scaling works about the pivot, which is the panel's centre, so the width doubles to 800
    // while the centre stays at 621.
    panel->GetObject().GetTransform().SetLocalScale({2, 2, 1});
    EXPECT_FLOAT_EQ(panel->WorldRect().width, 800);
    EXPECT_FLOAT_EQ(panel->WorldRect().Center().x, 621);
}

TEST_F(UiTest, AParentsScaleReachesItsChildrenAndTheirChildren) {
    auto* panel = Element("Panel", canvas, {100, 0}, {400, 200});
    auto* badge = Element("Badge", &panel->GetObject(), {100, 50}, {40, 20});
    auto* dot = Element("Dot", &badge->GetObject(), {10, 0}, {10, 10});
    // Taken before any scaling. The pivot is the centre, and it stays in place when the panel
    // shrinks, so the later positions can be measured from it.
    const Vec2 panelPivot = panel->WorldRect().Center();
    const Rect before = dot->WorldRect();

    panel->GetObject().GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    badge->GetObject().GetTransform().SetLocalScale({2, 2, 1});
    // Every offset and size below the panel halves about the panel's pivot; the badge's own
    // scale doubles it again about the badge's pivot.
    const Rect b = badge->WorldRect();
    EXPECT_FLOAT_EQ(b.Center().x, panelPivot.x + 50);
    EXPECT_FLOAT_EQ(b.Center().y, panelPivot.y + 25);
    // 40 units, halved by the panel and doubled by the badge, are 40 again. The dot below inherits
    // both factors, so its size and its offset of 10 also come out unchanged.
    EXPECT_FLOAT_EQ(b.width, 40);
    const Rect d = dot->WorldRect();
    EXPECT_FLOAT_EQ(d.width, before.width);
    EXPECT_FLOAT_EQ(d.Center().x, b.Center().x + 10);
    EXPECT_FLOAT_EQ(dot->WorldScale().x, 1);
    EXPECT_FLOAT_EQ(badge->WorldScale().y, 1);
    EXPECT_FLOAT_EQ(panel->WorldScale().y, 0.5f);
    EXPECT_EQ(dot->Size(), (Vec2{10, 10})) << "its size before any scale";
}

TEST_F(UiTest, TextIsDrawnAtItsElementsScale) {
    auto* button = Element("Button", canvas, {0, 0}, {400, 200});
    auto* label = Element("Label", &button->GetObject(), {0, 0}, {300, 100});
    label->GetObject().AddComponent<Text>()->text = "Next";
    label->GetObject().GetComponent<Text>()->fontSize = 60;
    button->GetObject().GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    label->GetObject().GetTransform().SetLocalScale({1.5f, 1.5f, 1});
    RenderList list;
    BuildRenderList(scene, list);
    // The button has no image, so the label is the one thing drawn. The count is asserted first
    // because the next line reads element 0.
    ASSERT_EQ(list.canvas.size(), 1u);
    const auto& text = std::get<CanvasText>(list.canvas[0]);
    // The scales multiply down the tree: 0.5 times 1.5 is 0.75, which turns the font size 60 into
    // 45 and the box width 300 into 225.
    EXPECT_FLOAT_EQ(text.fontSize, 45);
    EXPECT_FLOAT_EQ(text.size.x, 225) << "its box shrinks with it";
}

TEST_F(UiTest, TheCanvasScalesTheReferenceResolutionToTheScreen) {
    auto* c = canvas->GetComponent<Canvas>();
    EXPECT_FLOAT_EQ(c->ScaleFactor({1242, 2688}), 1);
    EXPECT_NEAR(c->ScaleFactor({621, 1344}), 0.5f, 1e-6f);
    screen.size = {621, 1344};
    // At half the reference size the factor is 0.5, so the screen's centre, 310.5, maps to 621,
    // the centre of the canvas. The canvas has to pick up the new screen size without being told.
    EXPECT_NEAR(c->ScreenToCanvas({310.5f, 672}).x, 621, 1e-3f);
}

TEST_F(UiTest, ATapClicksTheTopMostButtonAndCallsItsBoundOperations) {
    Object* gm = scene.CreateObject("GM");
    auto* counter = gm->AddComponent<Counter>();
    auto* a = Element("A", canvas, {0, 0}, {300, 300});
    auto* b = Element("B", canvas, {0, 0}, {100, 100});  // later sibling: drawn on top
    a->GetObject().AddComponent<Image>();
    auto* ba = a->GetObject().AddComponent<Button>();
    // An entry holds the target, the method's name and the number to pass. Hit takes no argument,
    // so the 0 in its entry goes unused.
    ba->onClick.push_back({Handle<Component>(counter), "Add", 10});
    b->GetObject().AddComponent<Image>();
    b->GetObject().AddComponent<Button>()->onClick.push_back(
        {Handle<Component>(counter), "Hit", 0});

    Tap({621, 1344});
    EXPECT_EQ(counter->hits, 1) << "the button on top takes the tap";
    // 120 units right of the centre is outside B, which reaches 50, and inside A, which reaches
    // 150, so A adds its 10.
    Tap({621 + 120, 1344});
    EXPECT_EQ(counter->hits, 11);
    Tap({10, 10});
    EXPECT_EQ(counter->hits, 11) << "taps outside every button do nothing";

    b->GetObject().SetActive(false);
    Tap({621, 1344});
    EXPECT_EQ(counter->hits, 21) << "hidden buttons take no taps";
    // With B hidden, A is the only button under the tap, so an unchanged count shows that A
    // refused it.
    ba->interactable = false;
    Tap({621, 1344});
    EXPECT_EQ(counter->hits, 21);
}

}  // namespace
}  // namespace engine
