/*
 * Edits one line of UTF-8 text and shows it, with a blinking caret, through a Label. An edit
 * starts with a press or selection and ends with Return, Escape or deselection; typed text,
 * composition and keys are ignored outside it. Text still being composed by an input method stays
 * in composition_, drawn at the caret, and joins text_ only through insertText(). caret_ counts
 * bytes, not characters, so the utf8 helpers find the character edges for it.
 */
#include "platform/ui/InputField.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Engine.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/Label.hpp"

namespace platform {

namespace {

// Bytes after the first in a UTF-8 sequence have the form 10xxxxxx.
bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

double now(const Engine* engine) { return engine ? engine->time() : 0.0; }

// Drops control characters (a pasted line break would end up inside a one-line field).
std::string printable(std::string_view s) {
    // The cast keeps multi-byte characters, whose bytes would be negative in a signed char and be
    // dropped.
    std::string out;
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
    return out;
}

}  // namespace

// Counts code points, so a letter followed by a combining accent counts as two.
std::size_t utf8Length(std::string_view s) {
    std::size_t n = 0;
    for (char c : s) n += !continuation(static_cast<unsigned char>(c));
    return n;
}

// Byte offset of code point n, from 0: in "aéb", n = 2 gives 3. Past the end it gives the size, so
// cutting to a limit leaves shorter text alone.
std::size_t utf8Offset(std::string_view s, std::size_t n) {
    std::size_t i = 0;
    for (; i < s.size(); ++i)
        if (!continuation(static_cast<unsigned char>(s[i])) && n-- == 0) return i;
    return s.size();
}

// From offset 3 in "aé" this steps back over both bytes of the last character to 1.
std::size_t utf8Previous(std::string_view s, std::size_t at) {
    if (at == 0) return 0;
    do --at;
    while (at > 0 && continuation(static_cast<unsigned char>(s[at])));
    return at;
}

std::size_t utf8Next(std::string_view s, std::size_t at) {
    if (at >= s.size()) return s.size();
    do ++at;
    while (at < s.size() && continuation(static_cast<unsigned char>(s[at])));
    return at;
}

Label* InputField::label() const { return textComponent ? textComponent->get<Label>() : nullptr; }

// Cleans and cuts the text before comparing, so a call that changes nothing neither redraws nor
// notifies.
void InputField::set(std::string text, bool notify) {
    text = printable(text);
    if (limit_ > 0) text.resize(utf8Offset(text, std::size_t(limit_)));
    if (text == text_) return;
    text_ = std::move(text);
    // An offset past the end would make insert() and substr() throw.
    caret_ = std::min(caret_, text_.size());
    if (editing_) caret_ = text_.size();
    show();
    if (notify) onValueChanged.invoke(text_);
}

void InputField::setCharacterLimit(int limit) {
    // Zero or less means no limit. It is stored first because set() then cuts the present text by
    // it: limit 3 turns "hello" into "hel".
    limit_ = std::max(0, limit);
    set(text_, true);
}

void InputField::beginEdit() {
    // A press and a selection can both arrive here; the second must not overwrite before_, which
    // Escape restores.
    if (editing_ || !isInteractable()) return;
    editing_ = true;
    before_ = text_;
    caret_ = text_.size();
    edited();
}

void InputField::endEdit() {
    // Pending composition is committed while editing_ is still true, since insertText() does
    // nothing afterwards.
    if (!composition_.empty()) {
        if (editing_) {
            const std::string pending = composition_;  // insertText() ends the composition
            insertText(pending);
        } else {
            composition_.clear();
            show();
        }
    }
    if (!editing_) return;
    // Cleared before the event, so a listener that calls endEdit() returns at once instead of
    // firing it again.
    editing_ = false;
    showCaret(false);
    onEndEdit.invoke(text_);
}

void InputField::insertText(std::string_view utf8) {
    if (!editing_) return;
    const bool composing = !composition_.empty();
    composition_.clear();
    // A filter receives the raw input and replaces the control-character cleaning; the limit below
    // applies either way.
    std::string add = inputFilter ? inputFilter(text_, caret_, utf8) : printable(utf8);
    if (limit_ > 0) {
        const std::size_t used = utf8Length(text_);
        // With limit 5 and 3 characters used, at most 2 are kept. The comparison guards the
        // unsigned subtraction, which would wrap if the text were already over the limit.
        add.resize(used >= std::size_t(limit_) ? 0 : utf8Offset(add, std::size_t(limit_) - used));
    }
    if (add.empty()) {
        // The composition just cleared is still on the label, so redraw even though nothing is
        // inserted.
        if (composing) edited();
        return;
    }
    text_.insert(caret_, add);
    caret_ += add.size();
    edited();
    onValueChanged.invoke(text_);
}

void InputField::setComposition(std::string_view utf8) {
    if (!editing_) return;
    std::string shown = printable(utf8);
    // An unchanged composition does not restart the blink; an empty one removes what was shown.
    if (shown == composition_) return;
    composition_ = std::move(shown);
    edited();
}

void InputField::handleKey(std::string_view name) {
    if (!editing_) return;
    // While composing, the input method owns the keys.
    if (!composition_.empty()) return;
    if (name == "Return") return endEdit();
    // The restored text is announced by onValueChanged if it differs, and then by onEndEdit.
    if (name == "Escape") {
        set(before_, true);
        return endEdit();
    }
    // Compared at the end so that caret moves and unhandled keys do not fire onValueChanged.
    const std::string old = text_;
    if (name == "Backspace" && caret_ > 0) {
        const std::size_t from = utf8Previous(text_, caret_);
        text_.erase(from, caret_ - from);
        caret_ = from;
    } else if (name == "Delete" && caret_ < text_.size()) {
        text_.erase(caret_, utf8Next(text_, caret_) - caret_);
    } else if (name == "Left") {
        caret_ = utf8Previous(text_, caret_);
    } else if (name == "Right") {
        caret_ = utf8Next(text_, caret_);
    }
    edited();
    if (text_ != old) onValueChanged.invoke(text_);
}

// After every keystroke the caret shows at once and the blink starts over.
void InputField::edited() {
    blinkFrom_ = now(engine());
    // The text goes first, so that the caret offset refers to what the label already holds.
    show();
    showCaret(true);
}

void InputField::show() {
    // With "ab", caret 1 and composition "x", the label shows "axb" while text_ stays "ab".
    if (Label* l = label())
        l->setText(composition_.empty() ? text_
                                        : text_.substr(0, caret_) + composition_ + text_.substr(caret_));
    if (placeholder) placeholder->setActive(text_.empty() && composition_.empty());
}

void InputField::showCaret(bool visible) {
    // The caret stands after the composition, at byte 2 in that example; -1 is passed to hide it.
    if (Label* l = label()) l->setCaret(visible ? int(caret_ + composition_.size()) : -1);
}

void InputField::onPointerDown(const PointerEvent& e) {
    Selectable::onPointerDown(e);
    beginEdit();
}

void InputField::onSelect() { beginEdit(); }
void InputField::onDeselect() { endEdit(); }

// While editing, the caret blinks every half second.
double InputField::updateDueIn() const {
    if (!editing_) return Selectable::updateDueIn();
    // Time left to the next half-second edge: 0.7 s after the last edit, 0.3 s remain.
    return std::min(Selectable::updateDueIn(), 0.5 - std::fmod(now(engine()) - blinkFrom_, 0.5));
}

void InputField::update() {
    Selectable::update();
    // One blink cycle lasts a second, visible in its first half.
    if (editing_) showCaret(std::fmod(now(engine()) - blinkFrom_, 1.0) < 0.5);
}

void InputField::onEnable() {
    Selectable::onEnable();
    show();
}

void InputField::onDisable() {
    // Unlike endEdit(), this drops the composition and fires no onEndEdit; text already typed
    // stays.
    editing_ = false;
    composition_.clear();
    showCaret(false);
    Selectable::onDisable();
}

void InputField::references(RefVisitor& v) {
    Selectable::references(v);
    v.ref("textComponent", textComponent);
    v.ref("placeholder", placeholder);
    onValueChanged.references(v, "onValueChanged");
    onEndEdit.references(v, "onEndEdit");
}

InvokeResult InputField::invoke(std::string_view operation, std::string_view argument) {
    if (operation != "setText") return InvokeResult::UnknownOperation;
    setText(std::string(argument));
    return InvokeResult::Done;
}

}  // namespace platform
