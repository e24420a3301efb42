#pragma once
// SaveLoadFlow: the timed save and load of a slot, on "ScriptHolder" beside the registry.
//
// A tap on a slot's save or load button takes the slot's file number there and then, closes the
// wardrobe panel (the card slides away with it), waits for the panel's closing animation to end,
// at most kMaxWaitSeconds, and kSettleSeconds more, writes the slot labels and saves the look with
// its portrait, or loads it. One flow runs at a time: taps on slot buttons meanwhile are ignored.
// A save plays the shutter and shows the saved notice only when the labels, the look and its portrait
// are all written; a look whose portrait could not be written is kept without one (the old portrait
// goes, since it shows another look), and the notice says the picture was not kept. A failed save
// takes no portrait and says so.
#include <string>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Routine.hpp"

namespace game {

class SaveLoadFlow : public platform::BehaviourOf<SaveLoadFlow> {
   public:
    static constexpr double kMaxWaitSeconds = 1.5;
    static constexpr double kSettleSeconds = 0.5;
    static constexpr double kNoticeSeconds = 2.0;

    platform::SceneObject* ScriptHolder = nullptr;
    // A label (or an object holding one) shown for a moment after a save, and the shutter sound.
    platform::SceneObject *notice = nullptr, *shutter = nullptr;
    std::string savedText = "Saved", notSavedText = "Could not save";
    std::string savedNoPictureText = "Saved without its picture";

    // True from the tap until the flow's action is done.
    bool busy = false;

    // False when a flow runs already (the tap is ignored) or the slot is not 1, 2 or 3.
    bool Save(int slot);
    bool Load(int slot);

    void onDisable() override;
    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;

   private:
    bool begin(int slot, bool save);
    platform::Routine run(int slot, int fileNumber, bool save);
    platform::Routine noticeRoutine();
    bool panelClosed() const;
    void showNotice(const std::string& text);
    platform::RoutineHandle notice_;
};

}  // namespace game
