#pragma once
// The keyboard's undo and redo: Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo, as the undo and redo
// buttons would (nothing while a button does not accept taps, nor while a text field is being
// edited, where the keys belong to the text).
#include <string_view>

namespace app {

class GameHost;

enum class UndoShortcut { None, Undo, Redo };

// `key` is the letter pressed, in lower case.
UndoShortcut undoShortcutFor(char key, bool ctrl, bool shift);

// A text field is being edited: the keys are its own.
bool typingIntoField(GameHost& host);

// Presses the undo or redo button of the stage shown; false when the key did nothing.
bool pressUndoShortcut(GameHost& host, UndoShortcut key);

}  // namespace app
