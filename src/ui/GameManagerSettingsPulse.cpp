// Starting and stopping the pulse of a button that carries a ButtonPulseController.

#include "game/GameManager.h"
#include "ui/ButtonPulseController.h"

namespace magbeads {

namespace {
ButtonPulseController* PulseOf(const engine::Component* element) {
    return element ? element->GetObject().GetComponent<ButtonPulseController>() : nullptr;
}
}  // namespace

void GameManager::RestartPulseOf(const engine::Component* element) {
    if (ButtonPulseController* pulse = PulseOf(element))
        pulse->InitPulse();
}

void GameManager::StopPulseOf(const engine::Component* element) {
    if (ButtonPulseController* pulse = PulseOf(element))
        pulse->StopPulse();
}

}  // namespace magbeads
