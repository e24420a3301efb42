/*
 * Sets up the stage when it is created, then keeps the worn items, their stacking order and the
 * edit buttons in step as the look changes. The methods meet in PlayerSelectedActiveItem: stacking
 * rewrites its sorting orders, while the shirt, leg, magnet and button steps read it to decide
 * what shows or accepts a press. JustPressedLoad is the shared gate: while it is set,
 * ThingsThatUpdateEveryClick() does nothing, so several presses can be made as one change and
 * recorded once. Look history, save slots and colours are looked up at each use, and the step is
 * skipped where the behaviour is absent.
 */
#include "stage/ActiveItems.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/system/Prefs.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/UiGroup.hpp"
#include "stage/BTNHair.hpp"
#include "stage/BTN_Instantiate.hpp"
#include "stage/DragandDrop.hpp"
#include "stage/KeptSettings.hpp"
#include "stage/LookHistory.hpp"
#include "stage/MoveSystem.hpp"
#include "stage/NoSortScript.hpp"
#include "stage/SlotKeeper.hpp"
#include "stage/StageColours.hpp"
#include "stage/StageObjects.hpp"

namespace game {

namespace {

// May be null, so callers check it. Without a store the stage still starts, with the magnet on,
// but nothing is kept between runs.
platform::Prefs* prefs(const platform::Engine* engine) {
    return engine ? engine->service<platform::Prefs>() : nullptr;
}

}  // namespace

ActiveItems* registryOf(platform::SceneObject* scriptHolder) {
    return scriptHolder ? scriptHolder->get<ActiveItems>() : nullptr;
}

void ActiveItems::awake() {
    platform::Prefs* store = prefs(engine());
    // The colour lists; the face and hair pieces never sort.
    if (auto* colours = stageColours()) colours->gatherColourLists(*this);
    for (platform::SceneObject* holder : {HairCategory1, HairCategory2, HairCategory3, HairCategory4,
                                          EyeCategory, EyeBrowCategory, MouthCategory, MakeUpCategory})
        if (holder)
            for (platform::SceneObject* c : holder->children())
                if (!c->get<NoSortScript>()) c->add<NoSortScript>();
    // The pose buttons, in child order.
    if (BTN_PoseContent)
        for (platform::SceneObject* c : BTN_PoseContent->children()) GirlPoseBTNS.push_back(c);
    // The magnet, on at the first start.
    if (store && store->hasKey("snapMagnet")) {
        // Any stored number but 0 counts as on.
        SnappingIsOn = store->getInt("snapMagnet") != 0;
        CheckifSnapping();
    } else {
        // Writing the key here makes the next start take the branch above, so the default is
        // applied only while no choice is stored.
        if (store) store->setInt("snapMagnet", 1);
        SnappingIsOn = true;
        CheckifSnapping();
        if (store) store->save();
    }
    // The play time so far and the saved volumes.
    if (auto* kept = object()->get<KeptSettings>()) kept->restoreSettings(*this);
    // No pose item holds a hand yet; the default shirt and hair colour are on.
    if (PosenohandsLeft) PosenohandsLeft->setActive(false);
    if (PosenohandsRight) PosenohandsRight->setActive(false);
    defaultShirtToggle = true;
    SelectedColour = 5;
    GetSelectedHairColour();
    GetSelectedHairColour();
    // The edit buttons light up for what they can act on now.
    ActivateDeactivateUndoButtons();
    ActivateDeactivateMagnetButton();
    ActivateDeactivateFlipButton();
    ActivateDeactivateBringToTopButton();
    ActivateDeactivateDelButton();
    // The slot labels of earlier runs.
    if (auto* slots = slotKeeper()) slots->readSlotLabels(*this);
    if (store && !store->hasKey("Thisismorethenfirsttime")) store->setInt("Thisismorethenfirsttime", 1);
    // The first page, bare arms, the default look, and that look as the first undo state.
    CurrentPage = 1;
    CustomArmLeft = CustomArmRight = Thishassleeeves = false;
    // While the flag is set, any ThingsThatUpdateEveryClick() that these presses lead to returns
    // at once. Without it, a half-dressed girl could be recorded as an undo state.
    JustPressedLoad = true;
    pressDefaultLook();
    JustPressedLoad = false;
    if (auto* hair = DefaultHairBTN ? DefaultHairBTN->get<BTNHair>() : nullptr)
        CurrentActiveHair = hair->attachedClothingItem;
    if (auto* back = DefaultHairBackBTN ? DefaultHairBackBTN->get<BTNHair>() : nullptr)
        CurrentActiveHairBack = back->attachedClothingItem;
    // Comes last, once the flag is down and the hair fields are filled, so the complete default
    // look is one state and undo has it to go back to.
    if (auto* history = lookHistory()) history->recordLook();
}

LookHistory* ActiveItems::lookHistory() const { return object()->get<LookHistory>(); }

SlotKeeper* ActiveItems::slotKeeper() const {
    return PlayerwithScript ? PlayerwithScript->get<SlotKeeper>() : nullptr;
}

StageColours* ActiveItems::stageColours() const { return object()->get<StageColours>(); }

// Presses through the buttons' own behaviours, so the pieces go on by the same path as a player's
// choice. It does not set JustPressedLoad itself: the caller does that around the call. A missing
// button just leaves its piece out.
void ActiveItems::pressDefaultLook() {
    for (platform::SceneObject* b :
         {DefaultEyeBTN, DefaultHairBTN, DefaultHairBackBTN, DefaultEyebrowsBTN, DefaultMouthBTN})
        if (auto* hair = b ? b->get<BTNHair>() : nullptr) hair->ClickedOnItem();
    if (auto* shorts = DefaultShortBTN ? DefaultShortBTN->get<BTN_Instantiate>() : nullptr)
        shorts->TurnItemOn();
}

namespace {

// The pieces the default look is made of, each in its own kind.
std::vector<BTNHair*> defaultPieces(const ActiveItems& r) {
    // Buttons without a CategoryParent are left out here, which is why the callers can read the
    // holder's name without a null check.
    std::vector<BTNHair*> out;
    for (platform::SceneObject* b :
         {r.DefaultEyeBTN, r.DefaultHairBTN, r.DefaultHairBackBTN, r.DefaultEyebrowsBTN, r.DefaultMouthBTN})
        if (auto* piece = b ? b->get<BTNHair>() : nullptr; piece && piece->CategoryParent)
            out.push_back(piece);
    return out;
}

// An item counts only when it is in the stage list, switched on and a direct child of the holder.
// One that is listed but switched off leaves the kind bare.
bool wearsAnyIn(const ActiveItems& r, const platform::SceneObject* holder) {
    return std::any_of(
        r.PlayerSelectedActiveItem.begin(), r.PlayerSelectedActiveItem.end(),
        [&](platform::SceneObject* e) { return e && e->activeSelf() && e->parent() == holder; });
}

}  // namespace

void ActiveItems::PutDefaultFaceBack(const std::vector<std::string>& leftBare) {
    for (BTNHair* piece : defaultPieces(*this)) {
        // Checked again for each piece just before its press, so a kind that is already worn keeps
        // what it has.
        if (wearsAnyIn(*this, piece->CategoryParent)) continue;
        if (std::find(leftBare.begin(), leftBare.end(), piece->CategoryParent->name()) != leftBare.end())
            continue;
        // The old value is put back instead of false, because the caller may itself be in the
        // middle of a load. Clearing the flag here would let the rest of that load record undo
        // states.
        const bool loading = JustPressedLoad;
        JustPressedLoad = true;
        piece->ClickedOnItem();
        JustPressedLoad = loading;
    }
}

std::vector<std::string> ActiveItems::BareFaceKinds() const {
    std::vector<std::string> out;
    // Uses the same pieces and the same test as PutDefaultFaceBack(), so the names can be handed
    // to it later as `leftBare`. A kind with no default button is never reported.
    for (BTNHair* piece : defaultPieces(*this))
        if (!wearsAnyIn(*this, piece->CategoryParent)) out.push_back(piece->CategoryParent->name());
    return out;
}

void ActiveItems::PutDefaultShortsBack() {
    auto* shorts = DefaultShortBTN ? DefaultShortBTN->get<BTN_Instantiate>() : nullptr;
    if (!shorts) return;
    // Saved and restored as in PutDefaultFaceBack(): the shorts join the caller's change without a
    // record of their own.
    const bool loading = JustPressedLoad;
    JustPressedLoad = true;
    shorts->TurnItemOn();
    JustPressedLoad = loading;
}

void ActiveItems::start() {
    platform::Prefs* store = prefs(engine());
    // Only the key's presence matters, not its value. With no store the tutorial is not opened, as
    // there would be no way to remember that it had been shown.
    if (!store || store->hasKey("notfirsttimeopening")) return;
    store->setInt("notfirsttimeopening", 1);
    if (auto* button = TutorialBTN ? TutorialBTN->get<platform::Button>() : nullptr) button->onClick.invoke();
    store->save();
}

// The order matters. The arms are fitted before the look is recorded, so the undo state holds the
// arms she ends up with. The undo buttons only copy their two flags, so they are refreshed after
// recordLook() to show any change it makes to them.
void ActiveItems::ThingsThatUpdateEveryClick() {
    if (JustPressedLoad) return;
    FitArms();
    if (auto* history = lookHistory()) history->recordLook();
    ActivateDeactivateUndoButtons();
    ActivateDeactivateMagnetButton();
    ActivateDeactivateFlipButton();
    ActivateDeactivateBringToTopButton();
    ActivateDeactivateDelButton();
    CheckifSnapping();
    // Only the first entry is looked at. Once that item no longer shows, the leg state is worked
    // out afresh from the bottoms still worn.
    if (!CustomLegs.empty() && CustomLegs.front() && !CustomLegs.front()->activeInHierarchy())
        LegsOfWornBottom();
}

// Rebuilds the leg state from nothing instead of adjusting it. The first child of PantsCategory
// that is switched on, in the stage list and hides the base legs wins, so CustomLegs ends with one
// entry or none. CheckBaseLegs() comes last because it needs the finished flag and list.
void ActiveItems::LegsOfWornBottom() {
    CustomLegs.clear();
    BaseLegsHidden = false;
    if (PantsCategory)
        for (platform::SceneObject* c : PantsCategory->children())
            if (BTN_Instantiate* b = wardrobeButtonOf(c);
                b && b->HideBaseLegs && c->activeSelf() &&
                std::ranges::find(PlayerSelectedActiveItem, c) != PlayerSelectedActiveItem.end()) {
                BaseLegsHidden = true;
                CustomLegs.push_back(c);
                break;
            }
    CheckBaseLegs();
}

void ActiveItems::setAccepts(platform::SceneObject* button, bool accepts) {
    if (auto* b = button ? button->get<platform::Button>() : nullptr) b->setInteractable(accepts);
}

void ActiveItems::ActivateDeactivateUndoButtons() {
    setAccepts(ButtonUndo, UndoBtnActive);
    setAccepts(ButtonRedo, RedoBtnActive);
}

void ActiveItems::ActivateDeactivateMagnetButton() { setAccepts(ButtonMagnet, ThereHasBeenMovement); }

void ActiveItems::ActivateDeactivateFlipButton() { setAccepts(ButtonFlip, !FlippableItems.empty()); }

// Collects worn items on the "Default" sorting layer. The check for an existing entry is
// essential, as this runs after each change: a lone item added twice would make the size 2 and
// light the button with nothing to pass in front of. This method adds entries but takes none out.
void ActiveItems::ActivateDeactivateBringToTopButton() {
    for (platform::SceneObject* e : PlayerSelectedActiveItem) {
        auto* s = spriteOf(e);
        if (s && s->sortingLayer() == "Default" && !contains(DefaultLayerItems, e))
            DefaultLayerItems.push_back(e);
    }
    setAccepts(ButtonbringtoTop, DefaultLayerItems.size() > 1);
}

// Off unless some worn item lies outside the face and hair holders. With just eyes, mouth and hair
// on, it stays off; one top or one make-up item turns it on, since MakeUpCategory is not among the
// exceptions.
void ActiveItems::ActivateDeactivateDelButton() {
    setAccepts(ButtonDelete, false);
    const ObjectList faceAndHair = {EyeCategory,   EyeBrowCategory, MouthCategory, HairCategory1,
                                    HairCategory2, HairCategory3,   HairCategory4};
    for (platform::SceneObject* e : PlayerSelectedActiveItem) {
        if (e && !contains(faceAndHair, e->parent())) {
            setAccepts(ButtonDelete, true);
            return;
        }
    }
}

// Worn items carry one drag behaviour or the other; the magnet reaches both.
void ActiveItems::CheckifSnapping() {
    // The flag is copied onto items worn at this moment. One put on later gets it at the next
    // ThingsThatUpdateEveryClick(), which is why that calls here too.
    for (platform::SceneObject* e : PlayerSelectedActiveItem) {
        if (!e) continue;
        if (auto* drag = e->get<DragandDrop>()) drag->SnaptoPlace = SnappingIsOn;
        if (auto* older = e->get<MoveSystem>()) older->SnaptoPlace = SnappingIsOn;
    }
}

// Changes the magnet for this run only; MagnetSliderValueChanged() is the one that also stores the
// choice.
void ActiveItems::SnapOn() {
    SnappingIsOn = true;
    CheckifSnapping();
}

void ActiveItems::SnapOff() {
    SnappingIsOn = false;
    CheckifSnapping();
}

void ActiveItems::MagnetSliderValueChanged() {
    auto* slider = SettingsMagnetSwitch ? SettingsMagnetSwitch->get<platform::Slider>() : nullptr;
    // A missing slider reads as off, and that is what gets stored.
    SnappingIsOn = slider && slider->value() != 0;
    CheckifSnapping();
    if (platform::Prefs* store = prefs(engine())) {
        store->setInt("snapMagnet", SnappingIsOn ? 1 : 0);
        store->save();
    }
}

// Drops null and switched-off entries, then numbers the rest from the front down: three items left
// get 3, 2 and 1, so the front item draws on top. The relative order of the items kept does not
// change.
void ActiveItems::PurgeAndRenumber() {
    std::erase_if(PlayerSelectedActiveItem, [](platform::SceneObject* e) {
        if (e && e->activeSelf()) return false;
        setSortingOrder(e, 0);
        return true;
    });
    const int n = static_cast<int>(PlayerSelectedActiveItem.size());
    for (int i = 0; i < n; ++i) setSortingOrder(PlayerSelectedActiveItem[i], n - i);
}

// Moves an item to the head of the list, or adds it if it is new. With A, B, C at 3, 2, 1,
// bringing C forward lowers A and B to 2 and 1 and gives C 3. An item already in front is left
// alone, orders included.
void ActiveItems::BringToFront(platform::SceneObject* item) {
    auto& list = PlayerSelectedActiveItem;
    if (!list.empty() && list.front() == item) return;
    std::erase(list, item);
    for (platform::SceneObject* e : list) setSortingOrder(e, sortingOrderOf(e) - 1);
    // In front of the item that was: a look rebuilt from a record keeps the record's orders, which
    // may stand higher than the list is long.
    const int front = list.empty() ? 0 : sortingOrderOf(list.front()) + 1;
    list.insert(list.begin(), item);
    // The larger of the two keeps the item on top in either case. For a rebuilt look with A at 9
    // and B at 7, bringing B forward lowers A to 8 and gives B 9, where the list size of 2 would
    // have put it behind. In an empty list the item gets 1.
    setSortingOrder(item, std::max(static_cast<int>(list.size()), front));
}

void ActiveItems::FitDefaultShirt() {
    defaultShirtToggle = std::none_of(
        PlayerSelectedActiveItem.begin(), PlayerSelectedActiveItem.end(), [this](platform::SceneObject* e) {
            // The parent is tested for null first, so an item without a parent cannot match a
            // holder that was never wired.
            return e && e->activeSelf() && e->parent() &&
                   (e->parent() == TopCategory || e->parent() == DressCategory ||
                    e->parent() == UnderGarmentCategory);
        });
    getDefaultShirt();
}

void ActiveItems::FitToWhatSheWears() {
    FitDefaultShirt();
    // The front mask being on is the sign that a second colour is in use. When it is off the hair
    // is left undyed.
    if (SecondHairMask && SecondHairMask->activeSelf()) ShowDyeOnWornHair();
}

void ActiveItems::getDefaultShirt() {
    if (DefaultShirt) DefaultShirt->setActive(defaultShirtToggle);
}

// Writes the slot labels only; the looks themselves go through saveSlot().
void ActiveItems::SaveActiveItems() {
    if (auto* slots = slotKeeper()) slots->writeSlotLabels(*this);
}

// Each slot button's entry point goes through the slot controller, which runs the timed flow.
void ActiveItems::SaveActiveItemsWithCamera1() { saveSlot(1); }
void ActiveItems::SaveActiveItemsWithCamera2() { saveSlot(2); }
void ActiveItems::SaveActiveItemsWithCamera3() { saveSlot(3); }
void ActiveItems::SaveActiveItemsLoad1() { loadSlot(1); }
void ActiveItems::SaveActiveItemsLoad2() { loadSlot(2); }
void ActiveItems::SaveActiveItemsLoad3() { loadSlot(3); }

void ActiveItems::saveSlot(int slot) {
    if (auto* slots = slotKeeper()) slots->saveSlot(slot);
}

void ActiveItems::loadSlot(int slot) {
    if (auto* slots = slotKeeper()) slots->loadSlot(slot);
}

void ActiveItems::TakeSlotLabels(std::vector<std::string> labels) {
    // A shorter file (written by hand, or by an older build) must not leave page slots without an
    // entry: those keep the labels they have.
    if (labels.size() < SaveSection.size())
        labels.insert(labels.end(), SaveSection.begin() + static_cast<std::ptrdiff_t>(labels.size()),
                      SaveSection.end());
    // A list at least as long as the present one replaces it whole. With five labels held and two
    // read, the first two come from the file and the last three stay.
    SaveSection = std::move(labels);
}

// Runs across frames, setting the alpha once a frame from the time elapsed, so the fade takes the
// same time at any frame rate. A group without a UiGroup ends it at once.
platform::Routine ActiveItems::FadeCanvasUB(platform::SceneObject* group, float startAlpha, float endAlpha,
                                            float duration) {
    auto* ui = group ? group->get<platform::UiGroup>() : nullptr;
    if (!ui) co_return;
    const double startTime = engine()->time();
    const double endTime = startTime + duration;
    ui->setAlpha(startAlpha);
    for (;;) {
        const double now = engine()->time();
        if (now > endTime) {
            // Sets the exact end value, since the last frame before the end seldom lands on it.
            ui->setAlpha(endAlpha);
            co_return;
        }
        // The step assumes the two alphas lie 1 apart, as every fade here does (0 to 1, 1 to 0).
        const float progress = static_cast<float>((now - startTime) / duration);
        // From 1 to 0 over 0.5 seconds, 0.1 seconds in, progress is 0.2 and the alpha 0.8.
        ui->setAlpha(endAlpha < startAlpha ? startAlpha - progress : startAlpha + progress);
        co_await platform::endOfFrame();
    }
}

}  // namespace game
