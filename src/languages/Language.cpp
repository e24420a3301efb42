/*
 * Puts a language number into effect on the stage: start takes the stored one, invoke passes a
 * newly chosen one to choose. Both go through SelectLanguage, but only choose writes the number
 * back.
 */
#include "languages/Language.hpp"

#include "platform/core/Log.hpp"

namespace game {

void Language::start() {
    languageNumber = storedLanguage(*this, languageNumber);
    SelectLanguage();
}

void Language::SelectLanguage() {
    const LanguageInfo& language = languageInfo(languageNumber);
    writeSlots(slots, table.get(), language);
    // Listeners get the number of the language shown: a stored 0 reaches them as 1, while
    // languageNumber stays 0.
    languageSelected.invoke(language.number);
    platform::Log::info(language.logName);
}

void Language::choose(int number) {
    languageNumber = number;
    SelectLanguage();
    storeLanguage(*this, number);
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

}  // namespace game
