/*
 * Runs one home bin through a level: `InitHomeCompartment` sets its kind and look, trigger events
 * keep the count of matching beads, and `Reset` clears that count. The trigger handlers and
 * `removeFromHome` go through `SetBallsHomeCount`, which rewrites the label, celebrates a bin that
 * has just filled and then reports to the game. A bead's `isHome` flag changes together with the
 * count, so that a bead is added once and taken off once. The kind's total is read from the game's
 * bead lists through a cached index.
 */
#include "board/HomeCompartmentController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/BallController.h"
#include "board/ColourSymbol.h"
#include "game/GameManager.h"
#include "platform/components/Tweens.h"
#include "platform/core/ColorContrast.h"
#include "platform/core/Scene.h"
#include "platform/sdk/Haptics.h"

namespace magbeads {

namespace {
// The pop of a full compartment's label: how much it grows at the first swing (a share of its
// size), seconds, swings and elasticity.
constexpr float kFullPopGrowth = 0.7f;
constexpr float kFullPopDuration = 0.5f;
constexpr int kFullPopSwings = 6;
constexpr float kFullPopElasticity = 0.5f;

// The share of a kind that is home, in whole percent with halves to the even neighbour.
int RoundedPercent(int count, int total) {
    if (total <= 0)
        return 0;
    float percent = static_cast<float>(count) / static_cast<float>(total) * 100.0f;
    // 3 of 8 gives 37.5 and rounds to 38, while 1 of 8 gives 12.5 and rounds to 12, in the default
    // rounding mode.
    return static_cast<int>(std::nearbyint(percent));
}

template <class List, class Kind, class KindOf>
int FindList(const std::vector<List>& lists, int cached, Kind kind, KindOf kindOf) {
    // The cached index is used only if it is still in range and its list still has the wanted
    // kind; otherwise the lists are scanned and the first match wins. With no match the result is
    // -1, which callers must test before indexing.
    const int n = static_cast<int>(lists.size());
    if (cached >= 0 && cached < n && kindOf(lists[cached]) == kind)
        return cached;
    for (int i = 0; i < n; ++i) {
        if (kindOf(lists[i]) == kind)
            return i;
    }
    return -1;
}
}  // namespace

void HomeCompartmentController::Describe(engine::FieldList<HomeCompartmentController>& f) {
    f.Field("colorMeshes", &HomeCompartmentController::colorMeshes)
        .Field("ballColor", &HomeCompartmentController::ballColor)
        .Field("skinObject", &HomeCompartmentController::skinObject)
        .Field("TextCount", &HomeCompartmentController::TextCount)
        .Field("TextBadge", &HomeCompartmentController::TextBadge)
        .Field("dropPoints", &HomeCompartmentController::dropPoints)
        .Field("TextCountRotation", &HomeCompartmentController::TextCountRotation);
}

void HomeCompartmentController::InitHomeCompartment(GameManager& gm, SkinMode mode, BallColor color,
                                                    SkinObject kind, bool rotating) {
    gameManager = &gm;
    skinMode = mode;
    engine::Color labelColor = engine::Color::White();
    engine::Color badgeColor = engine::Color::White();
    if (mode == SkinMode::Skin) {
        skinObject = kind;
        const SkinObjectData* data = gm.GetSkinObjectData(kind);
        for (const auto& handle : colorMeshes) {
            engine::MeshRenderer* r = handle.Get();
            if (r == nullptr)
                continue;
            r->GetObject().SetActive(true);
            if (gm.BaseSkinsMesh)
                r->SetMaterial(gm.BaseSkinsMesh);
            if (data != nullptr)
                r->material.color = data->SpriteColor;
        }
        if (data != nullptr) {
            labelColor = data->UIColor;
            badgeColor = data->SpriteColor;
        }
    } else {
        ballColor = color;
        auto scheme = static_cast<size_t>(color);
        const BallColorScheme* s =
            scheme < gm.ballColorSchemes.size() ? &gm.ballColorSchemes[scheme] : nullptr;
        for (const auto& handle : colorMeshes) {
            engine::MeshRenderer* r = handle.Get();
            if (r == nullptr)
                continue;
            r->GetObject().SetActive(true);
            if (s != nullptr && s->BallColorMaterial)
                r->SetMaterial(s->BallColorMaterial);
        }
        if (s != nullptr) {
            labelColor = s->UIColor;
            badgeColor = s->SpriteColor;
        }
    }
    if (engine::SpriteRenderer* badge = TextBadge.Get()) {
        // On a badge in the kind's colour the label is black or white, whichever reads.
        badge->GetObject().SetActive(true);
        badge->color = {badgeColor.r, badgeColor.g, badgeColor.b, 1};
        // Replaces the kind's `UIColor`, which thus shows only on a compartment without a badge.
        labelColor = engine::ReadableTextOn(badge->color);
    }
    if (engine::WorldLabel* label = TextCount.Get()) {
        label->GetObject().SetActive(true);
        label->color = labelColor;
        label->text = "0%";
    }
    // Comes after the game, mode and colour are set, as it reads all three. `ballsHomeCount` and
    // the cached list indices are not touched here; `Reset` clears those.
    ShowColourMark();
    homeEnabled = true;
    isRotating = rotating;
    currentDropPointIndex = 0;
    dropPointStackCount = 0;
}

void HomeCompartmentController::ShowColourMark() {
    engine::WorldLabel* label = TextCount.Get();
    if (label == nullptr)
        return;
    const GameManager* gm = gameManager.Get();
    const bool shown = gm != nullptr && gm->ColourAssistOn() && skinMode == SkinMode::Standard;
    // Just over the count's badge, on the wall, so that it hides no bead and stays with its own
    // compartment however narrow.
    const ColourSymbolPlacement placement{
        .size = label->size * 1.25f, .lift = 0, .shift = {0, label->size * 1.3f}};
    // Placement follows the label: one of size 2 gets a symbol of size 2.5, shifted by 2.6. The
    // call is also made with `shown` false, to take a symbol away.
    ShowColourSymbol(label->GetObject(), gm ? gm->SchemeOf(ballColor) : nullptr, shown, placement);
}

// Clearing `homeEnabled` makes both trigger handlers return early, so beads moving in or out from
// now on no longer change the count here. The count itself is kept; `Reset` clears it.
void HomeCompartmentController::DisableHomeCompartment() {
    homeEnabled = false;
    for (const auto& handle : colorMeshes) {
        if (engine::MeshRenderer* r = handle.Get())
            r->GetObject().SetActive(false);
    }
    ShowCountText(false);
}

void HomeCompartmentController::Reset() {
    ballsHomeCount = 0;
    ballList = -1;
    skinObjectList = -1;
}

bool HomeCompartmentController::IsOfKind(const BallController& ball) const {
    return skinMode == SkinMode::Skin ? ball.skinObject == skinObject : ball.ballColor == ballColor;
}

void HomeCompartmentController::OnTriggerEnter(engine::Collider& other) {
    if (!homeEnabled)
        return;
    BallController* ball = BallController::FromCollider(other);
    if (ball == nullptr)
        return;
    // Every bead is told which compartment it is in, whatever its kind; only one of this kind that
    // is not yet home goes on to be counted.
    ball->EnterHomeCompartment(*this);
    if (!IsOfKind(*ball) || ball->isHome)
        return;
    ball->isHome = true;
    SetBallsHomeCount(ballsHomeCount + 1);
    TriggerHaptic();
    ball->HighlightBall();
}

void HomeCompartmentController::OnTriggerExit(engine::Collider& other) {
    if (!homeEnabled)
        return;
    BallController* ball = BallController::FromCollider(other);
    if (ball == nullptr)
        return;
    // A bead of a level already torn down leaves as it is destroyed; the count forgot it.
    if (ball->IsBeingDestroyed() && !IsListedInLevel(*ball))
        return;
    ball->LeaveHomeCompartment(*this);
    if (IsOfKind(*ball) && ball->isHome) {
        ball->isHome = false;
        SetBallsHomeCount(ballsHomeCount - 1);
    }
}

// Finds the total anew on each call and leaves the matching index in `skinObjectList` or
// `ballList` for `IsListedInLevel`. Gives 0 without a game or a list of the kind.
int HomeCompartmentController::KindTotal() {
    const GameManager* gm = gameManager.Get();
    if (gm == nullptr)
        return 0;
    if (skinMode == SkinMode::Skin) {
        skinObjectList = FindList(gm->skinObjectLists, skinObjectList, skinObject,
                                  [](const SkinObjectList& l) { return l.skinObject; });
        return skinObjectList < 0
                   ? 0
                   : static_cast<int>(gm->skinObjectLists[skinObjectList].balls.size());
    }
    ballList = FindList(gm->ballColorLists, ballList, ballColor,
                        [](const BallColorList& l) { return l.ballColor; });
    return ballList < 0 ? 0 : static_cast<int>(gm->ballColorLists[ballList].balls.size());
}

bool HomeCompartmentController::IsListedInLevel(BallController& ball) {
    const GameManager* gm = gameManager.Get();
    // The `KindTotal` call also refreshes the cached index used below, and a result above 0 means
    // that index is valid; without the call it could be -1 or stale.
    if (gm == nullptr || KindTotal() == 0)
        return false;
    const auto& balls = skinMode == SkinMode::Skin ? gm->skinObjectLists[skinObjectList].balls
                                                   : gm->ballColorLists[ballList].balls;
    engine::Handle<BallController> handle(&ball);
    return std::find(balls.begin(), balls.end(), handle) != balls.end();
}

void HomeCompartmentController::SetBallsHomeCount(int newCount) {
    const int total = KindTotal();
    // Worked out before the new count is stored, as it needs the old one: with a total of 5, going
    // from 4 to 5 celebrates, while setting 5 again does not. A kind with no beads never counts as
    // full.
    const bool fills = total > 0 && newCount == total && ballsHomeCount < total;
    ballsHomeCount = newCount;
    if (engine::WorldLabel* label = TextCount.Get()) {
        int percent = RoundedPercent(newCount, total);
        // 299 of 300 rounds to 100, but the label may say 100% only when the count equals the
        // total, so it shows 99%.
        if (percent == 100 && newCount != total)
            percent = 99;
        label->text = std::to_string(percent) + "%";
    }
    if (fills)
        CelebrateFull();
    if (GameManager* gm = gameManager.Get())
        gm->UpdateBallTotals();
}

void HomeCompartmentController::CelebrateFull() {
    if (GameManager* gm = gameManager.Get())
        gm->PlayAudioCompartmentFull();
    engine::WorldLabel* label = TextCount.Get();
    auto* tweens = GetScene().GetService<engine::TweenManager>();
    if (label == nullptr || tweens == nullptr)
        return;
    // Taken once, before the first punch has changed it. A new pop kills the running one and
    // starts again from this size; otherwise a pop cut off midway would pass its distorted size on
    // to the next.
    if (labelSize_ <= 0)
        labelSize_ = label->size;
    tweens->Kill(label);
    label->size = labelSize_;
    // The tween outlives this call, so it holds a handle rather than a pointer: once the label is
    // gone, the getter gives 0 and the setter does nothing.
    engine::Handle<engine::WorldLabel> handle(label);
    // The size rides on a punch of a pair; the second half stays 0.
    tweens->Punch<engine::Vec2>(
        engine::Tweens::Of(*label),
        [handle] {
            return engine::Vec2{handle.Get() ? handle.Get()->size : 0, 0};
        },
        [handle](engine::Vec2 v) {
            if (engine::WorldLabel* l = handle.Get())
                l->size = v.x;
        },
        {labelSize_ * kFullPopGrowth, 0}, kFullPopDuration, kFullPopSwings, kFullPopElasticity);
}

void HomeCompartmentController::TriggerHaptic() {
    const GameManager* gm = gameManager.Get();
    if (gm == nullptr || !gm->enableHaptic)
        return;
    if (engine::Haptics* haptics = gm->GetHaptics())
        haptics->Play(engine::HapticPreset::LightImpact);
}

void HomeCompartmentController::ShowCountText(bool visible) {
    if (engine::WorldLabel* label = TextCount.Get())
        label->GetObject().SetActive(visible);
    if (engine::SpriteRenderer* badge = TextBadge.Get())
        badge->GetObject().SetActive(visible);
}

// Lowers the count without testing anything, so `ball` must be one counted here. Clearing `isHome`
// keeps a later trigger exit from taking it off a second time.
void HomeCompartmentController::removeFromHome(BallController& ball) {
    ball.isHome = false;
    SetBallsHomeCount(ballsHomeCount - 1);
}

void HomeCompartmentController::Update() {
    if (!isRotating)
        return;
    if (engine::WorldLabel* label = TextCount.Get())
        label->GetObject().GetTransform().SetEulerAngles(TextCountRotation);
}

// With 3 points and a `stackHeight` of 0.5, calls 1 to 3 return the points as they stand, calls 4
// to 6 lie 0.5 higher and calls 7 to 9 lie 1 higher. `InitHomeCompartment` starts the sequence
// over. Without any points, the compartment's own position is returned and nothing advances.
engine::Vec3 HomeCompartmentController::getNextDropPointPosition(float stackHeight) {
    if (dropPoints.empty())
        return GetTransform().Position();
    if (currentDropPointIndex < 0 || currentDropPointIndex >= static_cast<int>(dropPoints.size()))
        currentDropPointIndex = 0;
    const engine::Object* point = dropPoints[currentDropPointIndex].Get();
    engine::Vec3 p = point ? point->GetTransform().Position() : GetTransform().Position();
    if (dropPointStackCount >= 1)
        p.y += static_cast<float>(dropPointStackCount) * stackHeight;
    if (++currentDropPointIndex >= static_cast<int>(dropPoints.size())) {
        currentDropPointIndex = 0;
        ++dropPointStackCount;
    }
    return p;
}

}  // namespace magbeads
