#pragma once
// LookHistory: what the registry asks of the undo states. After every change of the look it has
// the look recorded, at once, before the change's next step; a reset is such a change too.
// The saving floor's HistoryStates, on the registry's own object, keeps them; with none there the
// registry records nothing.
namespace game {

class LookHistory {
   public:
    // A new undo state holding the look on the stage now.
    virtual void recordLook() = 0;
    // The colours she wears now kept with the undo state shown, which holds only her hair colour:
    // a reset changes them all, and a step across it brings back those of the look on its far side.
    // Before the reset, for the look it leaves (the next state recorded leaves them as they are)...
    virtual void keepColoursOfLookLeft() = 0;
    // ...and after it, for the look it records.
    virtual void keepColours() = 0;

   protected:
    ~LookHistory() = default;
};

}  // namespace game
