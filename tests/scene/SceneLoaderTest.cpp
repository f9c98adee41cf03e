/*
 * Loads JSON scenes into an engine scene and checks either what was built or which problems were
 * reported. The sound scene is the baseline: some tests read its fields, objects and references,
 * and most broken cases are patches of it. A load either gives a complete scene whose active
 * objects wake, or a list of problems and no new objects. CheckFile and CheckText return just the
 * problems, and CheckScene turns them into printed lines and an exit code. The count of woken
 * Targets is static, so each test starts by zeroing it.
 */
#include "scene/SceneLoader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "platform/assets/AudioClipAsset.h"
#include "platform/assets/Mesh.h"
#include "platform/assets/Sprite.h"
#include "platform/components/EngineComponents.h"
#include "scene/SceneTestComponents.h"
#include "support/TempDir.h"

namespace {

using engine::Json;
using magbeads::SceneLoader;
using magbeads::SceneProblem;

// The data folder is a macro set by the build, so the tests do not depend on the working
// directory.
std::string ScenePath(const std::string& name) {
    return std::string(MAGBEADS_TEST_DATA) + "/scenes/" + name;
}

// A file that cannot be opened gives an empty string rather than an error; parsing that as JSON
// then throws in the calling test.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class SceneLoaderTest : public ::testing::Test {
protected:
    // Classes go into a process-wide registry, and the loader can only build those it finds there.
    // This runs once per test suite, and BrokenSceneTest inherits it, so a full run registers
    // everything twice.
    static void SetUpTestSuite() {
        RegisterSceneTestComponents();
        engine::RegisterEngineComponents();  // colliders
    }
    void SetUp() override { Target::awakeCount = 0; }

    // Each test gets a new fixture and so an empty scene, which the loader insists on.
    engine::Scene scene;
    SceneLoader loader;
};

// Gives null both when the path names no object and when the object lacks the component.
template <class T>
T* ComponentAt(engine::Scene& scene, std::string_view path) {
    engine::Object* o = scene.FindPath(path);
    return o != nullptr ? o->GetComponent<T>() : nullptr;
}

TEST_F(SceneLoaderTest, SoundSceneSetsEveryKindOfField) {
    // The result is kept in a variable because the asset lookups further down go through it.
    auto result = loader.LoadFile(ScenePath("sound.json"), scene);
    ASSERT_TRUE(result.Ok()) << magbeads::FormatProblems("sound.json", result.problems);

    auto* holder = ComponentAt<Holder>(scene, "/Manager");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->BallCount, 40);
    EXPECT_FLOAT_EQ(holder->speed, 2.5f);
    EXPECT_EQ(holder->flavour, Flavour::Sour);
    EXPECT_EQ(holder->sizes, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(holder->slots.size(), 2u);
    EXPECT_EQ(holder->slots[0].count, 5);
    EXPECT_EQ(holder->slots[1].count, 7);

    auto red = result.assets.Find<engine::Material>("Red");
    ASSERT_NE(red, nullptr);
    // The field must hold the very material that the asset table returns under that name, not
    // merely one with equal values.
    EXPECT_EQ(holder->material, red);
    EXPECT_FLOAT_EQ(red->color.r, 1);
    EXPECT_FLOAT_EQ(red->smoothness, 0.2f);
    ASSERT_NE(result.assets.Find<engine::Mesh>("GemA"), nullptr);
    EXPECT_EQ(result.assets.Find<engine::Mesh>("GemA")->generator, "Gem:facets=8");
    EXPECT_EQ(result.assets.Find<engine::AudioClipAsset>("Knock")->synth, "knock_wood");
    EXPECT_EQ(result.assets.Find<engine::Sprite>("Round")->generator, "RoundedRect");
}

TEST_F(SceneLoaderTest, SoundSceneSetsObjectsAndTheirPlacement) {
    // The result is a temporary that is gone after this statement. Everything checked below
    // therefore has to live in the scene itself.
    ASSERT_TRUE(loader.LoadFile(ScenePath("sound.json"), scene).Ok());

    engine::Object* board = scene.FindPath("/Board");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->layer, 9);
    engine::Vec3 p = board->GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(p.y, 1);
    EXPECT_FLOAT_EQ(p.z, 2);
    EXPECT_NEAR(board->GetTransform().LocalEulerAngles().y, 90, 1e-3);
    // Templates are found by name through FindTemplate and sit under a root of their own, apart
    // from the objects that FindPath reaches.
    EXPECT_FLOAT_EQ(scene.FindTemplate("Bead")->GetTransform().LocalScale().z, 0.5f);
    EXPECT_FALSE(scene.FindPath("/Hidden")->ActiveSelf());
    // The two Targets on active objects woke; the hidden one and the templates did not.
    EXPECT_EQ(Target::awakeCount, 2);
    // The loading state must be over once the call returns; the tests of failed loads check the
    // same.
    EXPECT_FALSE(scene.Loading());
}

TEST_F(SceneLoaderTest, ReferencesResolveToTheNamedObjectsAndComponents) {
    ASSERT_TRUE(loader.LoadFile(ScenePath("sound.json"), scene).Ok());
    auto* holder = ComponentAt<Holder>(scene, "/Manager");
    auto* c0 = ComponentAt<Target>(scene, "/Board/C0");
    auto* c1 = ComponentAt<Target>(scene, "/Board/C1");

    EXPECT_EQ(holder->target.Get(), c0);
    ASSERT_EQ(holder->targets.size(), 2u);
    EXPECT_EQ(holder->targets[0].Get(), c0) << "a path without #Class names the one Target";
    EXPECT_EQ(holder->targets[1].Get(), c1);
    EXPECT_EQ(holder->slots[0].marker.Get(), scene.FindPath("/Board/C1"));
    // The second slot has no marker, which is a valid state: an unset reference reads as not valid
    // and is not a problem.
    EXPECT_FALSE(holder->slots[1].marker.IsValid());
    EXPECT_EQ(holder->prefab.Get(), scene.FindTemplate("Bead"));
}

// Instantiate has to redirect references that stay inside the template. If they were copied as
// they are, each new bead would act on the template's parts instead of its own.
TEST_F(SceneLoaderTest, ReferencesInsideATemplatePointAtTheCopyOnceInstantiated) {
    ASSERT_TRUE(loader.LoadFile(ScenePath("sound.json"), scene).Ok());
    engine::Object* bead = scene.FindTemplate("Bead");
    engine::Object* copy = scene.Instantiate(*bead);

    auto* holder = copy->GetComponent<Holder>();
    auto* target = copy->GetComponent<Target>();
    engine::Object* model = copy->Find("Model");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(holder->target.Get(), target);
    EXPECT_EQ(holder->prefab.Get(), model);
    EXPECT_EQ(target->partner.Get(), model);
    // Plain values are carried over unchanged; only references are redirected.
    EXPECT_EQ(target->id, 7);
    // The template keeps its own.
    EXPECT_EQ(bead->GetComponent<Holder>()->target.Get(), bead->GetComponent<Target>());
}

TEST_F(SceneLoaderTest, ReferencesWrittenBackNameTheSamePaths) {
    ASSERT_TRUE(loader.LoadFile(ScenePath("sound.json"), scene).Ok());
    const engine::ClassInfo* info = engine::TypeRegistry::Instance().Find("Holder");
    // Goes through the registered field description, the way code without the C++ type would, so
    // it tests the registered writer rather than the member.
    auto write = [&](const Holder& h, const char* field) { return info->Find(field)->write(&h); };
    const Holder& live = *ComponentAt<Holder>(scene, "/Manager");
    const Holder& inTemplate = *scene.FindTemplate("Bead")->GetComponent<Holder>();

    EXPECT_EQ(write(live, "target"), "/Board/C0#Target");
    // The first entry was written in the file without a class, yet it comes back with #Target. The
    // written form is the full one, which stays clear if the object later gains a second
    // component.
    EXPECT_EQ(write(live, "targets"), Json::parse(R"(["/Board/C0#Target", "/Board/C1#Target"])"));
    EXPECT_EQ(write(live, "prefab"), "@Bead");
    // A reference inside a template is written from the template's name down, so Model becomes
    // @Bead/Model. References to whole objects carry no class suffix.
    EXPECT_EQ(write(inTemplate, "prefab"), "@Bead/Model");
    EXPECT_EQ(write(inTemplate, "target"), "@Bead#Target");
}

// One broken scene and the single problem it must give. A case fills either patch or text and
// leaves the other empty; a patch that is not empty wins. An empty pointer is expected where the
// problem concerns the whole text.
struct BrokenCase {
    const char* name;
    const char* patch;  // a JSON Patch applied to sound.json, or
    const char* text;   // a whole scene text
    const char* pointer;
    const char* message;
};

// GoogleTest prints the parameter of a failing test with this; without it the report would show
// the struct's raw bytes.
std::ostream& operator<<(std::ostream& os, const BrokenCase& c) {
    return os << c.name;
}

class BrokenSceneTest : public SceneLoaderTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSceneTest, ReportsExactlyTheOneProblemAtItsPointer) {
    const BrokenCase& c = GetParam();
    std::string text = c.text;
    // The unpatched scene loads without problems, so whatever is reported comes from the patch.
    // Going through a parsed value also drops repeated keys, which is why the duplicate-key case
    // has to supply its own text.
    if (*c.patch != '\0')
        text = Json::parse(ReadFile(ScenePath("sound.json"))).patch(Json::parse(c.patch)).dump(2);

    auto result = loader.LoadText(text, scene);

    // Exactly one problem matters as much as the right one: a mistake must not set off follow-up
    // reports elsewhere.
    ASSERT_EQ(result.problems.size(), 1u) << magbeads::FormatProblems("scene", result.problems);
    EXPECT_EQ(result.problems[0].pointer, c.pointer);
    EXPECT_EQ(result.problems[0].message, c.message);
    EXPECT_EQ(Target::awakeCount, 0) << "a scene with a problem never starts";
    // Both roots must be empty again, so a failed load leaves no half-built objects or templates
    // behind.
    EXPECT_EQ(scene.Root().ChildCount(), 0u);
    EXPECT_EQ(scene.TemplateRoot().ChildCount(), 0u);
}

constexpr const char* kHolder = "/objects/0/components/0";

// Pointers refer to the patched scene: appending C0 to the two children of Board puts it at index
// 2. Some cases pass one rule to reach another: a slot count of 45 lies within 0..50 but exceeds
// BallCount 40, so the component's own check reports it. With a misread speed beside it, that
// check is skipped and only the speed is reported, since a check on partly read fields could
// mislead. The name of each row becomes part of the test name, so names must be unique and use
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Variants, BrokenSceneTest,
    ::testing::Values(
        BrokenCase{
            "UnknownClass",
            R"([{"op": "replace", "path": "/objects/0/components/0/class", "value": "Holdr"}])", "",
            "/objects/0/components/0/class", R"(unknown class "Holdr"; did you mean "Holder"?)"},
        BrokenCase{"UnknownField",
                   R"([{"op": "add", "path": "/objects/0/components/0/BallCont", "value": 3}])", "",
                   "/objects/0/components/0/BallCont",
                   R"(unknown field "BallCont" of Holder; did you mean "BallCount"?)"},
        BrokenCase{
            "WrongType",
            R"([{"op": "replace", "path": "/objects/0/components/0/speed", "value": "fast"}])", "",
            "/objects/0/components/0/speed", "expected a number, found string"},
        BrokenCase{
            "WrongTypeInAList",
            R"([{"op": "replace", "path": "/objects/0/components/0/sizes/1", "value": 1.5}])", "",
            "/objects/0/components/0/sizes/1", "expected an integer, found number"},
        BrokenCase{
            "OutOfRange",
            R"([{"op": "replace", "path": "/objects/0/components/0/BallCount", "value": 500}])", "",
            "/objects/0/components/0/BallCount", "value 500 is outside 0..100"},
        BrokenCase{
            "OutOfRangeInARecord",
            R"([{"op": "replace", "path": "/objects/0/components/0/slots/1/count", "value": 51}])",
            "", "/objects/0/components/0/slots/1/count", "value 51 is outside 0..50"},
        BrokenCase{
            "UnknownEnumValue",
            R"([{"op": "replace", "path": "/objects/0/components/0/flavour", "value": "Salty"}])",
            "", "/objects/0/components/0/flavour", R"(unknown Flavour "Salty")"},
        BrokenCase{
            "UnknownMaterial",
            R"([{"op": "replace", "path": "/objects/0/components/0/material", "value": "Blue"}])",
            "", "/objects/0/components/0/material", R"(no material named "Blue")"},
        BrokenCase{
            "DanglingReference",
            R"([{"op": "replace", "path": "/objects/0/components/0/target", "value": "/Board/C9#Target"}])",
            "", "/objects/0/components/0/target",
            R"(dangling reference: no object "C9" under "/Board")"},
        BrokenCase{
            "DanglingTemplateReference",
            R"([{"op": "replace", "path": "/objects/0/components/0/prefab", "value": "@Baed"}])",
            "", "/objects/0/components/0/prefab",
            R"(dangling reference: no template "Baed"; did you mean "Bead"?)"},
        BrokenCase{
            "DanglingComponentReference",
            R"([{"op": "replace", "path": "/objects/0/components/0/targets/1", "value": "/Hidden#Other"}])",
            "", "/objects/0/components/0/targets/1",
            R"(dangling reference: "/Hidden" has no Other (it has Target))"},
        BrokenCase{
            "ReferenceToTheWrongClass",
            R"([{"op": "replace", "path": "/objects/0/components/0/target", "value": "/Board/C1#Other"}])",
            "", "/objects/0/components/0/target",
            "reference to the wrong class: the field takes Target, found Other"},
        BrokenCase{
            "ReferenceToAnObjectWithoutTheClass",
            R"([{"op": "replace", "path": "/objects/0/components/0/targets/0", "value": "/Manager"}])",
            "", "/objects/0/components/0/targets/0",
            R"(reference to the wrong class: the field takes Target, and "/Manager" has none (it has Holder))"},
        BrokenCase{
            "ComponentWhereAnObjectIsWanted",
            R"([{"op": "replace", "path": "/objects/0/components/0/prefab", "value": "@Bead#Target"}])",
            "", "/objects/0/components/0/prefab",
            R"(reference to the wrong class: the field takes an object, found Target; drop the "#Target")"},
        BrokenCase{
            "ReferenceWithoutARoot",
            R"([{"op": "replace", "path": "/objects/0/components/0/target", "value": "Board/C0"}])",
            "", "/objects/0/components/0/target",
            R"(a reference path starts with "/" (scene object) or "@" (template), found "Board/C0")"},
        BrokenCase{
            "DuplicateSiblingNames",
            R"([{"op": "add", "path": "/objects/1/children/-", "value": {"name": "C0"}}])", "",
            "/objects/1/children/2/name",
            R"(duplicate name "C0": the sibling at /objects/1/children/0 has it too, so a path cannot tell them apart)"},
        BrokenCase{
            "DuplicateTemplateNames",
            R"([{"op": "add", "path": "/templates/-", "value": {"name": "Bead"}}])", "",
            "/templates/1/name",
            R"(duplicate name "Bead": the sibling at /templates/0 has it too, so a path cannot tell them apart)"},
        BrokenCase{"NameWithASlash",
                   R"([{"op": "replace", "path": "/objects/2/name", "value": "Hid/den"}])", "",
                   "/objects/2/name",
                   R"(a name cannot hold "/" or "#": they separate the parts of reference paths)"},
        BrokenCase{"UnknownObjectKey",
                   R"([{"op": "add", "path": "/objects/1/postion", "value": [0, 0, 0]}])", "",
                   "/objects/1/postion",
                   R"(unknown key "postion" of an object; did you mean "position"?)"},
        BrokenCase{"LayerOutOfRange",
                   R"([{"op": "replace", "path": "/objects/1/layer", "value": 32}])", "",
                   "/objects/1/layer", "value 32 is outside 0..31"},
        BrokenCase{"ShortPosition",
                   R"([{"op": "replace", "path": "/objects/1/position", "value": [0, 1]}])", "",
                   "/objects/1/position", "expected an array of 3 numbers"},
        BrokenCase{"ScaleZeroOnACollider",
                   R"([{"op": "add", "path": "/objects/-", "value": {"name": "Wall", "scale": 0,
                       "components": [{"class": "BoxCollider"}]}}])",
                   "", "/objects/3/scale",
                   "a scale below 0.001 leaves the collider on this object, or below it, no shape"},
        BrokenCase{"ScaleZeroAboveACollider",
                   R"([{"op": "add", "path": "/objects/-", "value": {"name": "Tray",
                       "scale": [1, 0, 1], "children": [{"name": "Wall",
                       "components": [{"class": "SphereCollider"}]}]}}])",
                   "", "/objects/3/scale",
                   "a scale below 0.001 leaves the collider on this object, or below it, no shape"},
        BrokenCase{"NegativeScale",
                   R"([{"op": "add", "path": "/objects/1/scale", "value": [1, -1, 1]}])", "",
                   "/objects/1/scale",
                   "a scale cannot be negative: a mirrored object draws inside out"},
        BrokenCase{"HugeScale", R"([{"op": "add", "path": "/objects/1/scale", "value": 1e20}])", "",
                   "/objects/1/scale", "a scale is at most 10000"},
        BrokenCase{"FarPosition",
                   R"([{"op": "replace", "path": "/objects/1/position", "value": [0, 1e9, 0]}])",
                   "", "/objects/1/position", "a position is at most 100000 from its parent"},
        BrokenCase{"HugeAngle",
                   R"([{"op": "add", "path": "/objects/1/rotation", "value": [0, 0, -1e7]}])", "",
                   "/objects/1/rotation", "an angle is at most 3600 degrees"},
        BrokenCase{"UnknownSection", R"([{"op": "move", "from": "/objects", "path": "/object"}])",
                   "", "/object", R"(unknown section "object"; did you mean "objects"?)"},
        BrokenCase{
            "FailingCheck",
            R"([{"op": "replace", "path": "/objects/0/components/0/slots/0/count", "value": 45}])",
            "", "/objects/0/components/0/slots/0/count",
            "holds 45 beads, more than BallCount (40)"},
        BrokenCase{
            "FailingCheckAtAnotherComponent",
            R"([{"op": "replace", "path": "/objects/1/children/1/components/0/id", "value": 1}])",
            "", "/objects/1/children/1/components/0/id",
            "id 1 is taken by another of the holder's targets"},
        BrokenCase{
            "CheckSkippedForAnEntryThatFailedToRead",
            R"([{"op": "replace", "path": "/objects/0/components/0/slots/0/count", "value": 45},
                       {"op": "replace", "path": "/objects/0/components/0/speed", "value": "fast"}])",
            "", "/objects/0/components/0/speed", "expected a number, found string"},
        BrokenCase{"MalformedJson", "", "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}", "",
                   "syntax error while parsing object key - unexpected '}'; expected string "
                   "literal"},
        BrokenCase{"DuplicateKey", "",
                   R"({"objects": [{"name": "A", "children": [{"name": "B"}]},
                                   {"name": "C", "layer": 1, "layer": 2}]})",
                   "/objects/1/layer", R"(key "layer" is written twice in one object)"},
        BrokenCase{
            "TopLevelNotAnObject", "", "[]", "",
            R"(a scene file is a JSON object with "assets", "templates" and "objects", found array)"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SceneLoaderTest, MalformedJsonIsReportedWithLineAndColumn) {
    auto result = loader.LoadText("{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}", scene);
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_EQ(result.problems[0].line, 3);
    // Both numbers count from 1. In the third line four spaces, the brace, the name, the value and
    // the comma take 17 columns, which puts the stray brace at 18.
    EXPECT_EQ(result.problems[0].column, 18);
    // A syntax error has no JSON pointer, so the formatted line gives the place in the text
    // instead.
    EXPECT_EQ(magbeads::FormatProblem("s.json", result.problems[0]),
              "s.json: line 3, column 18: syntax error while parsing object key - unexpected '}'; "
              "expected string literal");
}

TEST_F(SceneLoaderTest, EveryProblemOfAFileIsReportedAtOnceInFileOrder) {
    auto result = loader.LoadFile(ScenePath("several_problems.json"), scene);
    std::vector<std::string> lines;
    for (const SceneProblem& p : result.problems)
        lines.push_back(p.pointer + ": " + p.message);
    // The list mixes range errors, bad references, an unknown class, a duplicate name and a
    // failing check. Comparing it whole shows that one kind does not hide another and that they
    // come sorted by place, not by kind.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "/objects/0/components/0/BallCount: value -1 is outside 0..100",
                         "/objects/0/components/0/target: dangling reference: no object "
                         "\"/Bord\"; did you mean \"Board\"?",
                         "/objects/0/components/1/class: unknown class \"Hodler\"; did you mean "
                         "\"Holder\"?",
                         "/objects/1/children/1/name: duplicate name \"C0\": the sibling at "
                         "/objects/1/children/0 has it too, so a path cannot tell them apart",
                         "/objects/2/components/0/slots/0/count: holds 12 beads, more than "
                         "BallCount (10)",
                         "/templates/0/layer: expected an integer, found string",
                     }));
    EXPECT_EQ(Target::awakeCount, 0);
    // Most of this file is well formed, yet none of it is kept: one problem is enough to refuse
    // the whole scene.
    EXPECT_EQ(scene.Root().ChildCount(), 0u);
    EXPECT_FALSE(scene.Loading());
}

TEST_F(SceneLoaderTest, AFileThatCannotBeReadIsOneProblem) {
    auto result = loader.LoadFile(ScenePath("no_such_scene.json"), scene);
    ASSERT_EQ(result.problems.size(), 1u);
    // The part after the colon is the system's own text for a missing file.
    EXPECT_EQ(result.problems[0].message, "cannot read the scene file: No such file or directory");
}

TEST_F(SceneLoaderTest, OnlyARegularFileOfAtMostTheLimitIsReadAndAnythingElseIsRefusedAtOnce) {
    magbeads::support::TempDir dir;
    std::string fifo = dir.File("pipe.json");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // nobody writes to it: opening must not wait
    std::string oversize = dir.File("oversize.json");
    // resize_file needs an existing file, so an empty one is made first.
    std::ofstream(oversize).close();
    // One byte past the limit is the smallest size that must be refused. Growing the file this way
    // writes no data, so the test stays quick.
    std::filesystem::resize_file(oversize, magbeads::kMaxSceneFileBytes + 1);  // sparse
    std::string atLimit = dir.File("at_limit.json");
    {
        // The inner block closes the stream, so all bytes are on disk before the loader looks at
        // the file.
        std::ofstream out(atLimit);
        // Two bytes of braces plus the limit less two spaces make exactly the limit. Trailing
        // spaces are valid JSON and an empty object is a valid scene, so only the size could be
        // refused.
        out << "{}" << std::string(magbeads::kMaxSceneFileBytes - 2, ' ');
    }
    // Each of these could hurt if it were simply opened and read: the pipe would block, and
    // /dev/zero never ends. The messages name what was found, so the kind of file is tested before
    // its content.
    const struct {
        std::string path;
        const char* says;
    } cases[] = {
        {fifo, "cannot read the scene file: it is a pipe, not a regular file"},
        {"/dev/zero", "cannot read the scene file: it is a device, not a regular file"},
        {dir.Path(), "cannot read the scene file: it is a directory"},
        {oversize,
         "the scene file is 67108865 bytes, more than the 67108864 a scene file may "
         "have"},
    };
    for (const auto& c : cases) {
        auto problems = loader.CheckFile(c.path);
        ASSERT_EQ(problems.size(), 1u) << c.path;
        EXPECT_EQ(problems[0].message, c.says);
    }
    EXPECT_EQ(loader.CheckFile(atLimit).size(), 0u) << "a file of the limit itself is read";
}

TEST_F(SceneLoaderTest, ManyObjectsAreReadAndDuplicateKeysFoundAmongThem) {
    // The duplicate-key check used to take time quadratic in the objects (bench/ times it).
    constexpr int kObjects = 300000;
    std::string text = R"({"objects": [)";
    for (int i = 0; i < kObjects; ++i)
        text += R"({"name": "O)" + std::to_string(i) + R"("},)";
    // This object follows numbers 0 to 299999, so its index is 300000. Being last, it is found
    // only if the check gets through all the others.
    text += R"({"name": "Last", "layer": 1, "layer": 2}]})";
    auto problems = loader.CheckText(text);
    // One problem also shows that the name key, which occurs in each object, is not taken for a
    // repeat across objects.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].pointer, "/objects/" + std::to_string(kObjects) + "/layer");
}

TEST_F(SceneLoaderTest, AScaleOfZeroIsAllowedWhereNoColliderIsBelow) {
    // A flat object is a legitimate way to hide something. The scale is refused only when a
    // collider on the object or below it would lose its shape, as the broken cases show.
    auto result = loader.LoadText(
        R"({"objects": [{"name": "Hidden", "scale": 0, "children": [{"name": "Mark"}]}]})", scene);
    EXPECT_TRUE(result.Ok()) << magbeads::FormatProblems("scene", result.problems);
}

TEST_F(SceneLoaderTest, ALoaderThatNeedsAClassRefusesASceneWithoutIt) {
    // The second argument lists classes that some object in the scene must have; the fixture's own
    // loader has no such demand.
    SceneLoader needing(engine::TypeRegistry::Instance(), {"Holder"});
    EXPECT_TRUE(needing.CheckFile(ScenePath("sound.json")).empty());
    // The last text has a Holder, but only in a template. A template is not a live object until it
    // is instantiated, so it does not meet the demand.
    for (const char* text :
         {"{}", R"({"objects": []})",
          R"({"templates": [{"name": "M", "components": [{"class": "Holder"}]}]})"}) {
        auto problems = needing.CheckText(text);
        ASSERT_EQ(problems.size(), 1u) << text;
        // The pointer is /objects even where the text has no such section, because that is where
        // the missing object belongs.
        EXPECT_EQ(magbeads::FormatProblem("s.json", problems[0]),
                  "s.json: /objects: the game needs an object with a Holder component");
    }
}

TEST_F(SceneLoaderTest, LoadingIntoASceneThatHoldsObjectsLeavesThemAlone) {
    engine::Object* mine = scene.CreateObject("Mine");
    auto result = loader.LoadFile(ScenePath("sound.json"), scene);
    ASSERT_EQ(result.problems.size(), 1u);
    // The refusal is reported as an ordinary problem, so callers need no separate error path for
    // it.
    EXPECT_EQ(result.problems[0].message, "the scene to load into already holds objects");
    ASSERT_EQ(scene.Root().ChildCount(), 1u);
    // Comparing addresses shows that the object was left in place and not replaced by another of
    // the same name.
    EXPECT_EQ(&scene.Root().Child(0), mine);
    EXPECT_FALSE(scene.Loading());
}

TEST_F(SceneLoaderTest, CheckingBuildsTheSceneButNeverStartsIt) {
    // No target scene is passed in, so a check can run without touching the fixture's scene.
    EXPECT_TRUE(loader.CheckFile(ScenePath("sound.json")).empty());
    EXPECT_EQ(Target::awakeCount, 0);
    // The same six problems that a load reports, so checking a file is as strict as loading it.
    EXPECT_EQ(loader.CheckFile(ScenePath("several_problems.json")).size(), 6u);
}

TEST_F(SceneLoaderTest, CheckSceneExitsTwoWithOneLinePerProblem) {
    std::ostringstream err;
    EXPECT_EQ(magbeads::CheckScene(ScenePath("sound.json"), err), 0);
    EXPECT_EQ(err.str(), "");

    std::string broken = ScenePath("malformed.json");
    // The stream is still empty here, since the sound scene printed nothing, so the whole text can
    // be compared.
    EXPECT_EQ(magbeads::CheckScene(broken, err), 2);
    EXPECT_EQ(err.str(), broken +
                             ": line 4, column 3: syntax error while parsing array - unexpected "
                             "'}'; expected ']'\n");

    // Empties the stream; otherwise the malformed file's line would be counted with those below.
    err.str("");
    std::string several = ScenePath("several_problems.json");
    EXPECT_EQ(magbeads::CheckScene(several, err), 2);
    std::istringstream lines(err.str());
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix. The slash after the colon means each line carries a JSON pointer.
        EXPECT_EQ(line.rfind(several + ": /", 0), 0u) << line;
        ++count;
    }
    EXPECT_EQ(count, 6);
}

}  // namespace
