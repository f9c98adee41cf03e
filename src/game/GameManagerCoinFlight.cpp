// The won coins' flight at the level end: coins leave the win text's coin for the heads-up
// counter, which counts up as each one lands.

#include <algorithm>
#include <string>

#include "game/GameManager.h"
#include "platform/components/Tweens.h"
#include "platform/core/Scene.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Canvas.h"

namespace magbeads {

namespace {
constexpr int kMostFlyingCoins = 8;
constexpr float kCoinFlightDuration = 0.55f;
// Gap between the starts of two coins. With all 8 coins the last one leaves at 0.45 + 7 * 0.08 =
// 1.01 s and lands at 1.56 s.
constexpr float kCoinFlightStagger = 0.08f;
// Coins set off once the win text has popped.
constexpr float kCoinFlightDelay = 0.45f;
constexpr float kFlyingCoinSize = 90;
constexpr engine::Vec3 kLandingPunch{0.35f, 0.35f, 0};
constexpr float kLandingPunchDuration = 0.2f;

// The coin icon beside a count text (a sibling named "Coin"), else the text itself.
engine::Object* CoinBeside(engine::Text& count) {
    const engine::Object* holder = count.GetObject().Parent();
    engine::Object* coin = holder ? holder->Find("Coin") : nullptr;
    return coin ? coin : &count.GetObject();
}

engine::Object* CanvasOf(engine::Object& o) {
    // Begins with the object itself, so a canvas is its own answer; otherwise the nearest ancestor
    // with a Canvas wins.
    for (engine::Object* p = &o; p != nullptr; p = p->Parent()) {
        if (p->GetComponent<engine::Canvas>() != nullptr)
            return p;
    }
    return nullptr;
}

engine::Vec2 CentreOf(const engine::Object& o) {
    const auto* rect = o.GetComponent<engine::RectTransform>();
    return rect ? rect->WorldRect().Center() : engine::Vec2{};
}
}  // namespace

void GameManager::FlyWonCoins(int from, int to) {
    engine::TweenManager* tweens = Tweens();
    engine::Text* counter = HudCoinCountText.Get();
    engine::Text* won = WinCoinCount.Get();
    engine::Object* canvas = counter ? CanvasOf(counter->GetObject()) : nullptr;
    // Raised before the early return below, so that even a call without a flight stops coins still
    // in the air from writing an old amount over the new one.
    const int flight = ++coinFlightCount;
    if (tweens == nullptr || won == nullptr || canvas == nullptr || to <= from) {
        SetText(HudCoinCountText, std::to_string(to));
        return;
    }
    SetText(HudCoinCountText, std::to_string(from));
    engine::Object* source = CoinBeside(*won);
    engine::Object* target = CoinBeside(*counter);
    const auto* sourceImage = source->GetComponent<engine::Image>();
    // One coin per unit won up to the cap, so winning 3 sends 3 coins and winning 200 sends 8.
    const int coins = std::clamp(to - from, 1, kMostFlyingCoins);
    // The landings run long after this method has returned, so they hold handles and test them, as
    // the manager, the coin or the icon may be gone by then.
    engine::Handle<GameManager> self(this);
    engine::Handle<engine::Object> landing(target);
    for (int k = 0; k < coins; ++k) {
        engine::Object* coin = GetScene().CreateObject("FlyingCoin", canvas);
        auto* rect = coin->AddComponent<engine::RectTransform>();
        // With both anchors at the canvas corner, anchoredPosition counts from that corner, for
        // the start and the end of the flight alike.
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->sizeDelta = {kFlyingCoinSize, kFlyingCoinSize};
        rect->anchoredPosition = CentreOf(*source);
        auto* image = coin->AddComponent<engine::Image>();
        image->raycastTarget = false;
        if (sourceImage != nullptr) {
            image->sprite = sourceImage->sprite;
            image->color = sourceImage->color;
        }
        // Multiplies before dividing, so the last coin lands exactly on the total. From 100 to 130
        // with 8 coins: 103, 107, 111, 115, 118, 122, 126, 130.
        const int shown = from + (to - from) * (k + 1) / coins;
        engine::Handle<engine::Object> handle(coin);
        engine::Tweens::AnchorPos(*tweens, *rect, CentreOf(*target), kCoinFlightDuration)
            .SetDelay(kCoinFlightDelay + kCoinFlightStagger * static_cast<float>(k))
            .SetEase(engine::Ease::InOutQuad)
            .OnComplete([self, handle, landing, flight, shown] {
                // Comes before the tests below, so coins of an outdated flight are removed too.
                if (engine::Object* c = handle.Get())
                    c->GetScene().Destroy(c);
                GameManager* gm = self.Get();
                // A later flight or a new level owns the counter now.
                if (gm == nullptr || flight != gm->coinFlightCount || gm->gameInProgress)
                    return;
                SetText(gm->HudCoinCountText, std::to_string(shown));
                gm->PlayAudioCounterTick();
                if (engine::Object* icon = landing.Get(); icon && gm->Tweens()) {
                    // Coins land 0.08 s apart but a punch lasts 0.2 s, so the last one is often
                    // still running. Without the kill and the reset, the next would start from a
                    // swollen scale.
                    gm->Tweens()->Kill(&icon->GetTransform());
                    icon->GetTransform().SetLocalScale({1, 1, 1});
                    engine::Tweens::PunchScale(*gm->Tweens(), icon->GetTransform(), kLandingPunch,
                                               kLandingPunchDuration);
                }
            });
    }
}

}  // namespace magbeads
