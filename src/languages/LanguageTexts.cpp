/*
 * Holds the language list and the steps both language behaviours share. A number becomes a
 * LanguageInfo, whose column picks the text and whose tag goes to the label with it. Operation
 * names turn back into numbers through chooseByName, and the preference store carries the number
 * between runs.
 */
#include "languages/LanguageTexts.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/system/Prefs.hpp"
#include "platform/ui/Label.hpp"

namespace game {

namespace {

// Each entry must stand at its number minus one, because languageInfo finds it by position: 4
// reads index 3.
const LanguageInfo kLanguages[kLanguageCount] = {
    {1, "English", "English", "Language", "en", "en"},
    {2, "日本語", "日本語", "言語を選択する", "ja", "ja"},
    {3, "한국어", "Korean", "언어선택", "ko", "ko"},
    {4, "简体中文", "简体中文", "语言", "zh-Hans", "zh-hans"},
    {5, "繁體中文", "繁體中文", "語言", "zh-Hant", "zh-hant"},
};

platform::Prefs* prefsOf(const platform::Behaviour& b) {
    return b.engine() ? b.engine()->service<platform::Prefs>() : nullptr;
}

}  // namespace

const LanguageInfo& languageInfo(int number) {
    return number >= 1 && number <= kLanguageCount ? kLanguages[number - 1] : kLanguages[0];
}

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

void writeSlots(const TextSlots& slots, const TextTable* table, const LanguageInfo& language) {
    // A slot with no text in this language leaves its label untouched, text and language tag
    // alike; an empty text in the table is still written.
    for (const auto& [slot, label] : slots)
        if (const std::string* text = textOf(table, slot, language)) writeLabel(label, *text, language);
}

void storeLanguage(const platform::Behaviour& b, int number) {
    if (auto* prefs = prefsOf(b)) {
        prefs->setInt(kLanguageKey, number);
        prefs->save();
    }
}

int storedLanguage(const platform::Behaviour& b, int fallback) {
    auto* prefs = prefsOf(b);
    // The fallback serves only when there is no store; a store that lacks the key gives 0 instead.
    return prefs ? prefs->getInt(kLanguageKey, 0) : fallback;
}

platform::InvokeResult chooseByName(std::string_view operation, void (*choose)(void*, int), void* self) {
    // The order must follow the language numbers: "L3Korean" at index 2 calls choose with 3.
    static constexpr std::string_view kNames[kLanguageCount] = {
        "L1English", "L2Japanese", "L3Korean", "L4SimplifiedChinese", "L5TraditionalChinese"};
    for (int i = 0; i < kLanguageCount; ++i)
        if (operation == kNames[i]) {
            choose(self, i + 1);
            return platform::InvokeResult::Done;
        }
    return platform::InvokeResult::UnknownOperation;
}

}  // namespace game
