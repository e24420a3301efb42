// The registry's reset: everything off, the default look and colours back, recorded as one more
// undo state, so the look before it is one undo away.
#include <string>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/system/Prefs.hpp"
#include "platform/ui/Button.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/BTN_Instantiate.hpp"
#include "stage/BTN_InstantiateACC.hpp"
#include "stage/DragandDrop.hpp"
#include "stage/LookHistory.hpp"
#include "stage/MoveSystem.hpp"
#include "stage/SlotKeeper.hpp"

namespace game {

void ActiveItems::ResetGame() {
    LookHistory* history = lookHistory();
    // Undo back to the look taken off brings back the colours she wore with it.
    if (history) history->keepColoursOfLookLeft();
    for (platform::SceneObject* e : PlayerSelectedActiveItem) {
        if (!e || !e->activeInHierarchy()) continue;
        if (auto* drag = e->get<DragandDrop>())
            if (auto* button = drag->attachedBTN ? drag->attachedBTN->get<BTN_Instantiate>() : nullptr)
                button->UniqueACNumber = 0;
        // Put on again, it stands at home, not where it was last dropped.
        if (auto* drag = e->get<DragandDrop>()) e->setLocalPosition(drag->resetPosition);
        if (auto* older = e->get<MoveSystem>()) e->setLocalPosition(older->resetPosition);
        if (auto* s = e->get<platform::SpriteRenderer>()) s->setSortingOrder(0);
        InactiveItemsList.clear();
        InactiveItemsList.push_back(e);
        // Off the stage it is nothing to flip, as every other way of taking an item off has it.
        std::erase(FlippableItems, e);
        e->setActive(false);
        platform::Log::info("reset took off " + e->name());
    }
    PlayerSelectedActiveItem.clear();
    giveCopiesBack();
    JustPressedLoad = true;
    pressDefaultLook();
    JustPressedLoad = false;
    SelectedSkinColour = SelectedShirtColour = SelectedJacketColour = SelectedDressColour =
        SecondSelectedColour = SelectedEyeColour = SelectedBottomColour = 0;
    SelectedColour = 5;
    GetSelectedHairColour();
    GetSelectedColour();
    SelectedPose = 0;
    underPose_.clear();
    TurnSecondColourOff();
    ResetAllArms();
    FitArms();
    UndoBtnActive = false;
    ActivateDeactivateUndoButtons();
    ActivateDeactivateFlipButton();
    ActivateDeactivateDelButton();
    defaultShirtToggle = true;
    getDefaultShirt();
    if (history) {
        history->recordLook();
        history->keepColours();
    }
}

// Every copy is off, so every copy button may make its full count again; one that refused a tap
// at its limit takes taps again. The buttons of pages not shown count too.
void ActiveItems::giveCopiesBack() {
    platform::Scene* scene = object()->scene();
    if (!scene) return;
    for (BTN_Instantiate* b : scene->findAll<BTN_Instantiate>(true)) {
        b->InstantiateCount = 0;
        if (b->ThisisAnAccessory || b->MaxTimesToInstantiate > 0)
            if (auto* button = b->object()->get<platform::Button>()) button->setInteractable(true);
    }
    for (BTN_InstantiateACC* b : scene->findAll<BTN_InstantiateACC>(true)) b->InstantiateCount = 0;
}

void ActiveItems::ResetToDefault() {
    auto* engine = this->engine();
    if (auto* prefs = engine ? engine->service<platform::Prefs>() : nullptr) {
        prefs->setInt("RateOurApp.nevershowthisagain", 0);
        prefs->save();
    }
    if (auto* slots = slotKeeper()) slots->writeSlotLabels(*this);
}

}  // namespace game
