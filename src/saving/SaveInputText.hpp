#pragma once
// SaveInputText: a slot's name field. What the player typed becomes the label of the field's own
// slot.
#include <string>

#include "platform/core/Behaviour.hpp"

namespace game {

class SaveInputText : public platform::BehaviourOf<SaveInputText> {
   public:
    platform::SceneObject* ScriptHolder = nullptr;
    // The field's own slot number widget: a submit names that slot, whatever was selected before.
    platform::SceneObject* SlotNumber = nullptr;
    int saveslot = 0;

    // False, with the labels untouched, when the file number has no label.
    bool SubmitName(const std::string& filename);
    // The end of an edit of the field on this object: the name submitted, unless the edit changed
    // nothing (a label read from the file then stays whole, whatever it holds).
    bool NameEdited(const std::string& text);

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;
};

}  // namespace game
