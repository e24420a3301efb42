#pragma once
// The rules the game keeps whatever the player does, as checks that say what is wrong: one arm per
// side with sleeves cut to match, the stage list, the undo and redo buttons, the data folder's
// files, and a look that comes back whole from its record. The monkey runs them after every
// action; the tests run them after their sequences. Each returns "" when the rule holds.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/render/Image.hpp"

namespace game {
class ActiveItems;
}
namespace platform {
class SceneObject;
}

namespace app {

// On each side exactly one arm shows, the one that what she wears and her pose call for, and a
// long sleeve is cut only where an arm replaced hers.
std::string checkArms(game::ActiveItems& r);

// The stage list holds exactly the worn items that show, each once, their drawing orders falling
// from the front (hair and face pieces, and the items of the "Default" layer, keep their own).
std::string checkStageList(game::ActiveItems& r);

// The undo and redo buttons take taps only with a state on their side whose file is there.
std::string checkHistoryButtons(game::ActiveItems& r, const std::filesystem::path& saveFolder);

// The files that read back, by size and time of writing: one not written since is not read again,
// so a long run's checks do not decode every portrait after every action.
struct DataFilesRead {
    using Stamp = std::pair<std::uintmax_t, std::filesystem::file_time_type>;
    using Map = std::map<std::filesystem::path, Stamp>;
    Map good;
};

// Every file the game keeps in the data folder reads back; a file moved aside as unreadable is
// named in one of the log's lines. With `read`, files unchanged since they read back are skipped.
std::string checkDataFiles(const std::filesystem::path& dataDir, const std::vector<std::string>& logLines,
                           DataFilesRead* read = nullptr);

// A look as a record keeps it: each shown item by its recorded name, with its drawing order, its
// flip and its place (beside her, so the wardrobe's sliding, which moves her, does not count).
// Looks compare drawing orders by how they stack the items, front to back.
struct LookItem {
    platform::Vec3 position;
    int order = 0;
    bool flipped = false;
};
using Look = std::map<std::string, LookItem>;

Look lookOnStage(game::ActiveItems& r);
// The undo state shown holds the look on the stage: no change of the look went unrecorded.
std::string checkShownState(game::ActiveItems& r, const std::filesystem::path& saveFolder);
// What differs between two looks, or "".
std::string compareLooks(const Look& expected, const Look& actual);

// The stage as her portrait shows it (her and what she wears, none of the scenery or the
// interface), with a copy's sparkle left out; empty when the stage has no portrait camera.
platform::Image stagePicture(game::ActiveItems& r);
// Where two pictures of the stage differ, or "" when they are the same pixel for pixel.
std::string comparePictures(const platform::Image& expected, const platform::Image& actual);

// Just after a reset every copy button makes copies again: none still counts one, and each
// accessory button takes taps.
std::string checkCopyButtonsAfterReset(game::ActiveItems& r);

// What she wears just before a tap, for the rules that compare the tap's outcome with it: each
// worn item that shows, and whether the default shirt shows.
struct WornBefore {
    std::vector<const platform::SceneObject*> items;
    bool defaultShirt = false;
};
WornBefore wornNow(game::ActiveItems& r);

// Never bare: a tap on `tapped` does not leave her without a top, dress or default shirt, or
// without a bottom or dress, that she had before it, unless what went was of the tapped button's
// own category (the player took it off) or shoes or socks took a tail off.
std::string checkNeverBare(game::ActiveItems& r, const WornBefore& before,
                           const platform::SceneObject* tapped);

// A tap on `tapped` takes off nothing of another category than its button's, but what the rules
// say it replaces: legs-replacing items and the shoes and socks they take off, the default shirt
// under a top or dress, the items of a companion's category, and a held pose item under a pose.
std::string checkNothingElseTakenOff(game::ActiveItems& r, const WornBefore& before,
                                     const platform::SceneObject* tapped);

// The button a tap just reached and what she wore before it.
struct LastTap {
    const platform::SceneObject* button = nullptr;
    WornBefore before;
};

// Every rule above but the round trips, in that order: the first broken one as "rule: what", or "".
// With `tap`, the rules that compare a tap's outcome with the look before it run too.
std::string checkEveryRule(game::ActiveItems& r, const std::filesystem::path& saveFolder,
                           const std::filesystem::path& dataDir, const std::vector<std::string>& logLines,
                           DataFilesRead* read = nullptr, const LastTap* tap = nullptr);

}  // namespace app
