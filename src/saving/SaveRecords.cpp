/*
 * Builds save records from the game's live state and converts them to and from the nrbf Value
 * form. toNrbf() runs write(), where members() hands the record's fields to a Writing visitor; the
 * functions for the way back run read(), which has checkRecord() test the shape before a Reading
 * visitor takes the values out. Both visitors pair fields with schema members by position alone,
 * so members() must visit them in schema order. What is copied out of a file is charged to a byte
 * budget, and running over it ends the read.
 */
#include "saving/SaveRecords.hpp"

#include <cstdint>
#include <span>

#include "platform/nrbf/Budget.hpp"
#include "platform/nrbf/Collections.hpp"
#include "saving/HistoryStates.hpp"
#include "saving/Player.hpp"
#include "saving/RecordFormat.hpp"
#include "saving/SaveRecordsMembers.hpp"
#include "stage/ActiveItems.hpp"

namespace game {

namespace nrbf = platform::nrbf;
using nrbf::Value;

// selectedSection comes from the static Player::SelectedSection, not from `p`: the record holds
// whichever section is selected when it is made, so the selection must be right before this runs.
PlayerData::PlayerData(const Player& p)
    : level(p.level),
      health(p.health),
      storedValues(p.savedints),
      storage(p.storage),
      storedPosValues(p.savedpos),
      itemPos(p.itemVector),
      SavedPositionList(p.savedPosList),
      saveSlot(p.saveslot),
      selectedSection(Player::SelectedSection),
      selectedPose(p.selectedPose),
      selectedColour(p.selectedColour),
      SecondSelectedColour(p.SecondSelectedColour),
      SelectedEyeColour(p.SelectedEyeColour),
      SelectedSkinColour(p.SelectedSkinColour),
      SelectedShirtColour(p.SelectedShirtColour),
      SelectedJacketColour(p.SelectedJacketColour),
      SelectedDressColour(p.SelectedDressColour),
      SelectedBottomColour(p.SelectedBottomColour),
      BaseLegsHidden(p.BaseLegsHidden),
      CustomPoseButNoHandsLeft(p.CustomPoseButNoHandsLeft),
      CustomPoseButNoHandsRight(p.CustomPoseButNoHandsRight),
      EyesCovered(p.EyesCovered),
      CustomPoseAndHandsLeft(p.CustomPoseAndHandsLeft),
      CustomPoseAndHandsRight(p.CustomPoseAndHandsRight),
      MainPanelClosed(p.MainPanelClosed),
      savedflip(p.savedflip) {}

// The version is the static HistoryStates::HistoryStateVersion at this moment. SaveHistory names
// the state's file by the same static, so it must not change between choosing the path and making
// the record.
HistoryData::HistoryData(const HistoryStates& h)
    : storedValues(h.savedints),
      historystateversion(HistoryStates::HistoryStateVersion),
      itemPos(h.itemVector),
      selectedPose(h.HistoryselectedPose),
      selectedColour(h.HistoryselectedColour),
      BaseLegsHidden(h.HistoryBaseLegsHidden),
      CustomPoseButNoHandsLeft(h.HistoryCustomPoseButNoHandsLeft),
      CustomPoseButNoHandsRight(h.HistoryCustomPoseButNoHandsRight),
      EyesCovered(h.HistoryEyesCovered),
      CustomPoseAndHandsLeft(h.HistoryCustomPoseAndHandsLeft),
      CustomPoseAndHandsRight(h.HistoryCustomPoseAndHandsRight),
      ThereHasBeenMovement(h.ThereHasBeenMovement),
      savedflip(h.savedflip),
      FlippedNames(h.FlippedNames) {}

PersistentData::PersistentData(const ActiveItems& a) : SavedFileText(a.SaveSection) {}

// Cuts a label to at most kLongestLabel bytes, not characters, without splitting a UTF-8
// character. The result is a view into the caller's text and must not outlive it.
std::string_view keptLabel(std::string_view label) {
    if (label.size() <= kLongestLabel) return label;
    // With a limit of 10 and a three-byte character at bytes 8 to 10, label[10] and label[9] are
    // continuation bytes, so end steps back to 8 and the whole character goes. Reading label[end]
    // is in range because the label is longer than the limit.
    std::size_t end = kLongestLabel;
    while (end > 0 && (static_cast<unsigned char>(label[end]) & 0xC0) == 0x80) --end;  // inside a character
    return label.substr(0, end);
}

namespace {

// The name under which recordSchema() finds the record's schema. Its result is dereferenced
// without a test, so a new record type needs both a specialization here and a schema of that name.
template <class Record>
const char* classOf();
template <>
const char* classOf<PlayerData>() {
    return "PlayerData";
}
template <>
const char* classOf<HistoryData>() {
    return "HistoryData";
}
template <>
const char* classOf<PersistentData>() {
    return "PersistentData";
}

// Entries follow the table's own iteration order. Float lists need floatListValue(), as they are
// list objects in the file; the other value types go into a Value directly.
template <class T>
nrbf::Entries entriesOf(const KeyedTable<T>& table) {
    nrbf::Entries out;
    out.reserve(table.size());
    for (const auto& [key, value] : table) {
        if constexpr (std::is_same_v<T, std::vector<float>>)
            out.emplace_back(key, floatListValue(value));
        else
            out.emplace_back(key, Value(value));
    }
    return out;
}

// The schema's names and types as a class layout, made once for each record class: process-wide on purpose,
// as a constant of the compiled-in schema: immutable once made (a function-local static, made safely on first
// use from any thread), bounded, never from a file.
template <class Record>
const nrbf::LayoutPtr& layoutOf() {
    static const nrbf::LayoutPtr layout = [] {
        auto l = std::make_shared<nrbf::Layout>();
        const RecordSchema& schema = *recordSchema(classOf<Record>());
        l->className = schema.className;
        for (const RecordMember& m : schema.members) {
            // Pushed in pairs, so names[i], types[i] and the i-th value of an object laid out this
            // way describe the same member.
            l->names.push_back(m.name);
            l->types.push_back(memberTypeOf(m.kind));
        }
        return l;
    }();
    return layout;
}

// Lays the members out under the schema's names and types.
struct Writing {
    const RecordSchema& schema;
    nrbf::Object& out;
    // Position in the schema of the member to be written next; it equals the number of values this
    // visitor has added.
    std::size_t index = 0;

    void add(Value v) {
        ++index;
        out.values.push_back(std::move(v));
    }
    void operator()(const int& x) { add(Value(static_cast<std::int32_t>(x))); }
    void operator()(const bool& x) { add(Value(x)); }
    // An absent member still takes its place, as null; leaving it out would shift the later values
    // under the wrong names.
    void operator()(const Absent&) { add(Value()); }
    template <class T>
    void operator()(const KeyedTable<T>& t) {
        // The kind is read while the arguments are worked out, before add() steps index, so it is
        // this member's and not the next one's.
        add(tableValue(schema.members[index].kind, entriesOf(t)));
    }
    void operator()(const std::vector<float>& x) { add(floatListValue(x)); }
    // One C++ type stands for two forms in the file, a string list object or a plain string array;
    // only the schema's kind tells them apart.
    void operator()(const std::vector<std::string>& x) {
        if (schema.members[index].kind == MemberKind::StringList) return add(stringListValue(x));
        add(stringArrayValue(std::vector<Value>(x.begin(), x.end())));
    }
};

// Thrown by spend() from however deep in members() and caught in read(), which turns it into the
// reason in `why`.
struct OverBudget {};

// Takes a record apart that checkRecord() has accepted, so every shape is known to fit. What it
// copies out (a string the file holds once may be referred to thousands of times) is charged
// against the budget of the file it came from.
struct Reading {
    const nrbf::Object& in;
    nrbf::Budget& budget;
    std::size_t maxItems;  // of a list or array; the rest is dropped
    bool labels;           // texts are slot labels, kept as keptLabel() keeps them
    std::size_t index = 0;

    // Call it before the allocation it pays for, so that an oversized request is refused before
    // the memory is taken.
    void spend(std::size_t bytes) {
        if (!budget.take(bytes)) throw OverBudget{};
    }
    // A list of 1000 floats is charged 4000 bytes. When there is no list to view, the result is
    // empty and costs nothing.
    std::vector<float> floatsOf(const Value& v) {
        std::vector<float> out;
        if (auto items = nrbf::listView(v)) {
            spend(items->size() * sizeof(float));
            out.reserve(items->size());
            for (const Value& x : *items) out.push_back(*x.asFloat());
        }
        return out;
    }
    // Charged whole, as the file gives it: a file that asks for too much is refused, cut or not.
    std::string textOf(const Value& v) {
        if (!v.asString()) return {};
        spend(nrbf::textCost(v.asString()->size()));
        return labels ? std::string(keptLabel(*v.asString())) : *v.asString();
    }

    // No bounds test here, nor null tests on the scalars below: checkRecord() has already matched
    // the values to the schema.
    const Value& next() { return in.values[index++]; }
    void operator()(int& x) { x = *next().asInt32(); }
    void operator()(bool& x) { x = *next().asBool(); }
    // Steps over the stored value, whatever it is, to keep the following members aligned.
    void operator()(Absent&) { ++index; }
    template <class T>
    void operator()(KeyedTable<T>& t) {
        auto table = nrbf::dictionaryView(next());
        if (!table) return;  // null: nothing recorded
        // The slots are charged before reserve(); each key's text is charged in the loop before it
        // is copied.
        spend(table->size() * nrbf::kSlotCost);
        t.reserve(table->size());
        for (std::size_t k = 0; k < table->size(); ++k) {
            const Value& value = table->value(k);
            spend(nrbf::textCost(table->key(k).size()));
            if constexpr (std::is_same_v<T, int>)
                t.addNew(table->key(k), *value.asInt32());
            else if constexpr (std::is_same_v<T, float>)
                t.addNew(table->key(k), *value.asFloat());
            else if constexpr (std::is_same_v<T, bool>)
                t.addNew(table->key(k), *value.asBool());
            else
                t.addNew(table->key(k), floatsOf(value));
        }
    }
    void operator()(std::vector<float>& x) { x = floatsOf(next()); }
    void operator()(std::vector<std::string>& x) {
        const Value& v = next();
        // Stays empty when the value is neither a list nor an array, which leaves `x` without
        // items.
        std::span<const Value> items;
        if (auto list = nrbf::listView(v)) items = *list;
        if (const nrbf::Array* a = v.array()) items = a->items;
        // Cut before charging, so dropped items cost nothing: with 100 items and a maxItems of 3,
        // three slots and three texts are paid for.
        items = items.first(std::min(items.size(), maxItems));
        spend(items.size() * nrbf::kSlotCost);
        x.reserve(items.size());
        for (const Value& s : items) x.emplace_back(textOf(s));
    }
};

// Gives the object the shared layout, then lets members() fill in its values in the same order.
template <class Record>
Value write(const Record& data) {
    auto root = std::make_shared<nrbf::Object>(layoutOf<Record>());
    Writing w{*recordSchema(classOf<Record>()), *root};
    members(data, w);
    return Value(root);
}

// Gives a whole record or nothing: `data` lives inside the try, so one half filled when the budget
// or memory runs out is dropped. `why` may be null for those two failures.
template <class Record>
std::optional<Record> read(const Value& root, std::string* why, std::size_t budgetBytes) {
    // Must come first: Reading dereferences values on the strength of this check.
    if (!checkRecord(root, *recordSchema(classOf<Record>()), why)) return std::nullopt;
    nrbf::Budget budget(budgetBytes);
    // Only the labels the save pages show are kept.
    constexpr bool labels = std::is_same_v<Record, PersistentData>;
    // SIZE_MAX means no cut: only the label record is trimmed, to kSlotLabels items.
    std::size_t maxItems = labels ? kSlotLabels : SIZE_MAX;
    try {
        Record data;
        Reading r{*root.object(), budget, maxItems, labels};
        members(data, r);
        return data;
    } catch (const OverBudget&) {
        if (why) *why = "the " + budget.message();
    } catch (const std::bad_alloc&) {
        if (why) *why = "out of memory while reading the " + std::string(classOf<Record>());
    }
    return std::nullopt;
}

}  // namespace

// The overload fixes the record type, and with it the class name, schema and layout that write()
// uses.
Value toNrbf(const PlayerData& data) { return write(data); }
Value toNrbf(const HistoryData& data) { return write(data); }
Value toNrbf(const PersistentData& data) { return write(data); }

// `budget` is in bytes and covers this one call; read() starts a new count each time.
std::optional<PlayerData> playerDataFrom(const Value& root, std::string* why, std::size_t budget) {
    return read<PlayerData>(root, why, budget);
}
std::optional<HistoryData> historyDataFrom(const Value& root, std::string* why, std::size_t budget) {
    return read<HistoryData>(root, why, budget);
}
std::optional<PersistentData> persistentDataFrom(const Value& root, std::string* why, std::size_t budget) {
    return read<PersistentData>(root, why, budget);
}

}  // namespace game
