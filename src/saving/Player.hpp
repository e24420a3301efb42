#pragma once
// Player: the save-slot controller on the "Player" object. A slot save copies the look into its
// working fields and tables, which then become one PlayerData record in the slot's file; the file
// number of the next save, load or delete is SelectedSection.
//
// The rebuild of a look from a record's tables (RebuildItems) serves a slot load and an undo or
// redo restore alike: it presses the wardrobe buttons of Btn_List for the recorded items, then
// puts back their places, drawing orders and flips. A load reads its file before it touches the
// stage, so a missing or damaged file leaves the look as it was.
#include <string>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "saving/KeyedTable.hpp"
#include "stage/SlotKeeper.hpp"

namespace game {

class ActiveItems;
class BTN_Instantiate;

class Player : public platform::BehaviourOf<Player>, public SlotKeeper {
   public:
    static inline int SelectedSection = 0;

    platform::SceneObject* ScriptHolder = nullptr;
    platform::SceneObject *SectionNumber = nullptr, *SectionNumber2 = nullptr, *SectionNumber3 = nullptr;
    // The three name fields, the three picture widgets, and the page field with its placeholder.
    platform::SceneObject *Sect1Text = nullptr, *Sect2Text = nullptr, *Sect3Text = nullptr;
    platform::SceneObject *SaveSlot1 = nullptr, *SaveSlot2 = nullptr, *SaveSlot3 = nullptr;
    platform::SceneObject *currentPage = nullptr, *currentPagePlaceholder = nullptr;
    // The page arrows, dimmed at the first and the last page.
    platform::SceneObject *prevPageButton = nullptr, *nextPageButton = nullptr;

    int saveslot = 0, selectedPose = 0, selectedColour = 0, SecondSelectedColour = 0, SelectedEyeColour = 0,
        SelectedSkinColour = 0, SelectedShirtColour = 0, SelectedJacketColour = 0, SelectedDressColour = 0,
        SelectedBottomColour = 0;
    bool BaseLegsHidden = false, CustomPoseButNoHandsLeft = false, CustomPoseButNoHandsRight = false,
         EyesCovered = false, CustomPoseAndHandsLeft = false, CustomPoseAndHandsRight = false;
    bool MainPanelClosed = false;  // nothing sets it; it goes into every record
    int level = 3, health = 40;

    IntTable savedints;
    PositionTable itemVector;
    BoolTable savedflip;
    // Emptied at each save and never filled.
    IntTable storage;
    FloatTable savedpos;
    std::vector<float> savedPosList;

    // The pages whose children are the wardrobe buttons, and those buttons, gathered at creation.
    std::vector<platform::SceneObject*> Btn_Content_Array, Btn_List;
    platform::SceneObject* tempObj = nullptr;

    // The registry's asks: its labels from the labels file and back into it, and a slot button's
    // tap, which the timed flow on the registry's object (SaveLoadFlow) carries out.
    void readSlotLabels(ActiveItems& registry) override;
    bool writeSlotLabels(const ActiveItems& registry) override;
    void saveSlot(int slot) override;
    void loadSlot(int slot) override;

    // Gathers Btn_List from the pages; the creation step does it once.
    void GatherButtons();
    void awake() override;

    // False when the slot's file could not be written (the old file is kept).
    bool SavePlayer() { return SavePlayer(SelectedSection); }
    bool SavePlayer(int fileNumber);
    // False, with the stage as it was, when the slot's file holds no look.
    bool LoadPlayer() { return LoadPlayer(SelectedSection); }
    bool LoadPlayer(int fileNumber);
    void Selectedslot1();
    void Selectedslot2();
    void Selectedslot3();

    static constexpr int kLastPage = 999;
    // The file number of slot k (1 to 3) on page p (1 to kLastPage).
    static constexpr int fileNumber(int page, int slot) { return 3 * (page - 1) + (slot - 1); }
    void NextPage();
    void PrevPage();
    // Digits only, 1 to kLastPage; anything else changes no page and shows the current one again.
    bool SubmitPageNumber(const std::string& pgno);
    // Deletes the selected slot; DeleteSlot(k) first selects slot k of the page.
    void DeleteSaveFile();
    void DeleteSlot(int slot);
    void CheckFileText();
    // Each name field shows its slot's label ("" for none).
    void RefreshNameFields();
    // The page's file numbers, portraits, page field and names, after CurrentPage changed.
    void ShowPage();

    // Puts on the recorded items over what is on the stage now, in the record's order, and sets
    // their places, drawing orders and flips; `current` follows the item being placed.
    void RebuildItems(const PositionTable& itemPos, const IntTable& storedValues, const BoolTable& flips,
                      platform::SceneObject*& current);

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;

   private:
    ActiveItems* registry() const;
    void select(platform::SceneObject* slotNumber);
    void setNameField(platform::SceneObject* field, const std::string& text);
    void showPageNumber();
    platform::SceneObject* copyFor(const std::string& key, BTN_Instantiate& button, ActiveItems& r);
    void countCopies(ActiveItems& r);
};

}  // namespace game
