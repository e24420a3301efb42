#pragma once
// SlotKeeper: what the registry asks of the save slots: the labels the player gave them, read at
// its creation and written whenever they change, and the timed save and load of slot 1, 2 or 3 of
// the page shown. The saving floor's slot controller (Player, on the object the registry's
// PlayerwithScript names) keeps them; with none there the registry keeps its labels in memory.
namespace game {

class ActiveItems;

class SlotKeeper {
   public:
    // Gives the registry the labels of earlier runs, when their file is there.
    virtual void readSlotLabels(ActiveItems& registry) = 0;
    // Writes the registry's labels; false when they could not be written.
    virtual bool writeSlotLabels(const ActiveItems& registry) = 0;
    // A tap on a slot's save or load button.
    virtual void saveSlot(int slot) = 0;
    virtual void loadSlot(int slot) = 0;

   protected:
    ~SlotKeeper() = default;
};

}  // namespace game
