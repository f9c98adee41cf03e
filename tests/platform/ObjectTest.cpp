/*
 * Exercises a Scene's objects, components and handles. Recorder components append each engine call
 * to the shared list gCalls, and the tests compare that list with the expected order after
 * loading, activating, running frames or destroying. The fixture empties the list before each test
 * and offers Frame, which runs the scene's phases in order. Other tests cover deferred
 * destruction, template copies, lookup by name or path, and lookup of components by class.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/reflect/TypeRegistry.h"

namespace engine {
namespace {

// Shared by all recorders and longer lived than any one test, so the order between different
// objects can be seen, and SetUp must clear it.
std::vector<std::string> gCalls;

// Records every engine call it receives as "name:Call".
class Recorder : public DescribedComponent<Recorder> {
public:
    static constexpr std::string_view kClassName = "Recorder";
    // Makes peer known by name to the engine's type description; the template test relies on a
    // copy's peer being led to the copy's own part.
    static void Describe(FieldList<Recorder>& f) { f.Field("peer", &Recorder::peer); }
    std::string tag;
    Handle<Object> peer;
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    // Reads the object's name at the moment of the call, giving entries such as "P:Awake". A later
    // rename doesn't alter what was logged.
    void Log(const char* what) { gCalls.push_back(GetObject().name + ":" + what); }
};

// Destroys another object from its own OnDestroy.
struct Chain : ComponentOf<Chain> {
    static constexpr std::string_view kClassName = "Chain";
    Handle<Object> next;
    void OnDestroy() override {
        // The handle reads empty once its target is gone, so a target destroyed earlier is left
        // alone.
        if (next)
            GetScene().Destroy(next.Get());
    }
};

// A small family of component classes: a leaf derived from a concrete class, one derived from
// the leaf without a class name of its own, one that also has another base ahead of its
// component part, and one unrelated.
struct Shape : ComponentOf<Shape> {
    static constexpr std::string_view kClassName = "Shape";
};
struct Leaf : ComponentOf<Leaf, Shape> {
    static constexpr std::string_view kClassName = "Leaf";
};
// Inherits kClassName from Leaf, so the name alone can't tell the two classes apart; lookups must
// still do so.
struct DeepLeaf : Leaf {};
struct Listener {
    virtual ~Listener() = default;
    int heard = 0;
};
// With Listener first, the component part usually doesn't start at the object's own address.
// Turning a Component* into a HearingLeaf* then needs a real pointer adjustment, which the lookup
// test checks by comparing addresses.
struct HearingLeaf : Listener, ComponentOf<HearingLeaf, Leaf> {
    static constexpr std::string_view kClassName = "HearingLeaf";
};
struct Other : ComponentOf<Other> {
    static constexpr std::string_view kClassName = "Other";
};

class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        gCalls.clear();
        // Runs before every test, so registering the same type repeatedly has to be harmless.
        TypeRegistry::Instance().Register<Recorder>();
    }
    // One frame in the order the tests rely on: starts come before the first updates, and
    // destroyed objects go last, so they last out the frame in which they were destroyed.
    void Frame() {
        scene.RunStarts();
        scene.RunFixedUpdate();
        scene.RunUpdate();
        scene.FlushDestroyed();
    }
    Scene scene;
};

TEST_F(ObjectTest, LifecycleCallsRunParentsFirstOnEnableAndChildrenFirstOnDisable) {
    // Between BeginLoad and EndLoad the calls are held back. EndLoad then wakes every object
    // before it enables any, rather than finishing one object at a time.
    scene.BeginLoad();
    Object* parent = scene.CreateObject("P");
    Object* child = scene.CreateObject("C", parent);
    parent->AddComponent<Recorder>();
    child->AddComponent<Recorder>();
    EXPECT_TRUE(gCalls.empty()) << "no calls while loading";
    scene.EndLoad();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"P:Awake", "C:Awake", "P:OnEnable", "C:OnEnable"}));

    gCalls.clear();
    Frame();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"P:Start", "C:Start", "P:FixedUpdate",
                                                "C:FixedUpdate", "P:Update", "C:Update"}));

    gCalls.clear();
    parent->SetActive(false);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"C:OnDisable", "P:OnDisable"}));
    gCalls.clear();
    Frame();
    EXPECT_TRUE(gCalls.empty()) << "inactive objects receive nothing";

    parent->SetActive(true);
    // Drops the OnEnable calls that reactivation has just caused, leaving only those of the
    // destruction.
    gCalls.clear();
    scene.Destroy(parent);
    EXPECT_TRUE(gCalls.empty()) << "destruction waits for the frame's end";
    scene.FlushDestroyed();
    // Both components are disabled before either is destroyed, and the child goes first in each
    // pass.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"C:OnDisable", "P:OnDisable", "C:OnDestroy",
                                                "P:OnDestroy"}));
}

TEST_F(ObjectTest, ObjectsInactiveAtCreationAwakeOnFirstActivation) {
    Object* o = scene.CreateObject("O");
    o->SetActive(false);
    o->AddComponent<Recorder>();
    EXPECT_TRUE(gCalls.empty());
    // The first activation makes both calls at once, inside SetActive, without waiting for a
    // frame.
    o->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"O:Awake", "O:OnEnable"}));
}

TEST_F(ObjectTest, HandlesReadEmptyOnlyAfterTheDeferredDestruction) {
    Object* o = scene.CreateObject("O");
    Handle<Object> ho(o);
    // A handle to a component expires together with the object that owns it, as checked below.
    Handle<Recorder> hc(o->AddComponent<Recorder>());
    ASSERT_TRUE(ho.IsValid());
    ASSERT_TRUE(hc.IsValid());
    scene.Destroy(o);
    EXPECT_TRUE(ho.IsValid()) << "still there until the frame ends";
    scene.FlushDestroyed();
    EXPECT_FALSE(ho.IsValid());
    EXPECT_FALSE(hc.IsValid());
    EXPECT_EQ(hc.Get(), nullptr);

    // A new entity may reuse the slot, with a new generation: the old handle stays empty.
    Object* again = scene.CreateObject("Again");
    EXPECT_FALSE(ho.IsValid());
    EXPECT_TRUE(Handle<Object>(again).IsValid());
    EXPECT_FALSE(Handle<Object>().IsValid()) << "empty by default";
}

TEST_F(ObjectTest, DestroyingInsideOnDestroyIsFlushedInTheSameFrame) {
    Object* a = scene.CreateObject("A");
    Object* b = scene.CreateObject("B");
    a->AddComponent<Chain>()->next = b;
    Handle<Object> hb(b);
    scene.Destroy(a);
    // B is queued only while A is being destroyed, so the flush must keep going until nothing is
    // left; a single pass over the objects queued at its start would leave B alive.
    scene.FlushDestroyed();
    EXPECT_FALSE(hb.IsValid());
}

TEST_F(ObjectTest, TemplateCopiesAreIndependentAndPointAtTheirOwnParts) {
    Object* tmpl = scene.CreateTemplate("Bead");
    // Being a child of the template makes this object part of it, so it is copied along with it.
    Object* part = scene.CreateObject("Part", tmpl);
    tmpl->GetTransform().SetLocalPosition({1, 2, 3});
    auto* rec = tmpl->AddComponent<Recorder>();
    // Points inside the template's own tree, which is what makes redirecting it in the copy
    // possible.
    rec->peer = part;
    EXPECT_TRUE(gCalls.empty()) << "templates never receive engine calls";

    Object* copy = scene.Instantiate(*tmpl);
    EXPECT_EQ(copy->GetTransform().LocalPosition(), (Vec3{1, 2, 3}));
    auto* copyRec = copy->GetComponent<Recorder>();
    ASSERT_NE(copyRec, rec);
    EXPECT_EQ(copyRec->peer.Get(), copy->Find("Part")) << "handle into the copy, not the template";
    EXPECT_EQ(rec->peer.Get(), part);

    // Changing the copy's position and name must leave the template's untouched.
    copy->GetTransform().SetLocalPosition({9, 9, 9});
    copy->name = "Changed";
    EXPECT_EQ(tmpl->GetTransform().LocalPosition(), (Vec3{1, 2, 3}));
    EXPECT_EQ(tmpl->name, "Bead");
    // Only the copy was woken. It appears as "Bead" because the calls came during Instantiate,
    // before the rename.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Bead:Awake", "Bead:OnEnable"}));
}

TEST_F(ObjectTest, FindByNameSkipsInactiveObjectsAndFindByPathDoesNot) {
    Object* canvas = scene.CreateObject("Canvas");
    Object* panel = scene.CreateObject("Panel", canvas);
    panel->SetActive(false);
    EXPECT_EQ(scene.Find("Canvas"), canvas);
    EXPECT_EQ(scene.Find("Panel"), nullptr);
    EXPECT_EQ(scene.FindPath("/Canvas/Panel"), panel);
    EXPECT_EQ(panel->Path(), "/Canvas/Panel");
    EXPECT_EQ(scene.FindPath("/Canvas/Nope"), nullptr);
}

TEST_F(ObjectTest, ComponentsAddedDuringAFrameStartBeforeTheirFirstUpdate) {
    Object* o = scene.CreateObject("O");
    Frame();
    o->AddComponent<Recorder>();
    gCalls.clear();
    // Runs the update phase without the start phase: a component that hasn't started must be
    // passed over.
    scene.RunUpdate();
    EXPECT_TRUE(gCalls.empty()) << "not started yet";
    Frame();
    EXPECT_EQ(gCalls.front(), "O:Start");
}

TEST_F(ObjectTest, ComponentsSwitchedOffAndOnBeforeTheirFirstFrameStartOnceAndOnlyWhenOn) {
    Object* toggled = scene.CreateObject("T");
    Object* off = scene.CreateObject("F");
    auto* t = toggled->AddComponent<Recorder>();
    auto* f = off->AddComponent<Recorder>();
    // If every enabling queued another start, three rounds would leave several in the queue; only
    // one may be carried out.
    for (int i = 0; i < 3; ++i) {
        t->SetEnabled(false);
        t->SetEnabled(true);
    }
    f->SetEnabled(false);
    gCalls.clear();
    Frame();
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "T:Start"), 1);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "F:Start"), 0);
    // Enabling it after a missed frame still earns its one start in the next frame, while T,
    // already started, gets no second.
    f->SetEnabled(true);
    gCalls.clear();
    Frame();
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "F:Start"), 1);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "T:Start"), 0);
}

TEST_F(ObjectTest, ComponentsAreFoundByTheirClassOrAnyClassTheyDeriveFrom) {
    Object* o = scene.CreateObject("O");
    Object* child = scene.CreateObject("Child", o);
    // Braced initialisers are evaluated left to right, so the list holds the components of o in
    // order of addition, then those of child. The indices 2, 4 and 5 below depend on this order.
    std::vector<Component*> all{o->AddComponent<Other>(),       o->AddComponent<Shape>(),
                                o->AddComponent<Leaf>(),        o->AddComponent<DeepLeaf>(),
                                o->AddComponent<HearingLeaf>(), child->AddComponent<DeepLeaf>(),
                                child->AddComponent<Other>()};
    // What a dynamic_cast finds, in the same order: the exact pointers to compare with.
    auto expected = [&]<class T>(T*) {
        std::vector<T*> out;
        for (Component* c : all) {
            // Tests the real class of each component, so the result doesn't depend on the engine's
            // own lookup.
            if (auto* t = dynamic_cast<T*>(c))
                out.push_back(t);
        }
        return out;
    };
    auto found = [&]<class T>(T*) {
        std::vector<T*> out;
        o->GetComponentsInChildren(out);
        return out;
    };
    // Twice: the second round is answered from what the first one learnt of each class.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The null pointers only carry the type to the lambdas, which deduce T from them.
        EXPECT_EQ(found(static_cast<Shape*>(nullptr)), expected(static_cast<Shape*>(nullptr)));
        EXPECT_EQ(found(static_cast<Leaf*>(nullptr)), expected(static_cast<Leaf*>(nullptr)));
        EXPECT_EQ(found(static_cast<DeepLeaf*>(nullptr)),
                  expected(static_cast<DeepLeaf*>(nullptr)));
        EXPECT_EQ(found(static_cast<HearingLeaf*>(nullptr)),
                  expected(static_cast<HearingLeaf*>(nullptr)));
        EXPECT_EQ(found(static_cast<Other*>(nullptr)), expected(static_cast<Other*>(nullptr)));
        EXPECT_EQ(found(static_cast<Component*>(nullptr)), all);
        // Four on o (Shape, Leaf, DeepLeaf, HearingLeaf) and one DeepLeaf on child; the two Other
        // components don't count.
        EXPECT_EQ(found(static_cast<Shape*>(nullptr)).size(), 5u);
    }
    // The child has no plain Leaf; its DeepLeaf answers for both Leaf and Shape.
    EXPECT_EQ(child->GetComponent<Leaf>(), dynamic_cast<Leaf*>(all[5]));
    EXPECT_EQ(child->GetComponent<Shape>(), dynamic_cast<Shape*>(all[5]));
    EXPECT_EQ(o->GetComponent<Leaf>(), all[2]) << "the first one that is a leaf";
    EXPECT_EQ(o->GetComponentInChildren<HearingLeaf>(), dynamic_cast<HearingLeaf*>(all[4]));
    Object* plain = scene.CreateObject("Plain");
    plain->AddComponent<Leaf>();
    EXPECT_EQ(plain->GetComponent<DeepLeaf>(), nullptr) << "a base is not its derived class";
    EXPECT_EQ(plain->GetComponent<HearingLeaf>(), nullptr);
    EXPECT_EQ(plain->GetComponent<Other>(), nullptr);
}

}  // namespace
}  // namespace engine
