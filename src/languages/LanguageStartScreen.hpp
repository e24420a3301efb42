#pragma once
// LanguageStartScreen, on the start screen: offers the language chooser the first time the game
// opens and names the chosen language above it.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "languages/LanguageTexts.hpp"
#include "platform/core/Behaviour.hpp"

namespace game {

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

}  // namespace game
