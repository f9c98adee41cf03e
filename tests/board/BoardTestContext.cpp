/*
 * Builds a small playable scene in code and gives tests the means to drive it. The constructor
 * creates the manager, bead template, board, tube, surface and interface, wiring each into the
 * manager. It then either adds a level for the real start-up flow or parks the manager, in which
 * case StartPlay and AddBead set up play by hand. Time moves on through runtime frames of a fixed
 * length, and the pointer helpers feed input and run frames themselves. Sounds and SDK calls are
 * read back from the runtime's records.
 */
#include "board/BoardTestContext.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/RecordingAudioOutput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace magbeads::test {

namespace {
using engine::Vec2;
using engine::Vec3;

// Pixels of finger travel per world unit of tube travel at 60 frames per second (reference
// screen): one pixel moves the tube movementMultiplier / 60 units.
constexpr float kPixelsPerUnit = 60.0f / 1.25f;

std::shared_ptr<const engine::Material> MakeMaterial(const std::string& name, engine::Color c) {
    auto m = std::make_shared<engine::Material>();
    m->name = name;
    m->color = c;
    return m;
}

// Each channel steps by its own amount and wraps at 1. Index 0 gives (0, 0.2, 0.4) and index 3
// gives about (0.39, 0.31, 0.53).
engine::Color SchemeColour(int i) {
    // Distinct, easy to tell apart in a failing expectation.
    float f = static_cast<float>(i);
    return {std::fmod(0.13f * f, 1.0f), std::fmod(0.37f * f + 0.2f, 1.0f),
            std::fmod(0.71f * f + 0.4f, 1.0f), 1};
}
}  // namespace

// Takes the options as an argument because it runs in the constructor's initialiser list, where
// the runtime is created from them. The seed is the same for every context.
engine::RuntimeSettings BoardTestContext::Settings(const BoardSceneOptions& o) {
    engine::RuntimeSettings s;
    s.seed = 11;
    s.screen = o.screen;
    return s;
}

BoardTestContext::BoardTestContext(BoardSceneOptions o)
    : options(std::move(o)), runtime(Settings(options)), scene(runtime.GetScene()) {
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    RegisterBoardComponents();
    scene.BeginLoad();
    // The manager has to come first: the steps after it register their objects with gm, and the
    // board also reads its boundary layer from it.
    BuildManager();
    BuildBeadTemplate();
    BuildBoard();
    BuildTube();
    BuildSurface();
    BuildInterface();
    if (options.realFlow) {
        BuildLevel();
    } else {
        // Parked: no start-up and no level loading; the components are handed the manager.
        gm->GetObject().SetActive(false);
        tube->gameManager = gm;
        surface->GetComponent<SurfaceController>()->gameManager = gm;
    }
    // Closes the load once the hierarchy is complete and the manager has either its level or been
    // parked.
    scene.EndLoad();
}

// The centre is relative to the parent. The size goes on the collider and the object's scale is
// left alone, so children added to a box are not stretched.
engine::Object* BoardTestContext::Box(const std::string& name, engine::Object* parent, Vec3 centre,
                                      Vec3 size, bool trigger) {
    engine::Object* o = scene.CreateObject(name, parent);
    o->GetTransform().SetLocalPosition(centre);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return o;
}

void BoardTestContext::BuildManager() {
    engine::Object* holder = scene.CreateObject("GameManager");
    gm = holder->AddComponent<GameManager>();
    // One scheme per colour, stored at the index of its enum value; tests look schemes up by
    // casting a BallColor to int.
    gm->ballColorSchemes.resize(kBallColorCount);
    for (int i = 0; i < kBallColorCount; ++i) {
        BallColorScheme& s = gm->ballColorSchemes[i];
        s.ballColor = static_cast<BallColor>(i);
        s.BallColorMaterial = MakeMaterial("Colour" + std::to_string(i), SchemeColour(i));
        s.BallHighlightColor = {1, 1, 0.9f, 1};
        // The offsets make the bead, UI and sprite colours within a scheme differ. Neighbouring
        // schemes do share values: the UI colour of scheme 0 is the bead colour of scheme 1.
        s.UIColor = SchemeColour(i + 1);
        s.SpriteColor = SchemeColour(i + 2);
    }
    // The knock volumes expected in the bead tests are worked out from this value, so changing it
    // changes them.
    gm->audioMaxVelocity = 25;
    gm->audioSuction = Source("Suction", "suction");
    gm->audioWoodHit = Source("WoodHit", "wood_knock_1");
    gm->audioGlassHit = Source("GlassHit", "glass_clink_1");
    gm->audioMetalHit = Source("MetalHit", "metal_ting_1");
    gm->audioBeadHit = Source("BeadHit", "bead_click_1");
    gm->audioCounterTick = Source("CounterTick", "counter_tick");
    gm->audioWin = Source("Win", "win");
    gm->audioCompartmentFull = Source("CompartmentFull", "compartment_full");
}

// The clip string fills both name and synth, so a recorded play can be matched by the same string
// whichever of the two it reports.
engine::AudioSource* BoardTestContext::Source(const std::string& name, const std::string& clip) {
    engine::Object* o = scene.CreateObject(name);
    auto* source = o->AddComponent<engine::AudioSource>();
    auto asset = std::make_shared<engine::AudioClipAsset>();
    asset->name = clip;
    asset->synth = clip;
    source->clip = asset;
    return source;
}

void BoardTestContext::BuildBeadTemplate() {
    using namespace layout;
    beadTemplate = scene.CreateTemplate("Bead");
    auto* ball = beadTemplate->AddComponent<BallController>();
    auto* body = beadTemplate->AddComponent<engine::Rigidbody>();
    body->mass = kBeadMass;
    body->drag = kBeadDrag;
    body->angularDrag = kBeadAngularDrag;
    // Collider and renderer sit on a child, while the controller and body sit on the root. The
    // controller therefore needs the explicit links set below.
    engine::Object* model = scene.CreateTemplate("Model", beadTemplate);
    auto* sphere = model->AddComponent<engine::SphereCollider>();
    sphere->radius = kBeadRadius;
    sphere->friction = kBeadFriction;
    sphere->bounciness = kBeadBounciness;
    sphere->rollingFriction = kBeadRollingFriction;
    ball->collider = sphere;
    ball->mesh = model->AddComponent<engine::MeshRenderer>();
    // All shape slots hold the same template, so the choice of shape makes no difference to the
    // bead that is created.
    gm->ballPrefabs.assign(kBallShapeCount, engine::Handle<engine::Object>(beadTemplate));
    gm->ballPrefab = beadTemplate;
}

// Lays out the board around its own origin with the floor's top at y = 0. The compartments form
// one row along the far side, one per colour in the order of options.colours.
void BoardTestContext::BuildBoard() {
    using namespace layout;
    engine::Object* b = scene.CreateObject("Board");
    board = b->AddComponent<BoardController>();
    // Centred half a thickness down, which puts the upper face exactly at y = 0.
    engine::Object* floor = Box("Floor", b, {0, -kFloorThickness / 2, 0},
                                {2 * kHalfWidth, kFloorThickness, 2 * kHalfDepth});
    board->boardMeshes.emplace_back(floor->AddComponent<engine::MeshRenderer>());
    const float h = kWallHeight, t = kWallThickness;
    // Walls and dividers are boundaries, which the beads the tube holds pass.
    auto wall = [&](const std::string& name, Vec3 centre, Vec3 size) {
        Box(name, b, centre, size)->layer = gm->boundaryLayer;
    };
    // Outer walls stand inside the outline: the left one reaches from -kHalfWidth to -kHalfWidth +
    // t. Space next to them is therefore narrower than the floor.
    wall("WallLeft", {-kHalfWidth + t / 2, h / 2, 0}, {t, h, 2 * kHalfDepth});
    wall("WallRight", {kHalfWidth - t / 2, h / 2, 0}, {t, h, 2 * kHalfDepth});
    wall("WallNear", {0, h / 2, -kHalfDepth + t / 2}, {2 * kHalfWidth, h, t});
    wall("WallFar", {0, h / 2, kHalfDepth - t / 2}, {2 * kHalfWidth, h, t});

    // A row of bins between the compartments' front wall and the far wall.
    const size_t n = std::max<size_t>(options.colours.size(), 1);
    const float pitch = 2 * kHalfWidth / static_cast<float>(n);
    // Set back by half its thickness so that its far face lies at kCompartmentFrontZ, where the
    // compartments begin.
    wall("HomeFront", {0, h / 2, kCompartmentFrontZ - t / 2}, {2 * kHalfWidth, h, t});
    const float nearZ = kCompartmentFrontZ, farZ = kHalfDepth - t;
    for (size_t i = 0; i < n; ++i) {
        const float left = -kHalfWidth + pitch * static_cast<float>(i);
        if (i > 0)
            wall("Divider" + std::to_string(i), {left, h / 2, (nearZ + farZ) / 2},
                 {t, h, farZ - nearZ});
        // An outer wall takes its full thickness from the compartment beside it, a divider half
        // from each neighbour. With three colours the outer two are pitch - 1.5t wide and the
        // middle one pitch - t; a single compartment is pitch - 2t.
        const float innerLeft = left + (i == 0 ? t : t / 2);
        const float innerRight = left + pitch - (i + 1 == n ? t : t / 2);
        const float width = innerRight - innerLeft, depth = farZ - nearZ;
        engine::Object* c = scene.CreateObject("Home" + std::to_string(i), b);
        c->GetTransform().SetLocalPosition({(innerLeft + innerRight) / 2, 0, (nearZ + farZ) / 2});
        auto* home = c->AddComponent<HomeCompartmentController>();
        auto* volume = c->AddComponent<engine::BoxCollider>();
        volume->isTrigger = true;
        // The trigger is inset on all four sides, so it is smaller than the width and depth kept
        // in homeSizes. Its centre is raised by half its height to stand it on the floor.
        volume->size = {width - 2 * kHomeVolumeInset, kHomeVolumeHeight,
                        depth - 2 * kHomeVolumeInset};
        volume->center = {0, kHomeVolumeHeight / 2, 0};
        engine::Object* paint = scene.CreateObject("Paint", c);
        home->colorMeshes.emplace_back(paint->AddComponent<engine::MeshRenderer>());
        engine::Object* label = scene.CreateObject("Label", c);
        label->GetTransform().SetLocalPosition({0, 1, -depth / 2});
        home->TextCount = label->AddComponent<engine::WorldLabel>();
        // Four points at the quarter positions: k odd or even chooses the side in x, and k below 2
        // or not the side in z. Point 0 is near left and point 3 far right.
        for (int k = 0; k < 4; ++k) {
            engine::Object* drop = scene.CreateObject("Drop" + std::to_string(k), c);
            const float dx = (k % 2 == 0 ? -0.25f : 0.25f) * width;
            const float dz = (k < 2 ? -0.25f : 0.25f) * depth;
            drop->GetTransform().SetLocalPosition({dx, 0.5f, dz});
            home->dropPoints.emplace_back(drop);
        }
        board->homeCompartments.emplace_back(home);
        // homes and homeSizes grow together, so one index serves both and also matches the
        // colour's place in options.colours.
        homes.push_back(home);
        homeSizes.push_back({width, depth});
    }
    const Vec3 returns[] = {{-2, 0, -3}, {2, 0, -3}, {0, 0, 0}};
    for (size_t k = 0; k < std::size(returns); ++k) {
        engine::Object* p = scene.CreateObject("Return" + std::to_string(k), b);
        p->GetTransform().SetLocalPosition(returns[k]);
        board->DropPoints.emplace_back(p);
    }
    engine::Object* start = scene.CreateObject("TubeStart", b);
    start->GetTransform().SetLocalPosition({0, 0, -5});
    board->magTubeStartPosition = start;
    gm->boards.emplace_back(board);
}

void BoardTestContext::BuildTube() {
    using namespace layout;
    engine::Object* t = scene.CreateObject("MagTube");
    // Starts above the board's TubeStart marker, with the same x and z. The layout heights are
    // measured from the world's zero, so kTubeHeight is subtracted from each one used for a local
    // position below.
    t->GetTransform().SetPosition({0, kTubeHeight, -5});
    tube = t->AddComponent<MagTubeController>();
    auto* capsule = t->AddComponent<engine::CapsuleCollider>();
    capsule->isTrigger = true;
    capsule->radius = kSuctionRadius;
    capsule->height = kSuctionTop - kSuctionBottom;
    capsule->direction = 1;
    // Puts the middle of the volume halfway between kSuctionBottom and kSuctionTop in world
    // height.
    capsule->center = {0, (kSuctionTop + kSuctionBottom) / 2 - kTubeHeight, 0};
    engine::Object* magnet = scene.CreateObject("MagnetPoint", t);
    magnet->GetTransform().SetLocalPosition({0, kMagnetPointHeight - kTubeHeight, 0});
    tube->magnetPoint = magnet;
    engine::Object* cutoff = scene.CreateObject("Cutoff", t);
    cutoff->GetTransform().SetLocalPosition({0, kCutoffHeight - kTubeHeight, 0});
    tube->kinematicCutoffPoint = cutoff;
    engine::Object* paint = scene.CreateObject("Paint", t);
    tube->colorMeshes.emplace_back(paint->AddComponent<engine::MeshRenderer>());
    engine::Object* sprite = scene.CreateObject("Ring", t);
    auto* ring = sprite->AddComponent<engine::SpriteRenderer>();
    ring->color = {1, 1, 1, 0.6f};
    tube->sprites.emplace_back(ring);
    engine::Object* count = scene.CreateObject("Count", t);
    tube->holdingCountText = count->AddComponent<engine::WorldLabel>();
    tube->SkinObjectContainer = scene.CreateObject("SkinModel", t);
    // The same drag the bead template is given; the two have to change together for a bead set to
    // defaultDrag to move as it did when created.
    tube->defaultDrag = kBeadDrag;
    tube->OffMaterial = MakeMaterial("Off", {0.3f, 0.3f, 0.3f, 1});
    gm->magTubes.emplace_back(tube);
}

void BoardTestContext::BuildSurface() {
    surface = scene.CreateObject("Surface");
    // The box is 1 thick, so lowering its centre by 0.5 leaves the top at kSurfaceHeight.
    surface->GetTransform().SetPosition({0, layout::kSurfaceHeight - 0.5f, 0});
    surface->AddComponent<engine::BoxCollider>()->size = {60, 1, 60};
    surface->AddComponent<SurfaceController>();
    gm->Surface = surface;
}

void BoardTestContext::BuildInterface() {
    engine::Object* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    auto rect = [&](const std::string& name, engine::Object* parent, Vec2 at, Vec2 size) {
        engine::Object* o = scene.CreateObject(name, parent);
        auto* r = o->AddComponent<engine::RectTransform>();
        r->anchoredPosition = at;
        r->sizeDelta = size;
        return o;
    };
    engine::Object* fill = rect("ProgressFill", canvas, {0, 1200}, {800, 40});
    progressFill = fill->AddComponent<engine::Image>();
    gm->progressFillImage = progressFill;
    celebration = scene.CreateObject("Celebration");
    celebration->SetActive(false);
    gm->WinCelebration = celebration;
    engine::Object* tap = rect("TapToStart", canvas, {0, -300}, {600, 200});
    gm->TapToStartImage = tap->AddComponent<engine::Image>();
    // The prompt is not a raycast target, so it does not take taps.
    tap->GetComponent<engine::Image>()->raycastTarget = false;

    // The colour-button panel near the bottom of the screen, one button per colour.
    engine::Object* panel = rect("Buttons", canvas, {0, -1100}, {1200, 300});
    // Hidden until play starts; StartPlay shows it in contexts that do not use the real flow.
    panel->SetActive(false);
    buttonPanel = panel->GetComponent<engine::RectTransform>();
    UIButtonConfig config;
    config.numColorsForLevel = static_cast<int>(options.colours.size());
    config.buttonConfigPanel = buttonPanel;
    const char* handlers[] = {"OnButton1Tapped", "OnButton2Tapped", "OnButton3Tapped",
                              "OnButton4Tapped", "OnButton5Tapped", "OnButton6Tapped"};
    // There are six handler names, and the cap keeps the index inside that table.
    const size_t n = std::min<size_t>(options.colours.size(), 6);
    for (size_t i = 0; i < n; ++i) {
        // Centres the row on the panel at 220 between centres. Two buttons stand at -110 and 110,
        // three at -220, 0 and 220, each with a gap of 40 to the next.
        const float x = (static_cast<float>(i) - static_cast<float>(n - 1) / 2) * 220;
        engine::Object* b = rect("Button" + std::to_string(i), panel, {x, 0}, {180, 180});
        auto* image = b->AddComponent<engine::Image>();
        auto* button = b->AddComponent<engine::Button>();
        // The click is bound by method name, so the strings above must match what the manager
        // registers.
        button->onClick.push_back({gm, handlers[i], 0});
        config.buttons.emplace_back(image);
        buttons.push_back(image);
    }
    engine::Object* marker = rect("Selected", panel, {0, 0}, {200, 200});
    selectionMarker = marker->AddComponent<engine::Image>();
    // At 200 square the marker is larger than a 180 button, and as a raycast target it could take
    // the taps meant for the button under it.
    selectionMarker->raycastTarget = false;
    config.SelectedButtonImage = selectionMarker;
    gm->uiButtonConfigs.push_back(config);
}

// Used by the real flow alone. The level is a template, not a live object, and the manager gets it
// through its list of levels.
void BoardTestContext::BuildLevel() {
    engine::Object* t = scene.CreateTemplate("Level");
    auto* level = t->AddComponent<LevelController>();
    level->colorsInLevel = options.colours;
    level->BallCount = options.ballCount;
    level->BallScale = layout::kBeadScale;
    level->enableSurface = true;
    gm->levels.emplace_back(level);
}

// Puts a parked manager into the middle of a level. The level's colours, bead count, scale, board
// and tube are set before InitBoard, which receives the manager. Needs at least one colour,
// because the tube takes the first.
void BoardTestContext::StartPlay() {
    using namespace layout;
    gm->skinMode = SkinMode::Standard;
    gm->ballColorsInLevel = options.colours;
    gm->finalColorsInLevel = options.colours;
    gm->numBalls = options.ballCount;
    gm->ballScale = kBeadScale;
    gm->board = board;
    gm->magTube = tube;
    gm->SetUpPhysicsLayers();
    board->InitBoard(*gm, engine::Color::White());
    tube->SetMagTubeColor(options.colours.front());
    // Button 0 stands for the first colour, which the tube was just given, so selection and tube
    // agree.
    gm->UpdateSelectedButton(0);
    gm->gameInProgress = true;
    gm->userTapped = true;
    buttonPanel->GetObject().SetActive(true);
}

// Creates a bead at a world position and enters it in both of the manager's records: the list of
// balls and the lists by colour. The totals and per-colour work rely on those, so a bead made in
// any other way needs both entries too. The scene keeps ownership of the returned pointer.
BallController* BoardTestContext::AddBead(BallColor color, Vec3 position) {
    engine::Object* bead = scene.Instantiate(*beadTemplate);
    bead->GetTransform().SetPosition(position);
    const float s = layout::kBeadScale;
    bead->GetTransform().SetLocalScale({s, s, s});
    auto* ball = bead->GetComponent<BallController>();
    ball->InitBall(color, *gm);
    ball->preventSurfaceCollisionUntil =
        static_cast<float>(scene.time.time) + gm->TimeAfterCreateToPreventSurfaceCollision();
    bead->SetParent(&board->GetObject(), true);
    gm->balls.emplace_back(ball);
    gm->AddBallToBallColorList(*ball);
    return ball;
}

void BoardTestContext::Frames(int n) {
    for (int i = 0; i < n; ++i)
        runtime.Frame(kFrame);
}

// Runs a frame before each check, so a condition that already holds still costs one frame, and a
// limit of zero returns false without checking. The limit counts unscaled time, which keeps it
// independent of the game's time scale.
bool BoardTestContext::RunUntil(const std::function<bool()>& done, float maxSeconds) {
    const double end = scene.time.unscaledTime + maxSeconds;
    while (scene.time.unscaledTime < end) {
        runtime.Frame(kFrame);
        if (done())
            return true;
    }
    return false;
}

// The position is fed before the button so that the press lands at the new place. The frame lets
// the game handle the press before anything else is fed, and pointer_ becomes the start of a
// following Drag.
void BoardTestContext::Press(Vec2 pixels) {
    pointer_ = pixels;
    scene.input.FeedPointerPosition(pixels);
    scene.input.FeedPointerButton(true);
    held_ = true;
    Frames(1);
}

// Lifts the finger where it is; pointer_ keeps its value.
void BoardTestContext::Release() {
    scene.input.FeedPointerButton(false);
    held_ = false;
    Frames(1);
}

// Moves by an offset from the last position, not to a point. An offset of 120 pixels over 4 frames
// gives 30 a frame. With zero frames nothing moves, and the max just keeps the division valid.
void BoardTestContext::Drag(Vec2 pixels, int frames) {
    const Vec2 step = pixels * (1.0f / static_cast<float>(std::max(frames, 1)));
    for (int i = 0; i < frames; ++i) {
        pointer_ = pointer_ + step;
        scene.input.FeedPointerPosition(pointer_);
        Frames(1);
    }
}

// Turns a distance on the board into finger travel, with world z as the screen's vertical. At 48
// pixels per unit and a ratio of 1, a move of 2 units is 96 pixels, spread at 4 units per second
// over half a second. The path is worked out once from the tube's present position and is not
// corrected on the way. Press first, as a drag needs the finger down.
void BoardTestContext::DragTubeTo(float x, float z, float unitsPerSecond) {
    const Vec3 from = tube->GetTransform().Position();
    const Vec2 travel{x - from.x, z - from.z};
    const float seconds = travel.Length() / unitsPerSecond;
    // Rounded up so that the speed asked for is not exceeded, with one frame at least when the
    // tube is already there.
    const int frames = std::max(1, static_cast<int>(std::ceil(seconds / kFrame)));
    Drag({travel.x * kPixelsPerUnit / tube->widthRatio,
          travel.y * kPixelsPerUnit / tube->heightRatio},
         frames);
}

// Height is dropped, so callers get a point at y = 0 and use just x and z.
Vec3 BoardTestContext::HomeCentre(size_t i) const {
    Vec3 p = homes[i]->GetTransform().Position();
    return {p.x, 0, p.z};
}

// The cast is unchecked and requires the runtime's audio output to be the recording one.
const std::vector<engine::AudioPlayRecord>& BoardTestContext::Plays() {
    return static_cast<engine::RecordingAudioOutput&>(runtime.Audio()).Plays();
}

// Returns copies in log order, as they stand at the time of the call; ask again after running more
// frames. Entries lacking a call field get a default instead of raising an error.
std::vector<engine::SdkLog::Entry> BoardTestContext::Logged(const std::string& call) {
    std::vector<engine::SdkLog::Entry> out;
    for (const auto& e : runtime.Sdks().LogEntries()) {
        if (e.value("call", "") == call)
            out.push_back(e);
    }
    return out;
}

}  // namespace magbeads::test
