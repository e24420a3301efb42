#pragma once
// SaveSlotNumber: the file number of one slot widget of the save page. Its label shows the slot's
// number as the player counts, from 1: file number 0 is slot 1.
#include "platform/core/Behaviour.hpp"

namespace game {

class SaveSlotNumber : public platform::BehaviourOf<SaveSlotNumber> {
   public:
    platform::SceneObject* ScriptHolder = nullptr;
    int Filenumber = 0;

    void start() override { show(); }
    // The page changed: this slot now stands for `number`.
    void setFilenumber(int number);
    // Makes this slot's file number the one the next submitted name is for.
    void CorrectFilenumber();
    void show();

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;
};

}  // namespace game
