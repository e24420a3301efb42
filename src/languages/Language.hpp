#pragma once
// Language, on the stage: writes the chosen language's texts into the labels of its slots. Every
// language sets every slot the text table has in it, so nothing stays in the language shown
// before; each label also learns the language, so pango draws its Han characters in that
// language's forms.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "languages/LanguageTexts.hpp"
#include "platform/core/Behaviour.hpp"
#include "platform/core/Event.hpp"

namespace game {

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

}  // namespace game
