#pragma once
// The five interface languages and their texts. The chosen one is a number in the preference
// store under "languageNumber" (1 English, 2 Japanese, 3 Korean, 4 Simplified and 5 Traditional
// Chinese; any other number shows English). Both language behaviours (Language on the stage,
// LanguageStartScreen on the start screen) write their labels and keep the choice through these.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.hpp"

namespace game {

struct LanguageInfo {
    int number;
    const char* name;     // written into LanguageText
    const char* logName;  // what a change logs
    const char* word;     // the word for "Language" on the start screen
    const char* column;   // the text table's column
    const char* pango;    // the language tag labels draw with
};

// The language of a stored number; English for numbers other than 1 to 5.
const LanguageInfo& languageInfo(int number);
inline constexpr int kLanguageCount = 5;

// slot -> text table column -> text
using TextTable = std::map<std::string, std::map<std::string, std::string>>;

inline constexpr const char* kLanguageKey = "languageNumber";
inline constexpr const char* kPickedLanguageKey = "pickedlanguage";

// Writes `text` into the label on `o` and tells it the language; false when `o` has no label.
bool writeLabel(platform::SceneObject* o, const std::string& text, const LanguageInfo& language);
// The text of `slot` in `language`, or null when the table has none.
const std::string* textOf(const TextTable* table, const std::string& slot, const LanguageInfo& language);

using TextSlots = std::vector<std::pair<std::string, platform::SceneObject*>>;
// Writes each slot's text in `language` into its labels.
void writeSlots(const TextSlots& slots, const TextTable* table, const LanguageInfo& language);
// Keeps the choice in the behaviour's preference store.
void storeLanguage(const platform::Behaviour& b, int number);
// The number stored in the behaviour's preference store, `fallback` with none.
int storedLanguage(const platform::Behaviour& b, int fallback);
// The operations "L1English" to "L5TraditionalChinese": calls `choose` with the language's number.
platform::InvokeResult chooseByName(std::string_view operation, void (*choose)(void*, int), void* self);

}  // namespace game
