/*
 * Ties a slot widget's file number to its label and to the registry. A new number redraws the
 * label at once but leaves the registry alone; CorrectFilenumber, called directly or by name
 * through invoke, copies it into SaveSlot.
 */
#include "saving/SaveSlotNumber.hpp"

#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/Ui.hpp"
#include "stage/ActiveItems.hpp"

namespace game {

using platform::Log;

void SaveSlotNumber::setFilenumber(int number) {
    Filenumber = number;
    show();
}

// The player counts slots from 1; the files keep counting from 0.
void SaveSlotNumber::show() {
    if (auto* label = object()->get<platform::Label>()) label->setText(std::to_string(Filenumber + 1));
}

void SaveSlotNumber::CorrectFilenumber() {
    // The registry gets the number counted from 0, not the label's: the slot labelled 5 stores 4.
    if (ActiveItems* r = registryOf(ScriptHolder)) r->SaveSlot = Filenumber;
    Log::info("SaveSlot Saved into:" + std::to_string(Filenumber));
}

void SaveSlotNumber::references(platform::RefVisitor& v) {
    v.ref("ScriptHolder", ScriptHolder);
    v.value("Filenumber", Filenumber);
}

platform::InvokeResult SaveSlotNumber::invoke(std::string_view operation, std::string_view) {
    if (operation != "CorrectFilenumber") return platform::InvokeResult::UnknownOperation;
    CorrectFilenumber();
    return platform::InvokeResult::Done;
}
}  // namespace game
