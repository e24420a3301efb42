#pragma once
// InputField: a single line of text the player types into.
//
//   auto* field = box->add<platform::InputField>();
//   field->textComponent = textObject;          // a Label that shows the text and the caret
//   field->placeholder = hintObject;            // active only while the text is empty
//   field->setCharacterLimit(12);               // characters (code points); 0 for no limit
//   field->onEndEdit.addListener([](const std::string& name) { save(name); });
//
// Editing starts when the field becomes the current selection (a press on it), or on a new press
// while it is selected but no longer editing. While editing it takes the Input system's text input
// and keys: Backspace, Delete, Left, Right move and erase around the caret; Return ends the edit;
// Escape puts back the text from before the edit and ends it. Ending an edit, by a key or by losing
// the selection, calls onEndEdit with the text once. onValueChanged hears every change of the text.
// A field that is disabled or deactivated stops editing without onEndEdit. The caret blinks with
// engine time (half a second on, half off) and shows at once after every keystroke.
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Event.hpp"
#include "platform/ui/Selectable.hpp"

namespace platform {

class Label;

class InputField : public BehaviourOf<InputField, Selectable> {
   public:
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    SceneObject* textComponent = nullptr;
    SceneObject* placeholder = nullptr;
    // What a typed, pasted or committed piece of text adds, given the text and the caret (a byte)
    // now; unset, control characters are dropped and the character limit kept. Texts set from code
    // (setText) do not pass through it.
    std::function<std::string(std::string_view text, std::size_t caret, std::string_view added)> inputFilter;

    const std::string& text() const { return text_; }
    void setText(std::string text) { set(std::move(text), true); }
    void setTextWithoutNotify(std::string text) { set(std::move(text), false); }
    int characterLimit() const { return limit_; }
    void setCharacterLimit(int limit);
    bool isEditing() const { return editing_; }
    std::size_t caretByte() const { return caret_; }

    void beginEdit();
    // Calls onEndEdit when an edit was going on. A composition still open goes into the text first,
    // as far as the filter and the limit let it: however the player leaves the field (a tap on Save,
    // on another field, anywhere), what they were composing is what they meant to type.
    void endEdit();
    void insertText(std::string_view utf8);
    // Text an input method is composing: shown at the caret, not yet part of the text; the commit
    // comes as insertText(), which ends the composition.
    void setComposition(std::string_view utf8);
    const std::string& composition() const { return composition_; }
    // The text when the current (or last) edit began.
    const std::string& textAtEditStart() const { return before_; }
    void handleKey(std::string_view name);

    void onPointerDown(const PointerEvent& e) override;
    void onSelect() override;
    void onDeselect() override;
    void update() override;
    double updateDueIn() const override;
    void onEnable() override;
    void onDisable() override;
    void references(RefVisitor& v) override;
    InvokeResult invoke(std::string_view operation, std::string_view argument) override;

   private:
    void set(std::string text, bool notify);
    void edited();
    void show();
    void showCaret(bool visible);
    Label* label() const;

    std::string text_;
    std::string before_;  // the text when the edit began, for Escape
    std::string composition_;
    std::size_t caret_ = 0;
    int limit_ = 0;
    bool editing_ = false;
    double blinkFrom_ = 0;
};

// UTF-8 helpers for text editing: code points in `s`, the byte where code point `n` starts, and
// the code point boundaries before and after byte `at`.
std::size_t utf8Length(std::string_view s);
std::size_t utf8Offset(std::string_view s, std::size_t n);
std::size_t utf8Previous(std::string_view s, std::size_t at);
std::size_t utf8Next(std::string_view s, std::size_t at);

}  // namespace platform
