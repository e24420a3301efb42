/*
 * Turns a language number into label texts and keeps the choice in the preferences. In both
 * classes choose() sets the number, SelectLanguage() writes the labels through writeSlots(),
 * textOf() and writeLabel(), and store() saves the number last. At start the number is read back
 * and the same writing step runs without storing anything. Buttons or events can reach choose() by
 * operation name through invoke().
 */
#include "languages/Language.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/system/Prefs.hpp"
#include "platform/ui/Label.hpp"

namespace game {

namespace {

// Rows must stay in number order, because languageInfo() finds number n at index n - 1.
const LanguageInfo kLanguages[kLanguageCount] = {
    {1, "English", "English", "Language", "en", "en"},
    {2, "日本語", "日本語", "言語を選択する", "ja", "ja"},
    {3, "한국어", "Korean", "언어선택", "ko", "ko"},
    {4, "简体中文", "简体中文", "语言", "zh-Hans", "zh-hans"},
    {5, "繁體中文", "繁體中文", "語言", "zh-Hant", "zh-hant"},
};

// Null when there is no engine or it has no preference store; callers then go on without saved
// settings.
platform::Prefs* prefsOf(const platform::Behaviour& b) {
    return b.engine() ? b.engine()->service<platform::Prefs>() : nullptr;
}

void store(const platform::Behaviour& b, int number) {
    if (auto* prefs = prefsOf(b)) {
        prefs->setInt(kLanguageKey, number);
        prefs->save();
    }
}

// A slot with no text in this language keeps what its label shows. An empty text still counts as
// found and blanks the label.
void writeSlots(const std::vector<std::pair<std::string, platform::SceneObject*>>& slots,
                const TextTable* table, const LanguageInfo& language) {
    for (const auto& [slot, label] : slots)
        if (const std::string* text = textOf(table, slot, language)) writeLabel(label, *text, language);
}

// The order of kNames sets the number: "L3Korean" is at index 2, so 3 is passed on. The untyped
// `self` lets two unrelated classes share this lookup; each caller's lambda must cast it back to
// the type it passed in.
platform::InvokeResult chooseByName(std::string_view operation, void (*call)(void*, int), void* self) {
    static constexpr std::string_view kNames[kLanguageCount] = {
        "L1English", "L2Japanese", "L3Korean", "L4SimplifiedChinese", "L5TraditionalChinese"};
    for (int i = 0; i < kLanguageCount; ++i)
        if (operation == kNames[i]) {
            call(self, i + 1);
            return platform::InvokeResult::Done;
        }
    return platform::InvokeResult::UnknownOperation;
}

}  // namespace

const LanguageInfo& languageInfo(int number) {
    return number >= 1 && number <= kLanguageCount ? kLanguages[number - 1] : kLanguages[0];
}

// The result points into the table, so it holds only while the table lives and that entry stays;
// nothing is copied.
const std::string* textOf(const TextTable* table, const std::string& slot, const LanguageInfo& language) {
    if (!table) return nullptr;
    const auto row = table->find(slot);
    if (row == table->end()) return nullptr;
    const auto text = row->second.find(language.column);
    return text == row->second.end() ? nullptr : &text->second;
}

bool writeLabel(platform::SceneObject* o, const std::string& text, const LanguageInfo& language) {
    auto* label = o ? o->get<platform::Label>() : nullptr;
    if (!label) return false;
    label->setText(text);
    label->setLanguage(language.pango);
    return true;
}

void Language::start() {
    if (auto* prefs = prefsOf(*this)) languageNumber = prefs->getInt(kLanguageKey, 0);
    SelectLanguage();
}

void Language::SelectLanguage() {
    const LanguageInfo& language = languageInfo(languageNumber);
    writeSlots(slots, table.get(), language);
    // Sends the number of the language shown, not the stored one: with 0 stored, listeners get 1.
    languageSelected.invoke(language.number);
    platform::Log::info(language.logName);
}

void Language::choose(int number) {
    languageNumber = number;
    SelectLanguage();
    store(*this, number);
}

void Language::references(platform::RefVisitor& v) {
    for (auto& [slot, label] : slots) v.ref(slot, label);
    languageSelected.references(v, "languageSelected");
    v.value("languageNumber", languageNumber);
}

platform::InvokeResult Language::invoke(std::string_view operation, std::string_view) {
    return chooseByName(
        operation, [](void* self, int n) { static_cast<Language*>(self)->choose(n); }, this);
}

void LanguageStartScreen::start() {
    auto* prefs = prefsOf(*this);
    if (prefs) languageNumber = prefs->getInt(kLanguageKey, 0);
    // Its labels show the stored language from the first frame, not the scene's English.
    SelectLanguage();
    // Only the key's presence is tested. It is set as the chooser opens, not when a language is
    // picked, so closing the chooser without a choice does not bring it back at the next start.
    if (!prefs || prefs->hasKey(kPickedLanguageKey)) return;
    prefs->setInt(kPickedLanguageKey, 1);
    if (LanguageSelectPopup) LanguageSelectPopup->setActive(true);
    prefs->save();
}

// The language's name and title come from kLanguages, so they are written even when there is no
// text table; only the slots need one.
void LanguageStartScreen::SelectLanguage() {
    const LanguageInfo& language = languageInfo(languageNumber);
    writeLabel(LanguageText, language.name, language);
    writeLabel(LanguageTitle, language.word, language);
    writeSlots(slots, table.get(), language);
    platform::Log::info(language.logName);
}

void LanguageStartScreen::choose(int number) {
    languageNumber = number;
    SelectLanguage();
    store(*this, number);
}

void LanguageStartScreen::references(platform::RefVisitor& v) {
    v.ref("LanguageText", LanguageText);
    v.ref("LanguageTitle", LanguageTitle);
    v.ref("LanguageSelectPopup", LanguageSelectPopup);
    for (auto& [slot, label] : slots) v.ref(slot, label);
    v.value("languageNumber", languageNumber);
}

platform::InvokeResult LanguageStartScreen::invoke(std::string_view operation, std::string_view) {
    return chooseByName(
        operation, [](void* self, int n) { static_cast<LanguageStartScreen*>(self)->choose(n); }, this);
}

}  // namespace game
