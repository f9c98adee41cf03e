#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "board/BallController.h"
#include "board/BoardController.h"
#include "board/HomeCompartmentController.h"
#include "board/MagTubeController.h"
#include "game/GameManager.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiInput.h"

namespace magbeads {

namespace {

// How fast the player's finger carries the tube, world units per second.
constexpr float kGatherSpeed = 9.0f;
constexpr float kCarrySpeed = 14.0f;
// Frames to hold still over a compartment before letting go, and to wait after.
constexpr int kDwellFrames = 12;
constexpr int kSettleFrames = 30;
// The most frames spent gathering one load.
constexpr int kMaxGatherFrames = 360;

engine::Vec3 Flat(engine::Vec3 v) {
    return {v.x, 0, v.z};
}

// Where an interface element is on the screen, in pixels.
engine::Vec2 ScreenCenterOf(const engine::Scene& scene, const engine::Object& o) {
    auto* rt = o.GetComponent<engine::RectTransform>();
    if (rt == nullptr)
        return {};
    engine::Vec2 c = rt->WorldRect().Center();
    for (const engine::Object* p = &o; p != nullptr; p = p->Parent()) {
        if (auto* canvas = p->GetComponent<engine::Canvas>()) {
            float s = canvas->ScaleFactor(engine::ScreenOf(scene));
            return {c.x * s, c.y * s};
        }
    }
    return c;
}

}  // namespace

engine::Vec2 AutoPlayer::ScreenSize() const {
    return engine::ScreenOf(scene_);
}

engine::Vec2 AutoPlayer::PressPoint() const {
    engine::Vec2 s = ScreenSize();
    // Lower half, clear of the interface: try a few spots from the middle outwards.
    const engine::Vec2 candidates[] = {
        {0.5f, 0.33f}, {0.5f, 0.4f}, {0.3f, 0.36f}, {0.7f, 0.36f}, {0.5f, 0.45f}};
    for (auto c : candidates) {
        engine::Vec2 p{s.x * c.x, s.y * c.y};
        if (!engine::UiInput::IsOverInterface(scene_, p))
            return p;
    }
    return {s.x * 0.5f, s.y * 0.33f};
}

void AutoPlayer::Press(engine::Vec2 at) {
    pointer_ = at;
    scene_.input.FeedPointerPosition(at);
    scene_.input.FeedPointerButton(true);
    held_ = true;
}

void AutoPlayer::Release() {
    scene_.input.FeedPointerButton(false);
    held_ = false;
}

void AutoPlayer::Tap(engine::Vec2 at) {
    Press(at);
    waitFrames_ = 1;  // released on the next frame
}

void AutoPlayer::Act(const GameManager& gm) {
    if (gm.levelLoadCount != seenLevel_) {
        seenLevel_ = gm.levelLoadCount;
        if (held_)
            Release();
        phase_ = Phase::Idle;
        waitFrames_ = 0;
        kindColor_ = kindSkin_ = -1;
        skinVisit_ = SkinVisit::NotYet;
    }
    if (waitFrames_ > 0) {
        if (--waitFrames_ == 0 && phase_ != Phase::Gathering && phase_ != Phase::Carrying) {
            Release();
        }
        return;
    }
    if (gm.levelComplete) {
        if (held_)
            Release();
        AnswerLevelEnd();
        return;
    }
    if (!gm.gameInProgress)
        return;
    if (!gm.userTapped) {
        if (visitSkins_ && !held_ && VisitSkinScreen(gm)) return;
        // "Tap to Start": a press in the lower half, held until the game answers.
        if (!held_)
            Press(PressPoint());
        return;
    }
    Play(gm);
}

bool AutoPlayer::IsOfKind(const BallController& b) const {
    return skinKind_ ? static_cast<int>(b.skinObject) == kindSkin_
                     : static_cast<int>(b.ballColor) == kindColor_;
}

bool AutoPlayer::IsFree(const BallController& b, const MagTubeController& tube) const {
    if (b.isHome || b.ballIsReturningToBoard)
        return false;
    const engine::Object* parent = b.GetObject().Parent();
    return parent != &tube.GetObject();
}

int AutoPlayer::HeldCount(const GameManager& gm, const MagTubeController& tube) const {
    int n = 0;
    for (const auto& h : gm.balls) {
        const BallController* b = h.Get();
        if (b != nullptr && IsOfKind(*b) && b->GetObject().Parent() == &tube.GetObject())
            ++n;
    }
    return n;
}

const BallController* AutoPlayer::NearestFree(const GameManager& gm,
                                              const MagTubeController& tube) const {
    engine::Vec3 at = Flat(tube.GetTransform().Position());
    const BallController* best = nullptr;
    float bestD = std::numeric_limits<float>::max();
    for (const auto& h : gm.balls) {
        const BallController* b = h.Get();
        if (b == nullptr || !IsOfKind(*b) || !IsFree(*b, tube))
            continue;
        float d = (Flat(b->GetTransform().Position()) - at).SqrLength();
        if (d < bestD) {
            bestD = d;
            best = b;
        }
    }
    return best;
}

const HomeCompartmentController* AutoPlayer::HomeOfKind(const GameManager& gm) const {
    const BoardController* board = gm.board.Get();
    if (board == nullptr)
        return nullptr;
    for (const auto& h : board->homeCompartments) {
        const HomeCompartmentController* c = h.Get();
        if (c == nullptr || !c->GetObject().ActiveInHierarchy())
            continue;
        bool match = skinKind_ ? static_cast<int>(c->skinObject) == kindSkin_
                               : static_cast<int>(c->ballColor) == kindColor_;
        if (match)
            return c;
    }
    return nullptr;
}

bool AutoPlayer::ChooseKind(const GameManager& gm) {
    // The kind with the most beads still out, keeping the current one while it has any.
    skinKind_ = gm.skinMode == SkinMode::Skin;
    int bestCount = 0, bestColor = -1, bestSkin = -1;
    auto countOf = [&](int color, int skin) {
        int n = 0;
        for (const auto& h : gm.balls) {
            const BallController* b = h.Get();
            if (b == nullptr || b->isHome)
                continue;
            bool match = skinKind_ ? static_cast<int>(b->skinObject) == skin
                                   : static_cast<int>(b->ballColor) == color;
            if (match)
                ++n;
        }
        return n;
    };
    if ((kindColor_ >= 0 || kindSkin_ >= 0) && countOf(kindColor_, kindSkin_) > 0)
        return true;
    for (const auto& h : gm.balls) {
        const BallController* b = h.Get();
        if (b == nullptr || b->isHome)
            continue;
        int n = countOf(static_cast<int>(b->ballColor), static_cast<int>(b->skinObject));
        if (n > bestCount) {
            bestCount = n;
            bestColor = static_cast<int>(b->ballColor);
            bestSkin = static_cast<int>(b->skinObject);
        }
    }
    kindColor_ = bestColor;
    kindSkin_ = bestSkin;
    return bestCount > 0;
}

bool AutoPlayer::TapButtonForKind(const GameManager& gm) {
    const MagTubeController* tube = gm.magTube.Get();
    if (tube == nullptr)
        return false;
    bool tubeMatches = skinKind_ ? static_cast<int>(tube->skinObject) == kindSkin_
                                 : static_cast<int>(tube->ballColor) == kindColor_;
    if (tubeMatches)
        return false;
    // Button j serves entry j of the level's list; find the entry of our kind.
    int index = -1;
    if (skinKind_) {
        // A skin button shows its object's icon: match it through the pack's objects.
        for (size_t j = 0; j < gm.finalSkinIdsInLevel.size(); ++j) {
            int pack = gm.currentSkinPackIndex;
            if (pack < 0 || pack >= static_cast<int>(gm.skinPacks.size()))
                break;
            const auto& objs = gm.skinPacks[pack].skinsInPack;
            int id = gm.finalSkinIdsInLevel[j];
            if (id >= 0 && id < static_cast<int>(objs.size()) &&
                static_cast<int>(objs[id]) == kindSkin_) {
                index = static_cast<int>(j);
            }
        }
    } else {
        for (size_t j = 0; j < gm.finalColorsInLevel.size(); ++j) {
            if (static_cast<int>(gm.finalColorsInLevel[j]) == kindColor_)
                index = static_cast<int>(j);
        }
    }
    int config = gm.currentUiButtonConfigID;
    if (index < 0 || config < 0 || config >= static_cast<int>(gm.uiButtonConfigs.size())) {
        return false;
    }
    const auto& buttons = gm.uiButtonConfigs[config].buttons;
    if (index >= static_cast<int>(buttons.size()))
        return false;
    const engine::Image* img = buttons[index].Get();
    if (img == nullptr || !img->GetObject().ActiveInHierarchy())
        return false;
    Tap(ScreenCenterOf(scene_, img->GetObject()));
    phase_ = Phase::Tapping;
    return true;
}

void AutoPlayer::Steer(const MagTubeController& tube, engine::Vec3 target, float speed) {
    // The tube follows the finger's travel: pixels x gain x frame time x ratio = world units.
    float dt = scene_.time.deltaTime > 0 ? scene_.time.deltaTime : 1.0f / 60.0f;
    float gainX = tube.movementMultiplier * dt * tube.widthRatio;
    float gainZ = tube.movementMultiplier * dt * tube.heightRatio;
    engine::Vec3 d = Flat(target) - Flat(tube.GetTransform().Position());
    float len = d.Length();
    float step = speed * dt;
    if (len > step)
        d = d * (step / len);
    engine::Vec2 s = ScreenSize();
    pointer_.x = std::clamp(pointer_.x + d.x / gainX, 1.0f, s.x - 1);
    pointer_.y = std::clamp(pointer_.y + d.z / gainZ, 1.0f, s.y - 1);
    scene_.input.FeedPointerPosition(pointer_);
}

void AutoPlayer::Play(const GameManager& gm) {
    const MagTubeController* tube = gm.magTube.Get();
    if (tube == nullptr)
        return;
    ++phaseFrames_;
    switch (phase_) {
        case Phase::Idle:
        case Phase::Tapping:
        case Phase::Settling:
            if (phase_ == Phase::Settling && phaseFrames_ < kSettleFrames)
                return;
            if (held_)
                Release();
            if (!ChooseKind(gm))
                return;
            if (TapButtonForKind(gm))
                return;
            Press(PressPoint());
            phase_ = Phase::Gathering;
            phaseFrames_ = 0;
            return;
        case Phase::Gathering: {
            const BallController* next = NearestFree(gm, *tube);
            int held = HeldCount(gm, *tube);
            bool nearEdge = pointer_.y < 40 || pointer_.y > ScreenSize().y - 40 ||
                            pointer_.x < 40 || pointer_.x > ScreenSize().x - 40;
            if (next == nullptr || phaseFrames_ > kMaxGatherFrames || nearEdge) {
                phase_ = held > 0 ? Phase::Carrying : Phase::Settling;
                phaseFrames_ = 0;
                return;
            }
            Steer(*tube, next->GetTransform().Position(), kGatherSpeed);
            return;
        }
        case Phase::Carrying: {
            const HomeCompartmentController* home = HomeOfKind(gm);
            if (home == nullptr) {
                phase_ = Phase::Settling;
                phaseFrames_ = 0;
                return;
            }
            engine::Vec3 target = home->GetTransform().Position();
            Steer(*tube, target, kCarrySpeed);
            float dist = (Flat(target) - Flat(tube->GetTransform().Position())).Length();
            if (dist < 0.15f) {
                if (++waitDwell_ >= kDwellFrames) {
                    Release();
                    waitDwell_ = 0;
                    phase_ = Phase::Settling;
                    phaseFrames_ = 0;
                }
            }
            return;
        }
    }
}

void AutoPlayer::AnswerLevelEnd() {
    // A person reads the buttons on screen; the player reads what each one does. Declining
    // refuses the gift, and takes the bonus level when its offer is the only way on.
    static const char* const kDecline[] = {"GoToNextLevel", "NoThanks",    "Decline",
                                           "Skip",          "Close",       "Continue",
                                           "Next",          "LoseTheGift", "PlayBonusLevel"};
    static const char* const kAccept[] = {"Watch",         "10x",      "Bonus", "Gift",
                                          "GoToNextLevel", "Continue", "Next"};
    std::vector<engine::Button*> buttons;
    scene_.Root().GetComponentsInChildren(buttons);
    const std::span<const char* const> wanted = offers_ == OfferChoice::Accept
                                                    ? std::span<const char* const>(kAccept)
                                                    : std::span<const char* const>(kDecline);
    for (const char* word : wanted) {
        for (engine::Button* b : buttons) {
            if (!b->interactable || !b->IsActiveAndEnabled())
                continue;
            bool match = std::any_of(b->onClick.begin(), b->onClick.end(), [&](const auto& c) {
                return c.method.find(word) != std::string::npos;
            });
            if (!match)
                continue;
            engine::Vec2 at = ScreenCenterOf(scene_, b->GetObject());
            const engine::Vec2 screen = ScreenSize();
            if (at.x < 0 || at.y < 0 || at.x > screen.x || at.y > screen.y)
                continue;  // parked off the screen
            if (engine::UiInput::HitTest(scene_, at) != b)
                continue;  // covered or moving in
            Tap(at);
            waitFrames_ = 1;
            phase_ = Phase::Idle;
            return;
        }
    }
}

}  // namespace magbeads
