#pragma once
// The member layout of the three save records and the checks a read record must pass.
//
//   const RecordSchema* schema = recordSchema("PlayerData");
//   std::string why;
//   if (!checkRecord(root, *schema, &why)) Log::error(why);
//
// A schema lists each member's name and kind in file order. checkRecord() accepts a root object
// of the schema's class (whatever library it names) with exactly those members, each declared with
// its kind's type and holding a value of that shape: a table must be the runtime's
// Dictionary<string, T> with T-typed values, a list a List<T>, and so on. Tables, lists and arrays
// may be null, as the runtime writes members nobody set. Once a record passes, the typed readers
// can take it apart without further checks.
#include <string>
#include <string_view>
#include <vector>

#include "platform/nrbf/Collections.hpp"
#include "platform/nrbf/Value.hpp"

namespace game {

enum class MemberKind {
    Int32,
    Boolean,
    IntTable,       // Dictionary<string, int>
    FloatTable,     // Dictionary<string, float>
    BoolTable,      // Dictionary<string, bool>
    PositionTable,  // Dictionary<string, List<float>>
    FloatList,      // List<float>
    StringList,     // List<string>
    StringArray,    // string[]
    Hashtable,      // Hashtable of text values
};

struct RecordMember {
    std::string name;
    MemberKind kind;
};

struct RecordSchema {
    std::string className;
    std::vector<RecordMember> members;
};

// The schema of "PlayerData", "HistoryData" or "PersistentData"; null for any other name.
const RecordSchema* recordSchema(std::string_view className);

// The schema of the record class `root` is an object of (whatever library it names); null if none.
const RecordSchema* schemaOfRecord(const platform::nrbf::Value& root);

// The declared type of a member of `kind`, as the runtime declares it.
const platform::nrbf::MemberType& memberTypeOf(MemberKind kind);

// The library the game names for its own classes.
extern const char* const kSaveLibrary;

bool checkRecord(const platform::nrbf::Value& root, const RecordSchema& schema, std::string* why);

// Builders for the collection members, shared by the typed records and the JSON form.
platform::nrbf::Value tableValue(MemberKind kind, platform::nrbf::Entries entries);
platform::nrbf::Value floatListValue(const std::vector<float>& items);
platform::nrbf::Value stringListValue(const std::vector<std::string>& items);
platform::nrbf::Value stringArrayValue(std::vector<platform::nrbf::Value> items);

}  // namespace game
