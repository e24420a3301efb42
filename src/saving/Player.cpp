#include "saving/Player.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "menus/PanelOpener.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/Label.hpp"
#include "saving/HistoryStates.hpp"
#include "saving/ItemKeys.hpp"
#include "saving/PersistentSaveSystem.hpp"
#include "saving/SaveFiles.hpp"
#include "saving/SaveLoadFlow.hpp"
#include "saving/SaveSlotNumber.hpp"
#include "saving/SaveSlotPicture.hpp"
#include "saving/SaveSystem.hpp"
#include "saving/WornLook.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/BTNAccessories.hpp"
#include "stage/BTNHair.hpp"
#include "stage/BTNItem.hpp"
#include "stage/BTN_Instantiate.hpp"
#include "stage/BTN_InstantiateACC.hpp"
#include "stage/DragandDrop.hpp"
#include "stage/StageObjects.hpp"

namespace game {

namespace {

void playSound(platform::SceneObject* source) {
    if (auto* s = source ? source->get<platform::AudioSource>() : nullptr) s->play();
}

// Worn means both switched on and in the registry's list; a hidden object still listed does not
// count.
bool wornNow(const ActiveItems& r, platform::SceneObject* o) {
    return o && o->activeSelf() && contains(r.PlayerSelectedActiveItem, o);
}

const std::string& templateName(const BTN_Instantiate& b) {
    // The static string gives the returned reference something lasting to point to when a button
    // has no template.
    static const std::string none;
    return b.attachedClothingItem ? b.attachedClothingItem->name() : none;
}

// Whether `name` is a copy that `button` makes: "<its template>(Clone)ACNumber<n>".
bool isCopyOf(const std::string& name, const BTN_Instantiate& button) {
    // The kind is checked first because copyTemplateName() cuts 15 characters without looking at
    // what they are.
    if (classifyKey(name) != KeyKind::Copy || !button.attachedClothingItem) return false;
    auto templ = copyTemplateName(name);
    return templ && *templ == templateName(button);
}

int copyNumber(const std::string& name) {
    std::size_t start = name.size();
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') --start;
    // At most nine digits are taken, since 999999999 still fits an int and std::stoi would throw
    // on a number that does not. "Bow2(Clone)ACNumber10" gives 10, and a name without trailing
    // digits gives 0.
    const std::string digits = name.substr(start, 9);
    return digits.empty() ? 0 : std::stoi(digits);
}

}  // namespace

ActiveItems* Player::registry() const { return registryOf(ScriptHolder); }

void Player::awake() { GatherButtons(); }

// Starts the list afresh, so it can be called again without doubling entries. Buttons stand in
// page order and then child order, and that order matters: where two buttons share a template
// name, a rebuild uses the first.
void Player::GatherButtons() {
    Btn_List.clear();
    for (platform::SceneObject* page : Btn_Content_Array)
        if (page)
            for (platform::SceneObject* b : page->children()) Btn_List.push_back(b);
    platform::Log::info("Count of Btn_List" + std::to_string(Btn_List.size()));
}

bool Player::SavePlayer(int fileNumber) {
    ActiveItems* r = registry();
    if (!r) return false;
    platform::Log::info("=================SAVING====================");
    playSound(r->BTNSound);
    storage.clear(), savedints.clear(), savedpos.clear(), savedPosList.clear(), itemVector.clear(),
        savedflip.clear();
    saveslot = r->SaveSlot;
    selectedPose = r->SelectedPose;
    selectedColour = r->SelectedColour;
    SecondSelectedColour = r->SecondSelectedColour;
    SelectedEyeColour = r->SelectedEyeColour;
    SelectedSkinColour = r->SelectedSkinColour;
    SelectedShirtColour = r->SelectedShirtColour;
    SelectedJacketColour = r->SelectedJacketColour;
    SelectedDressColour = r->SelectedDressColour;
    SelectedBottomColour = r->SelectedBottomColour;
    BaseLegsHidden = r->BaseLegsHidden;
    CustomPoseButNoHandsLeft = r->CustomPoseButNoHandsLeft;
    CustomPoseButNoHandsRight = r->CustomPoseButNoHandsRight;
    EyesCovered = r->EyesCovered;
    CustomPoseAndHandsLeft = r->CustomPoseAndHandsLeft;
    CustomPoseAndHandsRight = r->CustomPoseAndHandsRight;
    recordWornLook(*r, savedints, itemVector, savedflip);
    const SaveFolder folder = SaveFolder::of(engine());
    const bool written = SaveSystem::SavePlayer(folder, *this, fileNumber);
    // Beside the record, which has no place for them: the face and hair kinds she wears nothing
    // of, and the items whose arm the pose pressed after them hides.
    if (written)
        SaveSystem::SaveBareKinds(folder, fileNumber, itemVector, r->BareFaceKinds(), keysUnderPose(*r));
    platform::Log::info("=================END SAVING====================");
    return written;
}

bool Player::LoadPlayer(int fileNumber) {
    ActiveItems* r = registry();
    if (!r) return false;
    platform::Log::info("=================LOADING====================");
    // The record first: a damaged or foreign file leaves the look on the stage whole.
    auto data = SaveSystem::LoadPlayer(SaveFolder::of(engine()), fileNumber);
    if (!data) {
        r->JustPressedLoad = false;
        if (SaveSystem::saveSystemFileNotFound) {
            // An empty slot holds the default look.
            r->ResetGame();
            playSound(r->BTNSound);
            return false;
        }
        platform::Log::error("Slot " + std::to_string(fileNumber) +
                             " holds no look to load; the stage is left as it was");
        return false;
    }
    r->ResetGame();
    // The record alone says what she wears: a default piece the reset put on comes back only
    // where the look held it.
    for (platform::SceneObject* e : r->PlayerSelectedActiveItem)
        if (e) e->setActive(false);
    r->PlayerSelectedActiveItem.clear();
    r->JustPressedLoad = true;
    playSound(r->BTNSound);
    platform::Log::info("storedValues " + std::to_string(data->storedValues.size()) + ", itemPos " +
                        std::to_string(data->itemPos.size()) + ", savedflip " +
                        std::to_string(data->savedflip.size()));
    if (auto* opener = r->PanelOpener ? r->PanelOpener->get<game::PanelOpener>() : nullptr)
        opener->ClosePanel();
    r->SelectedPose = data->selectedPose;
    r->SelectedColour = data->selectedColour;
    r->CustomPoseButNoHandsLeft = data->CustomPoseButNoHandsLeft;
    r->CustomPoseButNoHandsRight = data->CustomPoseButNoHandsRight;
    r->CustomPoseAndHandsLeft = data->CustomPoseAndHandsLeft;
    r->CustomPoseAndHandsRight = data->CustomPoseAndHandsRight;
    r->CheckPoses();
    r->SecondSelectedColour = data->SecondSelectedColour;
    r->SelectedEyeColour = data->SelectedEyeColour;
    r->SelectedSkinColour = data->SelectedSkinColour;
    r->SelectedShirtColour = data->SelectedShirtColour;
    r->SelectedJacketColour = data->SelectedJacketColour;
    r->SelectedDressColour = data->SelectedDressColour;
    r->SelectedBottomColour = data->SelectedBottomColour;
    r->MainPanelClosed = data->MainPanelClosed;
    r->GetSelectedHairColour();
    r->GetSelectedColour();
    r->BaseLegsHidden = data->BaseLegsHidden;
    r->CheckBaseLegs();
    r->EyesCovered = data->EyesCovered;
    r->CheckCoverEyes();
    RefreshNameFields();
    RebuildItems(data->itemPos, data->storedValues, data->savedflip, tempObj);
    putUnderPoseAgain(*r, SaveSystem::LoadUnderPose(SaveFolder::of(engine()), fileNumber, data->itemPos));
    r->ArmsAsRecorded(data->CustomPoseButNoHandsLeft, data->CustomPoseButNoHandsRight,
                      data->CustomPoseAndHandsLeft, data->CustomPoseAndHandsRight);
    // A face or hair kind the record has nothing of gets its default piece, as after a reset: a
    // record edited, or from another writer, or naming no item at all, is never a girl without eyes
    // or hair. Only a kind the file beside it says this very look left bare (a default piece the
    // player deleted) stays bare.
    r->PutDefaultFaceBack(SaveSystem::LoadBareKinds(SaveFolder::of(engine()), fileNumber, data->itemPos));
    if (r->SecondHairOn) r->ShowDyeOnWornHair();
    // The eyes covered as recorded, whichever piece the rebuild pressed last.
    r->EyesCovered = data->EyesCovered;
    r->CheckCoverEyes();
    r->GetSelectedColour();
    r->JustPressedLoad = false;
    r->ActivateDeactivateMagnetButton();
    r->ActivateDeactivateFlipButton();
    r->ActivateDeactivateBringToTopButton();
    r->ActivateDeactivateDelButton();
    // The reset's state holds this look, not the default one: undo goes back to the look she wore
    // before the load, and redo from there to this one.
    if (auto* history = r->object()->get<HistoryStates>()) {
        history->RecordOverCurrentState();
        history->keepColours();
    }
    platform::Log::info("=================END LOADING====================");
    return true;
}

// An object without a SaveSlotNumber leaves the earlier selection standing. The number stored is
// the file number the page gave the slot, not its position 1 to 3.
void Player::select(platform::SceneObject* slotNumber) {
    auto* number = slotNumber ? slotNumber->get<SaveSlotNumber>() : nullptr;
    if (!number) return;
    SelectedSection = number->Filenumber;
    platform::Log::info("Selected Slot" + std::to_string(SelectedSection));
}

void Player::Selectedslot1() { select(SectionNumber); }
void Player::Selectedslot2() { select(SectionNumber2); }
void Player::Selectedslot3() { select(SectionNumber3); }

// ---- pages, names and deleting

namespace {

// Only the digits 0 to 9, at most three of them: anything longer is no page however it reads.
std::optional<int> pageNumber(const std::string& text) {
    // The length limit also keeps the sum below within 999, so it cannot overflow.
    if (text.empty() || text.size() > 3) return std::nullopt;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    // Catches what the digit test lets through: "000" comes out as 0 and is refused, while "007"
    // is page 7.
    if (n < 1 || n > Player::kLastPage) return std::nullopt;
    return n;
}

void showText(platform::SceneObject* o, const std::string& text) {
    if (!o) return;
    // An object with both parts is treated as an input field, and its text is set without a
    // notification.
    if (auto* field = o->get<platform::InputField>())
        field->setTextWithoutNotify(text);
    else if (auto* label = o->get<platform::Label>())
        label->setText(text);
}

void refreshPicture(platform::SceneObject* widget) {
    if (auto* picture = widget ? widget->get<SaveSlotPicture>() : nullptr) picture->RefreshSavedImages();
}

}  // namespace

void Player::setNameField(platform::SceneObject* field, const std::string& text) {
    // A field the player is typing into keeps what is typed.
    if (auto* input = field ? field->get<platform::InputField>() : nullptr; input && input->isEditing())
        return;
    showText(field, text);
}

// Fills all three fields, also with nothing: a slot whose number is missing or outside SaveSection
// gets an empty text, so a name from the page shown before does not linger. CheckFileText()
// differs in that it skips empty labels.
void Player::RefreshNameFields() {
    ActiveItems* r = registry();
    platform::SceneObject* fields[] = {Sect1Text, Sect2Text, Sect3Text};
    platform::SceneObject* numbers[] = {SectionNumber, SectionNumber2, SectionNumber3};
    for (int k = 0; k < 3; ++k) {
        auto* number = numbers[k] ? numbers[k]->get<SaveSlotNumber>() : nullptr;
        std::string label;
        if (r && number && number->Filenumber >= 0 &&
            static_cast<std::size_t>(number->Filenumber) < r->SaveSection.size())
            label = r->SaveSection[static_cast<std::size_t>(number->Filenumber)];
        setNameField(fields[k], label);
    }
}

void Player::showPageNumber() {
    ActiveItems* r = registry();
    if (!r) return;
    showText(currentPage, std::to_string(r->CurrentPage));
    showText(currentPagePlaceholder, std::to_string(r->CurrentPage));
    // The arrows are switched off at the ends of the range, matching the limits NextPage() and
    // PrevPage() test for themselves.
    if (auto* b = prevPageButton ? prevPageButton->get<platform::Button>() : nullptr)
        b->setInteractable(r->CurrentPage > 1);
    if (auto* b = nextPageButton ? nextPageButton->get<platform::Button>() : nullptr)
        b->setInteractable(r->CurrentPage < kLastPage);
}

// Brings the whole slot panel in line with CurrentPage, so callers change that field first. The
// slot numbers are set before the pictures and names, because the names are looked up by those
// numbers.
void Player::ShowPage() {
    ActiveItems* r = registry();
    if (!r) return;
    // The file number of the page's first slot; the other two follow it directly. If it is 4, the
    // slots get 4, 5 and 6.
    r->LoadPageAdd = fileNumber(r->CurrentPage, 1);
    platform::SceneObject* numbers[] = {SectionNumber, SectionNumber2, SectionNumber3};
    for (int k = 0; k < 3; ++k)
        if (auto* number = numbers[k] ? numbers[k]->get<SaveSlotNumber>() : nullptr)
            number->setFilenumber(r->LoadPageAdd + k);
    // Each refresh selects its own slot, so the third slot is selected afterwards.
    refreshPicture(SaveSlot1);
    refreshPicture(SaveSlot2);
    refreshPicture(SaveSlot3);
    showPageNumber();
    RefreshNameFields();
}

void Player::NextPage() {
    ActiveItems* r = registry();
    if (!r) return;
    // Played before the limit is tested, so a press on the last page is still heard.
    playSound(r->BTNSound);
    if (r->CurrentPage >= kLastPage) {
        platform::Log::info("CurrentPage is 999, Cannot go Next Page");
        return;
    }
    ++r->CurrentPage;
    // Works out the first file number for the log only; ShowPage() is what stores it in
    // LoadPageAdd.
    platform::Log::info("CurrentPage " + std::to_string(r->CurrentPage) + ", LoadPageAdd " +
                        std::to_string(fileNumber(r->CurrentPage, 1)));
    ShowPage();
}

void Player::PrevPage() {
    ActiveItems* r = registry();
    if (!r) return;
    playSound(r->BTNSound);
    if (r->CurrentPage <= 1) {
        // Also pulls a page number below 1 back into range.
        r->CurrentPage = 1;
        return;
    }
    --r->CurrentPage;
    ShowPage();
}

// Goes to the page typed in. Text that is not a page changes nothing and returns false.
bool Player::SubmitPageNumber(const std::string& pgno) {
    ActiveItems* r = registry();
    if (!r) return false;
    const auto page = pageNumber(pgno);
    if (!page) {
        platform::Log::info("\"" + pgno + "\" is no page from 1 to 999; the page stays " +
                            std::to_string(r->CurrentPage));
        // Puts the current page number back over the rejected text.
        showPageNumber();
        return false;
    }
    r->CurrentPage = *page;
    ShowPage();
    return true;
}

// The slot is a position on the page, 1 to 3. It is selected first because DeleteSaveFile() works
// on the selection; other values do nothing.
void Player::DeleteSlot(int slot) {
    if (slot == 1) Selectedslot1();
    if (slot == 2) Selectedslot2();
    if (slot == 3) Selectedslot3();
    if (slot >= 1 && slot <= 3) DeleteSaveFile();
}

void Player::DeleteSaveFile() {
    ActiveItems* r = registry();
    if (!r) return;
    playSound(r->Sound_Bin);
    const SaveFolder folder = SaveFolder::of(engine());
    const int n = SelectedSection;
    SaveSystem::DeleteFile(folder, n);
    // The name goes with the look: while the look is still there, so is its name.
    if (checkSaveFile(folder, SaveSystem::outfitPath(folder, n)) == FileCheck::Missing && n >= 0 &&
        static_cast<std::size_t>(n) < r->SaveSection.size() &&
        !r->SaveSection[static_cast<std::size_t>(n)].empty())
        r->SaveSection[static_cast<std::size_t>(n)] = "";
    RefreshNameFields();
    CheckFileText();
    refreshPicture(SaveSlot1);
    refreshPicture(SaveSlot2);
    refreshPicture(SaveSlot3);
}

// Shows the labels that are not empty and leaves the other fields as they are. It then calls
// SaveActiveItems() on the registry, even when no label was shown.
void Player::CheckFileText() {
    ActiveItems* r = registry();
    if (!r) return;
    platform::SceneObject* fields[] = {Sect1Text, Sect2Text, Sect3Text};
    platform::SceneObject* numbers[] = {SectionNumber, SectionNumber2, SectionNumber3};
    for (int k = 0; k < 3; ++k) {
        auto* number = numbers[k] ? numbers[k]->get<SaveSlotNumber>() : nullptr;
        if (!number || number->Filenumber < 0 ||
            static_cast<std::size_t>(number->Filenumber) >= r->SaveSection.size())
            continue;
        const std::string& label = r->SaveSection[static_cast<std::size_t>(number->Filenumber)];
        if (label.empty()) continue;
        setNameField(fields[k], label);
        platform::Log::info(label);
    }
    r->SaveActiveItems();
}

// A recorded copy comes back once: the hidden copy of that name if there is one (a deleted copy,
// or one the restore switched off), else a new copy from its button, whatever its count says.
platform::SceneObject* Player::copyFor(const std::string& key, BTN_Instantiate& button, ActiveItems& r) {
    // The whole name must match, number included, so a search for "Bow2(Clone)ACNumber1" does not
    // pick up number 10. A copy that is on or still listed as worn is left alone.
    auto hidden = [&](platform::SceneObject* o) {
        return o && !o->activeSelf() && o->name() == key && !contains(r.PlayerSelectedActiveItem, o);
    };
    platform::SceneObject* found = nullptr;
    // Walks the whole list but keeps the first match.
    for (platform::SceneObject* o : r.InactiveItemsList)
        if (hidden(o)) found = found ? found : o;
    // The inactive list may lack the copy, so the category's children are searched too. The
    // template sits out of this search, as it must stay a template.
    if (!found && button.CategoryParent)
        for (platform::SceneObject* o : button.CategoryParent->children())
            if (hidden(o) && o != button.attachedClothingItem) {
                found = o;
                break;
            }
    if (found) {
        // Once shown, the copy no longer belongs among the inactive items.
        std::erase(r.InactiveItemsList, found);
        found->setActive(true);
        r.BringToFront(found);
        return found;
    }
    // The button shows its last copy again before it makes the next; that one stays as it was.
    platform::SceneObject* last = button.attachedClothingItemClone;
    const bool lastShown = last && last->activeSelf();
    // Makes room for one more press. With a limit of 3 and a count of 3, the count becomes 2 so
    // that the button can still make a copy; countCopies() sets the true number after the rebuild.
    if (button.InstantiateCount >= button.MaxTimesToInstantiate)
        button.InstantiateCount = button.MaxTimesToInstantiate - 1;
    button.TurnACCon();
    platform::SceneObject* made = button.attachedClothingItemClone;
    // If the press brought back a last copy that had been hidden, it is hidden again, or the look
    // would gain a piece its record does not hold.
    if (last && last != made && !lastShown) last->setActive(false);
    // The same object as before means the press made nothing new. Null then makes RebuildItems()
    // skip this key.
    return made != last ? made : nullptr;
}

namespace {

// A wardrobe button's behaviours, looked up once for a whole rebuild: each of the look's keys asks
// every button, and a look-up by type walks the object's behaviours.
struct WardrobeButton {
    // A behaviour the object lacks is null, so each pointer is tested before use.
    BTNHair* hair = nullptr;
    BTN_Instantiate* item = nullptr;
    // The older buttons.
    BTNItem* inPlace = nullptr;
    BTNAccessories* accessory = nullptr;
    BTN_InstantiateACC* copies = nullptr;
};

// Drops null entries and keeps the order of Btn_List, on which the first-match searches below
// depend.
std::vector<WardrobeButton> wardrobeButtons(const std::vector<platform::SceneObject*>& list) {
    std::vector<WardrobeButton> out;
    out.reserve(list.size());
    for (platform::SceneObject* o : list)
        if (o)
            out.push_back({o->get<BTNHair>(), o->get<BTN_Instantiate>(), o->get<BTNItem>(),
                           o->get<BTNAccessories>(), o->get<BTN_InstantiateACC>()});
    return out;
}

// The older copy button whose template carries this name.
BTN_InstantiateACC* olderCopyButton(const std::string& templ, const std::vector<WardrobeButton>& buttons) {
    for (const WardrobeButton& button : buttons)
        if (BTN_InstantiateACC* b = button.copies; b && b->attachedClothingItem &&
                                                   !b->attachedClothingItem->destroyed() &&
                                                   b->attachedClothingItem->name() == templ)
            return b;
    return nullptr;
}

// A copy of an older copy button: the hidden copy of the key's name shows again, or the button
// makes one while it may. Older files key every copy of a button by its template's name alone
// (the copies shared one name then), so such a key takes any hidden copy of the template.
platform::SceneObject* olderCopyFor(const std::string& key, BTN_InstantiateACC& b, ActiveItems& r) {
    platform::SceneObject* templ = b.attachedClothingItem;
    const bool numbered = classifyKey(key) == KeyKind::Copy;
    const std::string copyName = templ->name() + "(Clone)";
    auto isThatCopy = [&](const platform::SceneObject* c) {
        return numbered ? c->name() == key : c->name() == templ->name() || c->name().starts_with(copyName);
    };
    if (b.parent)
        for (platform::SceneObject* c : b.parent->children())
            if (c != templ && isThatCopy(c) && !c->activeSelf() && !contains(r.PlayerSelectedActiveItem, c)) {
                c->setActive(true);
                r.BringToFront(c);
                return c;
            }
    const int before = b.InstantiateCount;
    b.TurnItemOn();
    if (b.InstantiateCount == before || r.PlayerSelectedActiveItem.empty()) return nullptr;
    return r.PlayerSelectedActiveItem.front();
}

// The template name an older file keys an older copy button's copy by: its own, or with "(Clone)".
std::string olderCopyTemplate(const std::string& key) {
    constexpr std::string_view kClone = "(Clone)";
    return key.ends_with(kClone) ? key.substr(0, key.size() - kClone.size()) : key;
}

// The older buttons show their own item in place: it comes back as it is, with no press (a press
// would record a state of its own while this one is rebuilt).
platform::SceneObject* olderItemFor(const std::string& key, const WardrobeButton& button, ActiveItems& r) {
    platform::SceneObject* item = button.inPlace     ? button.inPlace->attachedClothingItem
                                  : button.accessory ? button.accessory->attachedClothingItem
                                                     : nullptr;
    if (!item || item->name() != key) return nullptr;
    // A BTNItem shows one item of its group at a time, so all children of the parent are hidden
    // first. That includes the wanted item, which is why it is switched on only afterwards. A
    // BTNAccessories item leaves its neighbours as they are.
    if (button.inPlace && item->parent())
        for (platform::SceneObject* c : item->parent()->children()) c->setActive(false);
    item->setActive(true);
    r.BringToFront(item);
    return item;
}

// The first button of Btn_List whose template carries the key's name puts its item on, unless
// the item is on already: a second press would take it off (the default shorts after a reset, a
// companion its garment put on).
platform::SceneObject* pressFor(const std::string& key, const std::vector<WardrobeButton>& buttons,
                                ActiveItems& r) {
    for (const WardrobeButton& button : buttons) {
        if (platform::SceneObject* item = olderItemFor(key, button, r)) return item;
        if (button.copies && button.copies->attachedClothingItem &&
            button.copies->attachedClothingItem->name() == key) {
            // Looks still name items of the older copy button; the wardrobe should move them over.
            platform::Log::error("ObsoleteCSript, Change to BTN_Instantiate");
            return olderCopyFor(key, *button.copies, r);
        }
        if (auto* hair = button.hair) {
            if (!hair->attachedClothingItem || hair->attachedClothingItem->name() != key) continue;
            hair->ClickedOnItem();
            return hair->attachedClothingItemClone;
        }
        auto* b = button.item;
        if (!b || templateName(*b) != key) continue;
        if (!wornNow(r, b->attachedClothingItemClone)) b->TurnItemOn();
        if (b->ThishasExtraColours) {
            const std::pair<platform::SceneObject*, ObjectList*> lists[] = {
                {r.TopCategory, &r.shirtToColour},
                {r.DressCategory, &r.dressToColour},
                {r.JacketCategory, &r.jacketToColour},
                {r.PantsCategory, &r.bottomToColour}};
            for (const auto& [category, list] : lists)
                if (category && b->CategoryParent == category) {
                    list->clear();
                    list->push_back(b->attachedClothingItemClone);
                    break;
                }
        }
        return b->attachedClothingItemClone;
    }
    return nullptr;
}

}  // namespace

// Each accessory button counts the copies worn, so its limit is what the look shows.
void Player::countCopies(ActiveItems& r) {
    for (platform::SceneObject* o : Btn_List) {
        auto* b = o ? o->get<BTN_Instantiate>() : nullptr;
        // Buttons that are neither accessories nor given a limit keep their counter untouched.
        if (!b || !(b->ThisisAnAccessory || b->MaxTimesToInstantiate > 0)) continue;
        b->InstantiateCount = static_cast<int>(std::count_if(
            r.PlayerSelectedActiveItem.begin(), r.PlayerSelectedActiveItem.end(),
            [b](platform::SceneObject* e) { return e && e->activeSelf() && isCopyOf(e->name(), *b); }));
        // A copy shown again keeps its number: the button's next copy must not take it too.
        for (platform::SceneObject* e : r.PlayerSelectedActiveItem)
            if (e && e->activeSelf() && isCopyOf(e->name(), *b))
                b->UniqueACNumber = std::max(b->UniqueACNumber, copyNumber(e->name()));
        // Only switches buttons on again; a button at its limit is not switched off here.
        if (b->InstantiateCount < b->MaxTimesToInstantiate)
            if (auto* button = o->get<platform::Button>()) button->setInteractable(true);
    }
}

void Player::RebuildItems(const PositionTable& itemPos, const IntTable& storedValues, const BoolTable& flips,
                          platform::SceneObject*& current) {
    ActiveItems* registry = this->registry();
    if (!registry) return;
    ActiveItems& r = *registry;
    if (!r.CustomLegs.empty() && (!r.CustomLegs.front() || !r.CustomLegs.front()->activeInHierarchy())) {
        r.CustomLegs.clear();
        setMask(r.BaseBody, platform::MaskInteraction::None);
        r.BaseLegsHidden = false;
    }
    const std::vector<WardrobeButton> buttons = wardrobeButtons(Btn_List);
    // The object each key brought back, in record order.
    std::vector<std::pair<std::string, platform::SceneObject*>> made;
    if (itemPos.empty()) platform::Log::info("No items in dictionary");
    r.RebuildingLook = true;
    for (const auto& [key, place] : itemPos) {
        current = nullptr;
        switch (classifyKey(key)) {
            case KeyKind::Copy: {
                const auto templ = copyTemplateName(key);
                bool matched = false;
                for (const WardrobeButton& button : buttons) {
                    BTN_Instantiate* b = button.item;
                    if (b && templ && templateName(*b) == *templ) {
                        current = copyFor(key, *b, r);
                        matched = true;
                        break;
                    }
                }
                // The older copy button numbers its copies as accessory copies are numbered.
                if (BTN_InstantiateACC* older =
                        !matched && templ ? olderCopyButton(*templ, buttons) : nullptr) {
                    platform::Log::error("ObsoleteCSript, Change to BTN_Instantiate");
                    current = olderCopyFor(key, *older, r);
                }
                break;
            }
            case KeyKind::Stray:
                if (BTN_InstantiateACC* older = olderCopyButton(olderCopyTemplate(key), buttons))
                    current = olderCopyFor(key, *older, r);
                if (!current)
                    platform::Log::error(
                        "Shouldnt be saving a (Clone) without ACNumber. Fix the error in Save Player.");
                break;
            case KeyKind::Template:
                current = pressFor(key, buttons, r);
                break;
        }
        if (!current) continue;
        if (place.size() >= 3) putAtRecordedPlace(*current, platform::Vec3{place[0], place[1], place[2]});
        made.emplace_back(key, current);
    }
    r.RebuildingLook = false;
    countCopies(r);
    // The stage list in the record's order, front first; anything else still worn stays behind it.
    ObjectList ordered;
    for (const auto& [key, o] : made)
        if (wornNow(r, o) && !contains(ordered, o)) ordered.push_back(o);
    for (platform::SceneObject* o : r.PlayerSelectedActiveItem)
        if (!contains(ordered, o)) ordered.push_back(o);
    r.PlayerSelectedActiveItem = std::move(ordered);
    // An object made for a key takes that key's order and flip, whatever its own name now says;
    // the rest go by name.
    auto isFor = [&made](platform::SceneObject* e, const std::string& key) {
        for (const auto& [k, o] : made)
            if (o == e) return k == key;
        return e->name() == key || e->name() == key + "(Clone)";
    };
    for (const auto& [key, order] : storedValues)
        for (platform::SceneObject* e : r.PlayerSelectedActiveItem)
            if (e && isFor(e, key)) setSortingOrder(e, order);
    // A flip is the sign of the x scale as recorded: an instance shown again may be mirrored already.
    for (const auto& [key, o] : made) {
        auto* drag = o->get<DragandDrop>();
        if (!drag) continue;
        const bool flipped = flips.contains(key);
        drag->ThisisFlipped = flipped;
        platform::Vec3 scale = o->localScale();
        scale.x = flipped ? -std::fabs(scale.x) : std::fabs(scale.x);
        o->setLocalScale(scale);
    }
    for (const auto& [key, on] : flips)
        for (platform::SceneObject* e : r.PlayerSelectedActiveItem)
            if (e && isFor(e, key) && !e->get<DragandDrop>())
                platform::Log::error("Doesn't contain DragandDrop Script.");
}

void Player::references(platform::RefVisitor& v) {
    v.ref("ScriptHolder", ScriptHolder);
    v.ref("SectionNumber", SectionNumber);
    v.ref("SectionNumber2", SectionNumber2);
    v.ref("SectionNumber3", SectionNumber3);
    v.ref("Sect1Text", Sect1Text);
    v.ref("Sect2Text", Sect2Text);
    v.ref("Sect3Text", Sect3Text);
    v.ref("SaveSlot1", SaveSlot1);
    v.ref("SaveSlot2", SaveSlot2);
    v.ref("SaveSlot3", SaveSlot3);
    v.ref("currentPage", currentPage);
    v.ref("currentPagePlaceholder", currentPagePlaceholder);
    v.ref("prevPageButton", prevPageButton);
    v.ref("nextPageButton", nextPageButton);
    v.refs("Btn_Content_Array", Btn_Content_Array);
    v.refs("Btn_List", Btn_List);
    v.ref("tempObj", tempObj);
    v.value("SelectedSection", SelectedSection);
    v.value("level", level);
    v.value("health", health);
}

// Runs an operation by its name. Done says that the name was known and the call was made, not that
// it succeeded: the results of SavePlayer(), LoadPlayer() and SubmitPageNumber() are dropped here.
platform::InvokeResult Player::invoke(std::string_view operation, std::string_view argument) {
    if (operation == "SubmitPageNumber") {
        SubmitPageNumber(std::string(argument));
        return platform::InvokeResult::Done;
    }
    if (operation == "DeleteSlot") {
        // Only these three one-character texts pass, so the subtraction below gives exactly 1, 2
        // or 3.
        if (argument != "1" && argument != "2" && argument != "3") return platform::InvokeResult::BadArgument;
        DeleteSlot(argument[0] - '0');
        return platform::InvokeResult::Done;
    }
    if (operation == "NextPage")
        NextPage();
    else if (operation == "PrevPage")
        PrevPage();
    else if (operation == "DeleteSaveFile")
        DeleteSaveFile();
    else if (operation == "CheckFileText")
        CheckFileText();
    else if (operation == "SavePlayer")
        SavePlayer();
    else if (operation == "LoadPlayer")
        LoadPlayer();
    else if (operation == "Selectedslot1")
        Selectedslot1();
    else if (operation == "Selectedslot2")
        Selectedslot2();
    else if (operation == "Selectedslot3")
        Selectedslot3();
    else
        return platform::InvokeResult::UnknownOperation;
    return platform::InvokeResult::Done;
}

// The labels of earlier runs, whenever their file is there: the preference that marks a later
// start goes with a lost preferences file, and the next labels write would then replace good
// labels with empty ones. No file is normal until a slot or a full reset first writes it.
void Player::readSlotLabels(ActiveItems& r) {
    const SaveFolder files = SaveFolder::of(engine());
    const std::string labelsFile = PersistentSaveSystem::labelsPath(files);
    const FileCheck labelsThere = files.storage() ? checkSaveFile(files, labelsFile) : FileCheck::Missing;
    if (labelsThere == FileCheck::Present) {
        if (auto labels = PersistentSaveSystem::LoadPersistantSave(files))
            r.TakeSlotLabels(std::move(labels->SavedFileText));
    } else if (labelsThere == FileCheck::Missing && files.storage()) {
        platform::Log::info("No slot labels saved yet in " + labelsFile);
    }
}

bool Player::writeSlotLabels(const ActiveItems& r) {
    return PersistentSaveSystem::PersistentSave(SaveFolder::of(engine()), r);
}

void Player::saveSlot(int slot) {
    if (auto* flow = ScriptHolder ? ScriptHolder->get<SaveLoadFlow>() : nullptr) flow->Save(slot);
}

void Player::loadSlot(int slot) {
    if (auto* flow = ScriptHolder ? ScriptHolder->get<SaveLoadFlow>() : nullptr) flow->Load(slot);
}

}  // namespace game
