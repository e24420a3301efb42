/*
 * Shows the stored language on the start screen and opens the chooser once. Both start and choose
 * set languageNumber before SelectLanguage, which reads it to write the labels; choose then stores
 * the number.
 */
#include "languages/LanguageStartScreen.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/system/Prefs.hpp"

namespace game {

void LanguageStartScreen::start() {
    auto* prefs = engine() ? engine()->service<platform::Prefs>() : nullptr;
    // A store without the key gives 0, which shows English; with no store the scene's own number
    // stays.
    if (prefs) languageNumber = prefs->getInt(kLanguageKey, 0);
    // Its labels show the stored language from the first frame, not the scene's English.
    SelectLanguage();
    // The key's presence counts, not its value. It is set when the chooser is offered, so closing
    // the chooser without a choice still keeps it from opening at the next start.
    if (!prefs || prefs->hasKey(kPickedLanguageKey)) return;
    prefs->setInt(kPickedLanguageKey, 1);
    if (LanguageSelectPopup) LanguageSelectPopup->setActive(true);
    prefs->save();
}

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
    storeLanguage(*this, number);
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
