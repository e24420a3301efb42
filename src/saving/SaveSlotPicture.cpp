/*
 * Brings one slot's card in line with the files on disk: portrait, frame, empty mark and load
 * button. RefreshSavedImages calls the Player's slot selector first and only then builds its paths
 * from the shared static Player::SelectedSection, so that order matters. Pictures come through the
 * engine's SlotPortraits cache. The load button depends on the outfit file alone, so a slot can be
 * loadable without a portrait.
 */
#include "saving/SaveSlotPicture.hpp"

#include "platform/core/SceneObject.hpp"
#include "platform/ui/Ui.hpp"
#include "saving/Player.hpp"
#include "saving/SaveFiles.hpp"
#include "saving/SaveSystem.hpp"
#include "saving/SlotPortraits.hpp"

namespace game {

namespace {

void show(platform::SceneObject* o, bool on) {
    if (o) o->setActive(on);
}

}  // namespace

std::optional<platform::Sprite> SaveSlotPicture::LoadSprite(const std::string& path) {
    if (path.empty() || !engine()) return std::nullopt;
    auto sprite = SlotPortraits::of(*engine()).at(path);
    if (sprite) show(screenshot_backround, true);
    return sprite;
}

void SaveSlotPicture::RefreshSavedImages() {
    // With no player, or a slot number outside 1 to 3, nothing is selected here and the card shows
    // whichever section was already selected.
    auto* slots = player ? player->get<Player>() : nullptr;
    if (slots) {
        if (SelectedInitilaSlot == 3)
            slots->Selectedslot3();
        else if (SelectedInitilaSlot == 2)
            slots->Selectedslot2();
        else if (SelectedInitilaSlot == 1)
            slots->Selectedslot1();
    }
    const SaveFolder folder = SaveFolder::of(engine());
    // An empty folder path would turn section 3 into the relative path "3.png", so no picture is
    // looked up then.
    last_screenshot_save = folder.path().empty()
                               ? std::nullopt
                               : LoadSprite(SaveSystem::picturePath(folder, Player::SelectedSection));
    if (!last_screenshot_save) {
        show(pinkBG, false);
        show(screenshot_backround, false);
    } else {
        // LoadSprite has already switched this object on; here it only receives the picture.
        if (auto* image = screenshot_backround ? screenshot_backround->get<platform::UiImage>() : nullptr) {
            image->setSprite(*last_screenshot_save);
            image->setPreserveAspect(true);
        }
        show(pinkBG, true);
    }
    show(emptyMark, !last_screenshot_save);
    if (auto* load = loadButton ? loadButton->get<platform::Button>() : nullptr)
        load->setInteractable(
            !folder.path().empty() &&
            checkSaveFile(folder, SaveSystem::outfitPath(folder, Player::SelectedSection)) ==
                FileCheck::Present);
}

void SaveSlotPicture::references(platform::RefVisitor& v) {
    v.ref("player", player);
    v.ref("screenshot_backround", screenshot_backround);
    v.ref("pinkBG", pinkBG);
    v.ref("emptyMark", emptyMark);
    v.ref("loadButton", loadButton);
    v.value("SelectedInitilaSlot", SelectedInitilaSlot);
}

platform::InvokeResult SaveSlotPicture::invoke(std::string_view operation, std::string_view) {
    if (operation != "RefreshSavedImages") return platform::InvokeResult::UnknownOperation;
    RefreshSavedImages();
    return platform::InvokeResult::Done;
}
}  // namespace game
