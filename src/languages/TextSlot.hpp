#pragma once
// TextSlot: marks a label as the one that shows a slot of the text table, so the language
// behaviours of its screen find it (Language::slots, LanguageStartScreen::slots).
#include <string>

#include "platform/core/Behaviour.hpp"

namespace game {

class TextSlot : public platform::BehaviourOf<TextSlot> {
   public:
    std::string slot;

    void references(platform::RefVisitor& v) override { v.value("slot", slot); }
};

}  // namespace game
