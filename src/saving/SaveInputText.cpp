/*
 * Turns what was typed into a name field into the label of that field's slot. NameEdited() filters
 * out edits that changed nothing; SubmitName() has the slot widget correct the registry's file
 * number, then stores the text there and saves the registry.
 */
#include "saving/SaveInputText.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/Ui.hpp"
#include "saving/SaveSlotNumber.hpp"
#include "stage/ActiveItems.hpp"

namespace game {

using platform::Log;

bool SaveInputText::SubmitName(const std::string& filename) {
    ActiveItems* r = registryOf(ScriptHolder);
    if (!r) return false;
    if (auto* own = SlotNumber ? SlotNumber->get<SaveSlotNumber>() : nullptr) own->CorrectFilenumber();
    saveslot = r->SaveSlot;
    // With 3 labels, slots 0 to 2 pass; 3 or -1 stops here, before the labels or the save are
    // touched.
    if (saveslot < 0 || static_cast<std::size_t>(saveslot) >= r->SaveSection.size()) {
        Log::error("Slot " + std::to_string(saveslot) + " has no label; the name is not kept");
        return false;
    }
    r->SaveSection[static_cast<std::size_t>(saveslot)] = filename;
    r->SaveActiveItems();
    return true;
}

bool SaveInputText::NameEdited(const std::string& text) {
    if (auto* field = object()->get<platform::InputField>(); field && field->textAtEditStart() == text)
        return false;
    return SubmitName(text);
}

void SaveInputText::references(platform::RefVisitor& v) {
    v.ref("ScriptHolder", ScriptHolder);
    v.ref("SlotNumber", SlotNumber);
    v.value("saveslot", saveslot);
}

platform::InvokeResult SaveInputText::invoke(std::string_view operation, std::string_view argument) {
    if (operation != "SubmitName") return platform::InvokeResult::UnknownOperation;
    // Skips NameEdited()'s comparison, so unchanged text is submitted too. Done means the
    // operation was known, not that the label was kept.
    SubmitName(std::string(argument));
    return platform::InvokeResult::Done;
}
}  // namespace game
