#pragma once
// The five interface languages. The chosen one is a number in the preference store under
// "languageNumber" (1 English, 2 Japanese, 3 Korean, 4 Simplified and 5 Traditional Chinese; any
// other number shows English).
//
// Language, on the stage, writes the chosen language's texts into the labels of its slots. Every
// language sets every slot the text table has in it, so nothing stays in the language shown
// before; each label also learns the language, so pango draws its Han characters in that
// language's forms. LanguageStartScreen, on the start screen, offers the chooser the first time the
// game opens and names the chosen language above it.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Event.hpp"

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

class Language : public platform::BehaviourOf<Language> {
   public:
    int languageNumber = 0;
    // Each slot's labels; a slot may fill more than one label.
    std::vector<std::pair<std::string, platform::SceneObject*>> slots;
    std::shared_ptr<const TextTable> table;
    // After the labels are written, with the language's number: for texts that are not labels yet
    // (a notice written when it shows).
    platform::Event<int> languageSelected;

    void start() override;
    void SelectLanguage();
    void L1English() { choose(1); }
    void L2Japanese() { choose(2); }
    void L3Korean() { choose(3); }
    void L4SimplifiedChinese() { choose(4); }
    void L5TraditionalChinese() { choose(5); }

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;

   private:
    void choose(int number);
};

class LanguageStartScreen : public platform::BehaviourOf<LanguageStartScreen> {
   public:
    int languageNumber = 1;
    platform::SceneObject* LanguageText = nullptr;
    platform::SceneObject* LanguageTitle = nullptr;
    platform::SceneObject* LanguageSelectPopup = nullptr;
    // Labels of the start screen that follow the language too (Play, the title).
    std::vector<std::pair<std::string, platform::SceneObject*>> slots;
    std::shared_ptr<const TextTable> table;

    void start() override;
    void SelectLanguage();
    void L1English() { choose(1); }
    void L2Japanese() { choose(2); }
    void L3Korean() { choose(3); }
    void L4SimplifiedChinese() { choose(4); }
    void L5TraditionalChinese() { choose(5); }

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;

   private:
    void choose(int number);
};

// Writes `text` into the label on `o` and tells it the language; false when `o` has no label.
bool writeLabel(platform::SceneObject* o, const std::string& text, const LanguageInfo& language);
// The text of `slot` in `language`, or null when the table has none.
const std::string* textOf(const TextTable* table, const std::string& slot, const LanguageInfo& language);

}  // namespace game
