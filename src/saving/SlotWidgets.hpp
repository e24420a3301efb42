#pragma once
// The small behaviours of one save slot on the save card: its file number (SaveSlotNumber), its
// name field's label (SaveInputText), its portrait (SaveSlotPicture), and the camera that takes
// the portraits (PortraitCamera).
//
// Portraits are decoded once per file: the decoded picture is kept by path, file number and the
// file's modification time and size, so turning pages back and forth decodes nothing twice. A
// portrait that cannot be shown (undecodable, over kMaxPortraitSide a side or kMaxPortraitBytes)
// shows the slot as without picture and is logged once for that state of the file.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/render/Sprite.hpp"

namespace game {

class ActiveItems;
class SaveFolder;

inline constexpr int kMaxPortraitSide = 2048;
inline constexpr std::size_t kMaxPortraitBytes = std::size_t(16) << 20;

// The file number of one slot widget of the save page. Its label shows the slot's number as the
// player counts, from 1: file number 0 is slot 1.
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

// A slot's name field: what the player typed becomes the label of the field's own slot.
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

// A slot's portrait on its soft frame; with no portrait, the frame hides and the empty mark shows.
class SaveSlotPicture : public platform::BehaviourOf<SaveSlotPicture> {
   public:
    platform::SceneObject* player = nullptr;
    int SelectedInitilaSlot = 0;  // 1, 2 or 3
    platform::SceneObject* screenshot_backround = nullptr;
    platform::SceneObject* pinkBG = nullptr;
    // Shown while the slot has no portrait, and the slot's load button, dimmed while it holds no look.
    platform::SceneObject *emptyMark = nullptr, *loadButton = nullptr;
    std::optional<platform::Sprite> last_screenshot_save;

    void onEnable() override { RefreshSavedImages(); }
    void RefreshSavedImages();
    std::optional<platform::Sprite> LoadSprite(const std::string& path);

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;
};

// Takes the selected slot's portrait: the world only, on a transparent background, into the
// camera's own target image.
class PortraitCamera : public platform::BehaviourOf<PortraitCamera> {
   public:
    platform::SceneObject* Camera = nullptr;
    platform::SceneObject* LoadMenu = nullptr;
    // When set, the camera frames it before each capture wherever it stands and however large:
    // the view's centre `frameCentre` from its position and half the view's height
    // `frameHalfHeight`, both in its own units.
    platform::SceneObject* Subject = nullptr;
    float frameCentreX = 0, frameCentreY = 0, frameHalfHeight = 5;

    // False when no portrait was written; the slot then has none (an old one shows another look).
    bool Capture();
    bool CaptureSmallPortrait();

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;
};

// The portrait of file number `n` in `folder`, decoded or from the cache; none when there is no
// file or it cannot be shown.
std::optional<platform::Sprite> slotPortrait(const SaveFolder& folder, int n);
// Forgets every decoded portrait (a written or deleted file is seen anew anyway).
void forgetSlotPortraits();

}  // namespace game
