/*
 * Turns a key press into a call of the stage's own undo or redo button handlers, so the history
 * logic stays in one place.
 */
#include "app/HistoryKeys.hpp"

#include "app/GameHost.hpp"
#include "app/Targets.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/InputField.hpp"
#include "stage/ActiveItems.hpp"

namespace app {

HistoryKey historyKeyFor(char key, bool ctrl, bool shift) {
    if (!ctrl) return HistoryKey::None;
    if (key == 'z') return shift ? HistoryKey::Redo : HistoryKey::Undo;
    // Shift changes the direction for z only: Ctrl+Shift+Y falls through to None.
    if (key == 'y' && !shift) return HistoryKey::Redo;
    return HistoryKey::None;
}

bool typingIntoField(GameHost& host) {
    platform::SceneObject* selected = host.input().currentSelected();
    auto* field = selected ? selected->get<platform::InputField>() : nullptr;
    // Being selected is not enough; the field must also be in editing for it to keep the keys.
    return field && field->isEditing();
}

bool pressHistoryKey(GameHost& host, HistoryKey key) {
    if (key == HistoryKey::None || typingIntoField(host)) return false;
    game::ActiveItems* registry = stageRegistry(host);
    if (!registry) return false;
    platform::SceneObject* target = key == HistoryKey::Undo ? registry->ButtonUndo : registry->ButtonRedo;
    auto* button = target ? target->get<platform::Button>() : nullptr;
    // The handlers are called directly and not through a tap, so whether the button is enabled and
    // showing is checked here first.
    if (!button || !button->isInteractable() || !target->activeInHierarchy()) return false;
    button->onClick.invoke();
    return true;
}

}  // namespace app
