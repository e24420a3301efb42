#pragma once
// The three records the game keeps in files: PlayerData (the look of one save slot), HistoryData
// (the look of one undo state) and PersistentData (the labels of the save slots).
//
//   PlayerData data(player);                        // from the slot controller's working fields
//   platform::nrbf::Value root = toNrbf(data);      // what SaveSystem writes
//   std::optional<PlayerData> back = playerDataFrom(root, &why);
//
// Members are declared in file order with the file's types. A member the game always writes as
// null is an Absent. Reading is forgiving only where the runtime itself writes nulls for fields
// nobody set: a null table or list reads as an empty one, a null label as "". Anything else that
// does not fit the record's layout is refused (see RecordFormat.hpp) and fills nothing.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nrbf/Budget.hpp"
#include "platform/nrbf/Reader.hpp"
#include "platform/nrbf/Value.hpp"
#include "saving/KeyedTable.hpp"

namespace game {

class Player;
class HistoryStates;
class ActiveItems;

// A member that is always null in what the game writes; what a file holds there is ignored.
struct Absent {
    bool operator==(const Absent&) const = default;
};

struct PlayerData {
    int level = 0;
    int health = 0;
    IntTable storedValues;
    Absent personalDetails;
    IntTable storage;
    FloatTable storedPosValues;
    PositionTable itemPos;
    std::vector<float> SavedPositionList;
    Absent saveNames;
    int saveSlot = 0;
    int selectedSection = 0;
    int selectedPose = 0;
    int selectedColour = 0;
    int SecondSelectedColour = 0;
    int SelectedEyeColour = 0;
    int SelectedSkinColour = 0;
    int SelectedShirtColour = 0;
    int SelectedJacketColour = 0;
    int SelectedDressColour = 0;
    int SelectedBottomColour = 0;
    bool BaseLegsHidden = false;
    bool CustomPoseButNoHandsLeft = false;
    bool CustomPoseButNoHandsRight = false;
    bool EyesCovered = false;
    bool CustomPoseAndHandsLeft = false;
    bool CustomPoseAndHandsRight = false;
    bool MainPanelClosed = false;
    BoolTable savedflip;

    PlayerData() = default;
    // The slot controller's working fields, which a slot save fills just before.
    PlayerData(const Player& player);
    bool operator==(const PlayerData&) const = default;
};

struct HistoryData {
    IntTable storedValues;
    int historystateversion = 0;
    Absent storage;
    Absent storedPosValues;
    PositionTable itemPos;
    Absent SavedPositionList;
    Absent saveNames;
    int selectedPose = 0;
    int selectedColour = 0;
    bool CustomNoHands = false;
    bool CustomHands = false;
    bool CustomLegs = false;
    bool BaseLegsHidden = false;
    bool CustomPoseButNoHandsLeft = false;
    bool CustomPoseButNoHandsRight = false;
    bool EyesCovered = false;
    bool CustomPoseAndHandsLeft = false;
    bool CustomPoseAndHandsRight = false;
    bool ThereHasBeenMovement = false;
    BoolTable savedflip;
    std::vector<std::string> FlippedNames;

    HistoryData() = default;
    // The undo controller's working fields, under the current state number.
    HistoryData(const HistoryStates& states);
    bool operator==(const HistoryData&) const = default;
};

struct PersistentData {
    std::vector<std::string> SavedFileText;

    PersistentData() = default;
    // The registry's label array, entry n the label of file number n.
    PersistentData(const ActiveItems& activeItems);
    bool operator==(const PersistentData&) const = default;
};

platform::nrbf::Value toNrbf(const PlayerData& data);
platform::nrbf::Value toNrbf(const HistoryData& data);
platform::nrbf::Value toNrbf(const PersistentData& data);

// The labels the save pages show: 999 pages of three slots. A longer labels file is cut to it.
constexpr std::size_t kSlotLabels = 999 * 3;
// The longest label kept from a file, in bytes: the name field takes 20 letters, which in UTF-8 and
// with marks and emoji sequences rarely pass a few hundred bytes; this leaves room for what an
// older writer let through. A longer label is cut to it, at the end of a character.
constexpr std::size_t kLongestLabel = 1024;
// `label` as a labels file is read: whole, or cut to kLongestLabel bytes. The label is UTF-8.
std::string_view keptLabel(std::string_view label);

// Nothing (and the reason in `why`) when `root` is not a record of that class, or when copying it
// out would take more than `budget` bytes (pass the file's budget, Reader::budget()).
std::optional<PlayerData> playerDataFrom(const platform::nrbf::Value& root, std::string* why = nullptr,
                                         std::size_t budget = platform::nrbf::Budget::kCeiling);
std::optional<HistoryData> historyDataFrom(const platform::nrbf::Value& root, std::string* why = nullptr,
                                           std::size_t budget = platform::nrbf::Budget::kCeiling);
std::optional<PersistentData> persistentDataFrom(const platform::nrbf::Value& root,
                                                 std::string* why = nullptr,
                                                 std::size_t budget = platform::nrbf::Budget::kCeiling);

// The records straight to and from the bytes of their files, with no Value between: what the game's
// loads and stores use, several times faster than the general path.
//
// recordBytes() gives exactly the bytes of nrbf::Writer(library, limits).write(toNrbf(data)); it gives
// none where that writer would refuse the record, and the caller then asks the writer, which says why.
// The decoders take the layout that writer (and the runtime) gives, with every check of the general
// reader, the record check and the copying out, within the same limits and budget. Nothing comes back
// for any other layout or anything refused; the caller then reads the bytes the general way, which
// takes whatever that one takes and says why it refuses the rest.
std::vector<std::uint8_t> recordBytes(const PlayerData& data, const std::string& library,
                                      const platform::nrbf::Limits& limits = {});
std::vector<std::uint8_t> recordBytes(const HistoryData& data, const std::string& library,
                                      const platform::nrbf::Limits& limits = {});
std::vector<std::uint8_t> recordBytes(const PersistentData& data, const std::string& library,
                                      const platform::nrbf::Limits& limits = {});
std::optional<PlayerData> playerDataFromBytes(std::span<const std::uint8_t> bytes,
                                              const platform::nrbf::Limits& limits = {});
std::optional<HistoryData> historyDataFromBytes(std::span<const std::uint8_t> bytes,
                                                const platform::nrbf::Limits& limits = {});
std::optional<PersistentData> persistentDataFromBytes(std::span<const std::uint8_t> bytes,
                                                      const platform::nrbf::Limits& limits = {});

}  // namespace game
