/*
 * Runs the parts of a save slot: its number, its name, its portrait on the card and the taking of
 * that portrait. A submitted name first makes the slot's own number the registry's SaveSlot, then
 * becomes the SaveSection label at that index. The camera writes portraits as PNG files to the
 * paths SaveSystem gives, and slotPortrait and SaveSlotPicture read them back through one shared
 * cache. Each lookup compares the file's time and size with the cached ones, so a capture does not
 * have to tell the cache about the new file.
 */
#include "saving/SlotWidgets.hpp"

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>
#include <tuple>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Png.hpp"
#include "platform/system/Storage.hpp"
#include "platform/ui/Ui.hpp"
#include "saving/Player.hpp"
#include "saving/SaveFiles.hpp"
#include "saving/SaveSystem.hpp"
#include "stage/ActiveItems.hpp"

namespace game {

using platform::Log;
using platform::SceneObject;

// ---- file number

void SaveSlotNumber::setFilenumber(int number) {
    Filenumber = number;
    show();
}

// The player counts slots from 1; the files keep counting from 0.
void SaveSlotNumber::show() {
    if (auto* label = object()->get<platform::Label>()) label->setText(std::to_string(Filenumber + 1));
}

// Hands this widget's number to the registry, where SubmitName reads it back; the number is the
// file's, counted from 0.
void SaveSlotNumber::CorrectFilenumber() {
    if (ActiveItems* r = registryOf(ScriptHolder)) r->SaveSlot = Filenumber;
    Log::info("SaveSlot Saved into:" + std::to_string(Filenumber));
}

void SaveSlotNumber::references(platform::RefVisitor& v) {
    v.ref("ScriptHolder", ScriptHolder);
    v.value("Filenumber", Filenumber);
}

platform::InvokeResult SaveSlotNumber::invoke(std::string_view operation, std::string_view) {
    if (operation != "CorrectFilenumber") return platform::InvokeResult::UnknownOperation;
    CorrectFilenumber();
    return platform::InvokeResult::Done;
}

// ---- name field

bool SaveInputText::SubmitName(const std::string& filename) {
    ActiveItems* r = registryOf(ScriptHolder);
    if (!r) return false;
    // Must run before SaveSlot is read, or the name would land on the slot selected earlier.
    // Without a number widget the registry's current SaveSlot is used as it stands.
    if (auto* own = SlotNumber ? SlotNumber->get<SaveSlotNumber>() : nullptr) own->CorrectFilenumber();
    saveslot = r->SaveSlot;
    // With 3 labels the numbers 0 to 2 pass, while -1 and 3 are refused before any label is
    // touched.
    if (saveslot < 0 || static_cast<std::size_t>(saveslot) >= r->SaveSection.size()) {
        Log::error("Slot " + std::to_string(saveslot) + " has no label; the name is not kept");
        return false;
    }
    r->SaveSection[static_cast<std::size_t>(saveslot)] = filename;
    r->SaveActiveItems();
    return true;
}

// Compares with the text the field held when the edit began. With no input field on this object
// there is nothing to compare, so the text is submitted.
bool SaveInputText::NameEdited(const std::string& text) {
    if (auto* field = object()->get<platform::InputField>(); field && field->textAtEditStart() == text)
        return false;
    return SubmitName(text);
}

void SaveInputText::references(platform::RefVisitor& v) {
    v.ref("ScriptHolder", ScriptHolder);
    v.ref("SlotNumber", SlotNumber);
    v.value("saveslot", saveslot);
}

platform::InvokeResult SaveInputText::invoke(std::string_view operation, std::string_view argument) {
    if (operation != "SubmitName") return platform::InvokeResult::UnknownOperation;
    // The result is dropped: Done tells the caller that the operation is known, not that the name
    // was kept.
    SubmitName(std::string(argument));
    return platform::InvokeResult::Done;
}

// ---- portraits

namespace {

// One file as last decoded, good only while mtime and size both match the file on disk.
struct CachedPortrait {
    std::filesystem::file_time_type mtime;
    std::uintmax_t size = 0;
    std::optional<platform::Sprite> sprite;  // none: the file cannot be shown (logged once)
    // The value of portraitUses at the last lookup; the lowest one marks the picture left unused
    // the longest.
    std::uint64_t used = 0;
};

// Enough for the pages either side of the one shown; a player paging through all 999 must not
// keep every portrait (three quarters of a megabyte each) in memory.
constexpr std::size_t kCachedPortraits = 24;
// A counter in place of a clock: a higher value means a later use.
std::uint64_t portraitUses = 0;

// Keyed by the whole path, so the same file number in two save folders has two entries.
std::map<std::string, CachedPortrait>& portraitCache() {
    static std::map<std::string, CachedPortrait> cache;
    return cache;
}

// The bytes 0, 0, 4, 0 give 1024. Each byte is widened to unsigned before its shift, so a high
// first byte cannot run into a sign bit. The caller makes sure that four bytes follow `at`.
std::uint32_t bigEndian(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 |
           std::uint32_t(b[at + 3]);
}

// The header's size, read before any pixel is: a huge picture is refused without decoding it.
std::optional<std::string> oversized(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 24) return std::nullopt;  // the decoder says what is wrong
    // A PNG starts with an 8-byte signature, then a 4-byte chunk length and the 4-byte type IHDR,
    // which puts the width at byte 16 and the height at 20. Both end within the 24 bytes checked
    // above.
    const std::uint32_t w = bigEndian(bytes, 16), h = bigEndian(bytes, 20);
    // The limit itself is allowed: a side of 2048 passes, 2049 is refused.
    if (w > std::uint32_t(kMaxPortraitSide) || h > std::uint32_t(kMaxPortraitSide))
        return std::to_string(w) + " x " + std::to_string(h) + " px is larger than a portrait";
    return std::nullopt;
}

// The tests go from cheap to costly: the size on disk, the read, the size in the header, and only
// then the decoding. Each failure is logged with its reason and gives no sprite.
std::optional<platform::Sprite> decodePortrait(const std::string& path, std::uintmax_t size) {
    auto fail = [&](const std::string& why) -> std::optional<platform::Sprite> {
        Log::error("The portrait " + path + " is not shown: " + why);
        return std::nullopt;
    };
    if (size > kMaxPortraitBytes) return fail(std::to_string(size) + " bytes is larger than a portrait");
    std::string why;
    // The limit is given again here because the file may have grown since its size was taken.
    auto bytes = platform::readFileBytes(path, kMaxPortraitBytes, &why);
    if (!bytes) return fail(why);
    if (auto big = oversized(*bytes)) return fail(*big);
    auto image = platform::decodePng(*bytes, &why);
    if (!image || image->empty()) return fail(why.empty() ? "it holds no picture" : why);
    platform::Sprite sprite;
    sprite.pivot = {image->width() * 0.5f, image->height() * 0.5f};
    sprite.name = std::filesystem::path(path).filename().string();
    // Moves the pixels out of `image`, so the pivot has to be worked out from its width and height
    // before this.
    sprite.image = std::make_shared<const platform::Image>(std::move(*image));
    return sprite;
}

// Serves the cached result while the file is unchanged, and otherwise decodes it and replaces the
// entry. A failed decode is cached as well, as an entry without a sprite.
std::optional<platform::Sprite> portraitAt(const std::string& path) {
    auto& cache = portraitCache();
    std::error_code ec;
    const auto mtime = std::filesystem::last_write_time(path, ec);
    // The size is asked for only if the time was read, since a successful second call would clear
    // the first error from `ec`.
    const std::uintmax_t size = ec ? 0 : std::filesystem::file_size(path, ec);
    if (ec) {
        cache.erase(path);
        return std::nullopt;  // no file: the slot simply has no portrait
    }
    auto it = cache.find(path);
    if (it != cache.end() && it->second.mtime == mtime && it->second.size == size) {
        it->second.used = ++portraitUses;
        return it->second.sprite;
    }
    CachedPortrait entry{mtime, size, decodePortrait(path, size), ++portraitUses};
    // Copied out first, because `entry` is moved into the cache next.
    auto sprite = entry.sprite;
    cache.insert_or_assign(path, std::move(entry));
    // Only pictures are let go: a file that cannot be shown stays known, so it is logged once.
    std::size_t pictures = 0;
    auto oldest = cache.end();
    for (auto e = cache.begin(); e != cache.end(); ++e)
        if (e->second.sprite) {
            ++pictures;
            if (oldest == cache.end() || e->second.used < oldest->second.used) oldest = e;
        }
    // A call adds at most one picture, so letting one go is enough: the 25th pushes out the one
    // with the lowest `used`. That is never the new one, which has just taken the highest count.
    if (pictures > kCachedPortraits) cache.erase(oldest);
    return sprite;
}

void show(SceneObject* o, bool on) {
    if (o) o->setActive(on);
}

}  // namespace

std::optional<platform::Sprite> slotPortrait(const SaveFolder& folder, int n) {
    // With an empty folder path, file number 0 would become the relative path 0.png.
    if (folder.path().empty()) return std::nullopt;
    return portraitAt(SaveSystem::picturePathOf(folder, n));
}

// Failed entries go too, so a file that cannot be shown is logged again at its next lookup.
void forgetSlotPortraits() { portraitCache().clear(); }

// Turns the frame on itself when there is a picture; RefreshSavedImages relies on this and only
// ever turns the frame off.
std::optional<platform::Sprite> SaveSlotPicture::LoadSprite(const std::string& path) {
    if (path.empty()) return std::nullopt;
    auto sprite = portraitAt(path);
    if (sprite) show(screenshot_backround, true);
    return sprite;
}

void SaveSlotPicture::RefreshSavedImages() {
    // The slot is chosen first because the paths below follow Player::SelectedSection. With no
    // player, or a slot number other than 1 to 3, they use the section already selected.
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
    last_screenshot_save = folder.path().empty() ? std::nullopt : LoadSprite(SaveSystem::picturePath(folder));
    if (!last_screenshot_save) {
        show(pinkBG, false);
        show(screenshot_backround, false);
    } else {
        if (auto* image = screenshot_backround ? screenshot_backround->get<platform::UiImage>() : nullptr) {
            image->setSprite(*last_screenshot_save);
            image->setPreserveAspect(true);
        }
        show(pinkBG, true);
    }
    show(emptyMark, !last_screenshot_save);
    // Depends on the look's file alone, so a slot whose portrait is absent or cannot be shown can
    // still be loaded.
    if (auto* load = loadButton ? loadButton->get<platform::Button>() : nullptr)
        load->setInteractable(!folder.path().empty() &&
                              checkSaveFile(folder, SaveSystem::outfitPath(folder)) == FileCheck::Present);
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

// ---- the portrait camera

namespace {

// Shows the card again however the capture ends.
struct ShowAtEnd {
    SceneObject* menu;
    ~ShowAtEnd() {
        if (menu) menu->setActive(true);
    }
};

}  // namespace

bool PortraitCamera::Capture() {
    // Declared before the first return, so every way out shows the card. Capture does not hide it
    // itself; CaptureSmallPortrait does that beforehand.
    ShowAtEnd card{LoadMenu};
    const SaveFolder folder = SaveFolder::of(engine());
    const std::string path = SaveSystem::picturePath(folder);
    Log::info("OOOO" + path);
    if (!folder.storage()) return false;
    // Whatever happens below, the old portrait shows another look: a failure leaves none.
    auto noPortrait = [&](const std::string& why) {
        Log::error("The portrait of slot " + std::to_string(Player::SelectedSection) +
                   " was not taken: " + why);
        std::string error;
        if (!platform::removeFile(path, &error)) Log::error("Could not remove the old portrait: " + error);
        return false;
    };
    auto* camera = Camera ? Camera->get<platform::Camera>() : nullptr;
    if (!camera || !camera->targetImage()) return noPortrait("there is no portrait camera");
    if (Subject) {
        const platform::Vec3 at = Subject->position(), scale = Subject->lossyScale();
        // Turns the subject's own units into world units. At a vertical scale of 2, a frameCentreY
        // of 1.5 puts the view 3 above the subject, and a half height of 5 becomes 10. The sign is
        // dropped so a mirrored subject keeps its frame, and a scale of 0 counts as 1 so the view
        // keeps a height.
        const float s = std::fabs(scale.y) > 0 ? std::fabs(scale.y) : 1.0f;
        Camera->setPosition(
            platform::Vec3{at.x + frameCentreX * s, at.y + frameCentreY * s, Camera->position().z});
        camera->setOrthographicSize(frameHalfHeight * s);
    }
    if (!camera->renderToTarget()) return noPortrait("the camera drew nothing");
    const std::vector<std::uint8_t> png = platform::encodeQuickPng(*camera->targetImage());
    if (png.empty()) return noPortrait("the picture could not be encoded");
    if (!folder.storage()->writeFileSafely(path, png)) return noPortrait("the file could not be written");
    return true;
}

// Hides the card for the drawing; the guard in Capture brings it back on success and failure
// alike.
bool PortraitCamera::CaptureSmallPortrait() {
    if (LoadMenu) LoadMenu->setActive(false);
    const SaveFolder folder = SaveFolder::of(engine());
    Log::info("OOOO2" + SaveSystem::picturePath(folder));
    return Capture();
}

void PortraitCamera::references(platform::RefVisitor& v) {
    v.ref("Camera", Camera);
    v.ref("LoadMenu", LoadMenu);
    v.ref("Subject", Subject);
    v.value("frameCentreX", frameCentreX);
    v.value("frameCentreY", frameCentreY);
    v.value("frameHalfHeight", frameHalfHeight);
}

platform::InvokeResult PortraitCamera::invoke(std::string_view operation, std::string_view) {
    if (operation == "Capture")
        Capture();
    else if (operation == "CaptureSmallPortrait")
        CaptureSmallPortrait();
    else
        return platform::InvokeResult::UnknownOperation;
    // Given for a failed capture too, as the results of both calls are dropped.
    return platform::InvokeResult::Done;
}

}  // namespace game
