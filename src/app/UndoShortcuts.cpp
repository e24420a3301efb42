/*
 * Turns Ctrl key chords into an undo or redo step by firing the click of the stage's own button,
 * so the keyboard goes through the same handlers as a tap and obeys the same limits.
 */
#include "app/UndoShortcuts.hpp"

#include "app/GameHost.hpp"
#include "app/ScriptTargets.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/InputField.hpp"
#include "stage/ActiveItems.hpp"

namespace app {

UndoShortcut undoShortcutFor(char key, bool ctrl, bool shift) {
    if (!ctrl) return UndoShortcut::None;
    // Shift picks the direction for z alone; Ctrl+Shift+Y falls through to None.
    if (key == 'z') return shift ? UndoShortcut::Redo : UndoShortcut::Undo;
    if (key == 'y' && !shift) return UndoShortcut::Redo;
    return UndoShortcut::None;
}

bool typingIntoField(GameHost& host) {
    platform::SceneObject* selected = host.input().currentSelected();
    auto* field = selected ? selected->get<platform::InputField>() : nullptr;
    return field && field->isEditing();
}

bool pressUndoShortcut(GameHost& host, UndoShortcut key) {
    if (key == UndoShortcut::None || typingIntoField(host)) return false;
    game::ActiveItems* registry = stageRegistry(host);
    if (!registry) return false;
    platform::SceneObject* target = key == UndoShortcut::Undo ? registry->ButtonUndo : registry->ButtonRedo;
    auto* button = target ? target->get<platform::Button>() : nullptr;
    // A click fired from code skips the input path, so the button's state and visibility are
    // checked here first; onClick itself is invoked unconditionally.
    if (!button || !button->isInteractable() || !target->activeInHierarchy()) return false;
    button->onClick.invoke();
    return true;
}

}  // namespace app
