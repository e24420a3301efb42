#pragma once
// ActiveItems: the stage registry on "ScriptHolder". It holds what the girl wears (the stage list
// PlayerSelectedActiveItem, front item first), the side lists and flags around it, and the scene
// objects the stage logic needs. Its creation step (awake) dresses the girl in the default look;
// after every change of the look, the other behaviours call ThingsThatUpdateEveryClick(), which
// records an undo state and refreshes the edit buttons.
//
// Everything else uses the registry; it uses nothing above its own floor. What it needs of the
// floors above (undo states, save slots, colours, kept settings) it asks through interfaces of its
// own (LookHistory, SlotKeeper, StageColours, KeptSettings), which behaviours of those floors on
// its object (or on the slot controller's) implement; it asks at the moment the step comes, so the
// order of effects is the same as if it did the work itself.
//
// Fields keep the game's names and are public, as the scene and the other behaviours wire them.
// Operations whose steps belong to behaviours built later exist with their final signatures.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/render/Material.hpp"

namespace platform {
class AudioMixer;
}

namespace game {

class BTN_Instantiate;
class BTNItemWHands;
class LookHistory;
class SlotKeeper;
class StageColours;

using ObjectList = std::vector<platform::SceneObject*>;

class ActiveItems : public platform::BehaviourOf<ActiveItems> {
   public:
    // Stage lists.
    ObjectList PlayerSelectedActiveItem, PlayerSelectedActiveItemNoSortingOrder, InactiveItemsList,
        DefaultLayerItems, CustomNoHands, CustomHands, CustomLegs, FlippableItems, FlippedItems, GirlPoseBTNS;
    std::vector<std::string> FlippedNames;

    // Colour state.
    ObjectList HairColours, SecondHairColourBTNList, InstantiatedEyeColours, hairsToColour, skinToColour,
        secondhairToColour, shirtToColour, jacketToColour, dressToColour, bottomToColour, eyesColourBTNList,
        skinColourBTNList, extrahairsToColour, DragSkinsToColourHere;
    platform::SceneObject *AllShirtColourParent = nullptr, *AllDressColourParent = nullptr,
                          *AllBottomColourParent = nullptr, *AllJacketColourParent = nullptr,
                          *ClothingColourBubble = nullptr, *Palette_HairColourBtns = nullptr,
                          *HairColourDyeContent = nullptr, *SkinColourContent = nullptr,
                          *HairCategoryDye = nullptr, *HairCategoryDyeBack = nullptr,
                          *SecondHairMask = nullptr, *SecondHairBackMask = nullptr,
                          *CurrentSelectedEye = nullptr, *CurrentActiveHair = nullptr,
                          *CurrentActiveHair2 = nullptr, *CurrentActiveHair3 = nullptr,
                          *CurrentActiveHairBack = nullptr;
    std::shared_ptr<platform::Material> DyeMaterialToBeAssigned, materialSpriteDefault;
    int SelectedColour = 0, SecondSelectedColour = 0, SelectedEyeColour = 0, SelectedSkinColour = 0,
        SelectedShirtColour = 0, SelectedJacketColour = 0, SelectedDressColour = 0, SelectedBottomColour = 0;
    bool SecondHairOn = false;

    // The girl.
    int SelectedPose = 0;
    bool CustomPoseButNoHandsLeft = false, CustomPoseButNoHandsRight = false, CustomPoseAndHandsLeft = false,
         CustomPoseAndHandsRight = false, CustomArmLeft = false, CustomArmRight = false,
         Thishassleeeves = false, EyesCovered = false, BaseLeftHandOff = false, BaseRightHandOff = false,
         BaseLegsHidden = false, defaultShirtToggle = false;
    platform::SceneObject *ArmLeft = nullptr, *ArmRight = nullptr, *ArmLeftCategory = nullptr,
                          *ArmRightCategory = nullptr, *PosenohandsLeft = nullptr,
                          *PosenohandsRight = nullptr, *BaseBody = nullptr, *DefaultShirt = nullptr;

    // Category holders and wardrobe pages.
    platform::SceneObject *HairCategory1 = nullptr, *HairCategory2 = nullptr, *HairCategory3 = nullptr,
                          *HairCategory4 = nullptr, *EyeCategory = nullptr, *EyeBackCategory = nullptr,
                          *EyeBrowCategory = nullptr, *MouthCategory = nullptr, *MakeUpCategory = nullptr,
                          *UnderGarmentCategory = nullptr, *TopCategory = nullptr, *DressCategory = nullptr,
                          *JacketCategory = nullptr, *PantsCategory = nullptr, *SocksCategory = nullptr,
                          *ShoeCategory = nullptr, *AccessoryCategory = nullptr,
                          *AccessoryClothesEtcCategory = nullptr, *PetCategory = nullptr,
                          *PetACCCategory = nullptr, *BTN_PoseContent = nullptr, *BTN_HairContent = nullptr,
                          *BTN_HairBackContent = nullptr, *BTN_HairExtraContent = nullptr;

    // Default look.
    platform::SceneObject *DefaultEyeBTN = nullptr, *DefaultHairBTN = nullptr, *DefaultHairBackBTN = nullptr,
                          *DefaultEyebrowsBTN = nullptr, *DefaultMouthBTN = nullptr,
                          *DefaultShortBTN = nullptr;

    // Edit buttons and the magnet.
    platform::SceneObject *ButtonFlip = nullptr, *ButtonUndo = nullptr, *ButtonRedo = nullptr,
                          *ButtonbringtoTop = nullptr, *ButtonMagnet = nullptr, *ButtonDelete = nullptr,
                          *SettingsMagnetSwitch = nullptr, *deletebtn = nullptr, *DeleteBtnDrag = nullptr;
    bool UndoBtnActive = false, RedoBtnActive = false, ThereHasBeenMovement = false, SnappingIsOn = false;

    // Flow flags.
    bool JustPressedLoad = false, ThisisBeingLoadedHistory = false, MainPanelClosed = false;
    // While a recorded look is rebuilt, a garment puts on only itself: its companion comes back
    // only if the look held it.
    bool RebuildingLook = false;

    // Save slots, panels, menus.
    int SaveSlot = 0, LoadPageAdd = 0, CurrentPage = 0;
    std::vector<std::string> SaveSection;
    platform::SceneObject *SaveLoadCamera = nullptr, *PlayerwithScript = nullptr, *SaveSlot0 = nullptr,
                          *SaveSlot1 = nullptr, *SaveSlot2 = nullptr, *PanelOpener = nullptr,
                          *mainPanelSelectedTab = nullptr, *mainPanelFirstTab = nullptr,
                          *mainPanelTabhair = nullptr, *mainPanelTabhairBack = nullptr,
                          *mainPanelTabhairExtra = nullptr, *TutorialBTN = nullptr;

    // Sound and time.
    platform::AudioMixer *MusicMixer = nullptr, *SFXMixer = nullptr;
    platform::SceneObject *BTNSound = nullptr, *Sound_Bin = nullptr;
    // The sparkle that shows a new accessory copy was made (a CopySparkle), or null.
    platform::SceneObject* NewCopySparkle = nullptr;
    int PlayedTime = 0;

    platform::SceneObject* ScriptHolder = nullptr;

    // Creation step and first-frame step.
    void awake() override;
    void start() override;

    void ThingsThatUpdateEveryClick();
    void ActivateDeactivateUndoButtons();
    void ActivateDeactivateMagnetButton();
    void ActivateDeactivateFlipButton();
    void ActivateDeactivateBringToTopButton();
    void ActivateDeactivateDelButton();
    void CheckifSnapping();
    void SnapOn();
    void SnapOff();
    void MagnetSliderValueChanged();

    // Restacking of the stage list: purge and renumber, then bring an item to the front.
    void PurgeAndRenumber();
    void BringToFront(platform::SceneObject* item);

    // Reset and defaults.
    void ResetGame();
    void ResetToDefault();
    void getDefaultShirt();
    // Bottoms taken off leave her in her default shorts, as part of the change that took them off:
    // the caller records it, so one undo brings back what came off.
    void PutDefaultShortsBack();
    // Each face and hair kind she wears nothing of gets its default piece, as after a reset (a look
    // rebuilt from a record that names no item, or lacks pieces, is never without eyes, mouth or
    // hair), but for the kinds named in `leftBare` (by their holders' names), which the look took
    // off on purpose. The caller records the change.
    void PutDefaultFaceBack(const std::vector<std::string>& leftBare = {});
    // The holders of the face and hair kinds she wears nothing of now, by name.
    std::vector<std::string> BareFaceKinds() const;
    // Poses, arms, legs and eyes.
    void CheckBaseLegs();
    // Her legs hidden by the bottom still worn that brings its own (a mermaid tail left on when the
    // gown over it comes off), shown when there is none.
    void LegsOfWornBottom();
    void CheckCoverEyes();
    void CheckPoses();
    void ResetAllArms();
    void ResetMakInteraction();
    void UpdateSleeves();
    // Shows one arm on each side and cuts long sleeves to match, from what is worn and the pose:
    // of the worn items that bring an arm for a side, the front one (put on last) holds it, unless
    // the pose was pressed after it; else the pose's arm, else her base arm. The others stay worn
    // with that arm hidden. `carried` (an item being dragged) counts as not worn, so her own arm
    // shows while it is away from her; the flags and pose lists still count it, as it comes back.
    void FitArms(platform::SceneObject* carried = nullptr);
    // A pose pressed over a worn item with an arm for one of its sides: the pose's arm shows there.
    // The item's next tap puts it over the pose again.
    void putUnderPose(platform::SceneObject* item);
    void takeFromUnderPose(platform::SceneObject* item) { std::erase(underPose_, item); }
    // What a record keeps beside the look, as it says nothing of which arm was pressed last.
    const ObjectList& itemsUnderPose() const { return underPose_; }
    // After a look is rebuilt from its record (the pose pressed first, then the items): a pose item
    // whose side the record's pose flags did not give it lies under the pose again, as it did when
    // recorded. Then the arms are fitted to the rebuilt stage list.
    void ArmsAsRecorded(bool noHandsLeft, bool noHandsRight, bool handsLeft, bool handsRight);
    // The pose button of SelectedPose, or null for a pose with no button.
    BTNItemWHands* poseInForce() const;
    void posePressed(BTNItemWHands* pose) { lastPose_ = pose; }
    // Takes off an item that brings an arm: off, out of the stage list and the pose lists.
    void takeOffArmItem(platform::SceneObject* item);
    // The plain shirt shows whenever she wears no top, dress or under-garment, however the last one
    // came off: a look restored from its record shows it by the same rule.
    void FitDefaultShirt();
    // After an item came off: the plain shirt, and the dye on the hair left (a piece taken off
    // takes its dye along, and the masks stand by the hair left).
    void FitToWhatSheWears();
    // Colours.
    void GetSelectedColour();
    void GetSelectedHairColour();
    void ResetHairColour();
    void TurnSecondColourOn();
    void TurnSecondColourOff();
    // The second colour on the hair she wears now, as a dye swatch puts it there: the dye copy of
    // each hair piece worn shows and no other, the front mask by the front hair's length and the
    // back mask by the back hair's. What a look restored shows, whatever way it was dyed.
    void ShowDyeOnWornHair();
    // Save and load flows.
    void SaveActiveItems();
    // Takes the labels read from the slot labels file as SaveSection.
    void TakeSlotLabels(std::vector<std::string> labels);
    void SaveActiveItemsWithCamera1();
    void SaveActiveItemsWithCamera2();
    void SaveActiveItemsWithCamera3();
    void SaveActiveItemsLoad1();
    void SaveActiveItemsLoad2();
    void SaveActiveItemsLoad3();
    // The alpha fade of a UI group, used by the colour bubble; a routine of the registry.
    platform::Routine FadeCanvasUB(platform::SceneObject* group, float startAlpha, float endAlpha,
                                   float duration);

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;

   private:
    struct ArmHolder {
        platform::SceneObject* item = nullptr;
        BTN_Instantiate* button = nullptr;
    };
    using ArmHolders = std::array<ArmHolder, 2>;  // left, right
    ArmHolders armHolders(platform::SceneObject* carried, const BTNItemWHands* pose);
    bool showArm(int side, const ArmHolder& holder, const BTNItemWHands* pose);
    void matchArmFlags(const ArmHolders& hold, const bool bare[2]);
    void cutSleeves(const ArmHolders& hold, const bool bare[2]);
    BTNItemWHands* lastPose_ = nullptr;
    // Worn items the pose was pressed after.
    ObjectList underPose_;
    // Arms that worn items brought, by side: each goes off when its item no longer holds the side.
    ObjectList itemArms_[2];
    void setAccepts(platform::SceneObject* button, bool accepts);
    void pressDefaultLook();
    void giveCopiesBack();
    LookHistory* lookHistory() const;
    SlotKeeper* slotKeeper() const;
    StageColours* stageColours() const;
    void saveSlot(int slot);
    void loadSlot(int slot);
};

// Switches off every arm object of the arm's side (all children of its parent, itself included).
void clearSide(platform::SceneObject* arm);
// Puts both base arms back (every other arm of their sides off), with no item masked before or after.
void restoreBaseArms(platform::SceneObject* left, platform::SceneObject* right, const ObjectList& stage);

// The wardrobe button that put an item on, or null.
BTN_Instantiate* wardrobeButtonOf(platform::SceneObject* item);
// The object that is `o` of the template `original` on its copy `copy` (the same place below it):
// an arm drawn as part of an item's template is, on the worn item, the copy's own. Objects outside
// the template stay as they are.
platform::SceneObject* counterpart(platform::SceneObject* original, platform::SceneObject* copy,
                                   platform::SceneObject* o);
// The arm a worn item draws for the side (a garment's arm, a pose item's arm in her skin), or null.
platform::SceneObject* wornArmOf(platform::SceneObject* item, bool left);
// Whether an item of the button brings its own arm for the side (a garment's arm or a pose item).
bool bringsArm(const BTN_Instantiate& button, bool left);
bool isPoseItem(const BTN_Instantiate& button);

// The registry reached through a ScriptHolder reference, or null.
ActiveItems* registryOf(platform::SceneObject* scriptHolder);

}  // namespace game
