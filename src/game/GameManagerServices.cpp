/*
 * Gives the rest of GameManager one place to reach the scene's services, saved values, delayed
 * calls and UI elements. Each service may be absent: reads then give the key's default, writes are
 * dropped and delayed calls do not run. Callbacks hold a handle to the manager instead of a bare
 * pointer, so they do nothing once it is gone.
 */
#include <iostream>

#include "game/GameManager.h"
#include "platform/core/Scene.h"
#include "platform/sdk/Haptics.h"
#include "platform/store/Store.h"
#include "platform/tween/TweenManager.h"

namespace magbeads {

// Looks the manager up by object name, so the object holding it must be called kClassName;
// otherwise the result is null.
GameManager* GameManager::Of(const engine::Scene& scene) {
    const engine::Object* holder = scene.Find(kClassName);
    return holder ? holder->GetComponent<GameManager>() : nullptr;
}

// Returns null when the scene has no tween manager, and callers test for that before they animate.
engine::TweenManager* GameManager::Tweens() const {
    return GetScene().GetService<engine::TweenManager>();
}

engine::Store* GameManager::GetStore() const {
    return GetScene().GetService<engine::Store>();
}

engine::Publisher* GameManager::GetPublisher() const {
    return GetScene().GetService<engine::Publisher>();
}

engine::AdMediation* GameManager::GetAdMediation() const {
    return GetScene().GetService<engine::AdMediation>();
}

engine::Haptics* GameManager::GetHaptics() const {
    return GetScene().GetService<engine::Haptics>();
}

std::int32_t GameManager::ReadSaved(const SavedKey& key) const {
    const engine::Store* store = GetStore();
    // The namespace has to be spelled out: inside the class, the plain name would find this member
    // and hide the free function.
    return store ? magbeads::ReadSaved(*store, key) : key.defaultValue;
}

void GameManager::WriteSaved(const SavedKey& key, std::int32_t value) {
    if (engine::Store* store = GetStore())
        magbeads::WriteSaved(*store, key, value);
}

// The caller supplies the upper limit, as LoadLevel does to keep level numbers and prices within
// an int. Without a store the default is returned and the limit is not applied.
std::int32_t GameManager::ReadSavedCount(const SavedKey& key, std::int32_t maximum) {
    engine::Store* store = GetStore();
    return store ? magbeads::ReadSavedCount(*store, key, std::cerr, maximum) : key.defaultValue;
}

std::int32_t GameManager::ReadSavedIndex(const SavedKey& key, int count, const char* what) {
    engine::Store* store = GetStore();
    return store ? magbeads::ReadSavedIndex(*store, key, count, what, std::cerr) : key.defaultValue;
}

std::int32_t GameManager::ReadSavedChoice(const SavedKey& key, int count, const char* what) {
    engine::Store* store = GetStore();
    return store ? magbeads::ReadSavedChoice(*store, key, count, what, std::cerr)
                 : key.defaultValue;
}

// The call is not tied to a level: it still runs if another level was loaded during the delay, so
// an operation that depends on the level must check that itself.
void GameManager::DelayedCall(float seconds, void (GameManager::*operation)()) {
    engine::TweenManager* tweens = Tweens();
    if (tweens == nullptr)
        return;
    engine::Handle<GameManager> self(this);
    tweens->DelayedCall(seconds, [self, operation] {
        if (GameManager* gm = self.Get())
            (gm->*operation)();
    });
}

engine::CompletionCallback GameManager::Callback(std::string name,
                                                 void (GameManager::*operation)()) {
    engine::Handle<GameManager> self(this);
    // The operation runs only if the manager still exists when the callback is invoked.
    return {std::move(name), [self, operation] {
                if (GameManager* gm = self.Get())
                    (gm->*operation)();
            }};
}

// Switches the whole object the component sits on, not just the component, and ignores a null
// element so that optional UI parts may be left unset.
void GameManager::SetShown(const engine::Component* element, bool shown) {
    if (element != nullptr)
        element->GetObject().SetActive(shown);
}

void GameManager::SetText(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get())
        t->text = value;
}

}  // namespace magbeads
