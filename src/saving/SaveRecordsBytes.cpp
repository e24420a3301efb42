// The three records straight to and from their bytes. Both directions walk the records as
// nrbf::Writer lays out toNrbf(record): the root class record, then every object it refers to in
// the order first met (breadth first), each class shape written in full once and by its id after,
// numbers spent as the runtime spends them, equal strings written once and referred to after.
// The encoder keeps the Writer's accounts (elements, objects, what a reader copies out) as it goes,
// and the decoder the Reader's and the record copy's, so each refuses exactly what they refuse.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>
#include <type_traits>

#include "platform/core/SeededHash.hpp"
#include "platform/nrbf/Collections.hpp"
#include "platform/nrbf/Records.hpp"
#include "platform/nrbf/Utf8.hpp"
#include "saving/RecordFormat.hpp"
#include "saving/SaveRecords.hpp"
#include "saving/SaveRecordsMembers.hpp"

namespace game {

namespace nrbf = platform::nrbf;
using nrbf::RecordType;

namespace {

constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kFirstFreeId = 3;  // the root and the library take the first two numbers
constexpr std::uint8_t kSystemClass = static_cast<std::uint8_t>(nrbf::BinaryType::SystemClass);

constexpr std::uint8_t byteOf(RecordType r) { return static_cast<std::uint8_t>(r); }

void putString(std::string& out, std::string_view s) {
    std::size_t n = s.size();
    do {
        auto b = static_cast<char>(n & 0x7F);
        n >>= 7;
        out += n ? static_cast<char>(b | 0x80) : b;
    } while (n);
    out += s;
}

void putI32(std::string& out, std::int32_t v) {
    char b[4];
    std::memcpy(b, &v, 4);
    out.append(b, 4);
}

// A class shape as a class record lays it out after the object id (name, member count, names,
// types and their additional information), and what a reader spends on reading that layout.
struct Shape {
    std::string blob;
    std::size_t readCost = 0;
    std::size_t members = 0;
    std::size_t longestText = 0;  // of its names, for the limit of a string's length
};

Shape shapeOf(const nrbf::Layout& l) {
    Shape s;
    s.members = l.names.size();
    putString(s.blob, l.className);
    s.readCost = nrbf::textCost(l.className.size()) + s.members * sizeof(nrbf::MemberType);
    s.longestText = l.className.size();
    for (std::size_t k = 0; k < s.members; ++k)
        s.longestText = std::max({s.longestText, l.names[k].size(), l.types[k].className.size()});
    putI32(s.blob, static_cast<std::int32_t>(s.members));
    for (const std::string& n : l.names) {
        putString(s.blob, n);
        s.readCost += nrbf::textCost(n.size());
    }
    for (const nrbf::MemberType& t : l.types) s.blob += static_cast<char>(t.binary);
    for (const nrbf::MemberType& t : l.types) {
        switch (t.binary) {
            case nrbf::BinaryType::Primitive:
            case nrbf::BinaryType::PrimitiveArray:
                s.blob += static_cast<char>(t.primitive);
                break;
            case nrbf::BinaryType::SystemClass:
            case nrbf::BinaryType::Class:
                putString(s.blob, t.className);
                s.readCost += nrbf::textCost(t.className.size());
                if (t.binary == nrbf::BinaryType::Class) putI32(s.blob, kLibraryId);
                break;
            default:
                break;
        }
    }
    return s;
}

// The four table kinds, in MemberKind's order.
constexpr int kTableKinds = 4;
int tableIndex(MemberKind k) { return static_cast<int>(k) - static_cast<int>(MemberKind::IntTable); }
template <class T>
constexpr MemberKind tableKindOf() {
    if constexpr (std::is_same_v<T, int>) return MemberKind::IntTable;
    if constexpr (std::is_same_v<T, float>) return MemberKind::FloatTable;
    if constexpr (std::is_same_v<T, bool>) return MemberKind::BoolTable;
    return MemberKind::PositionTable;
}

// Every shape the three records use, taken from the builders of the Value form so both agree.
struct Shapes {
    Shape root[3];
    Shape emptyTable[kTableKinds], fullTable[kTableKinds], pair[kTableKinds];
    std::string pairsArray[kTableKinds];  // a BinaryArray's type after its length: SystemClass and name
    std::size_t pairsArrayCost[kTableKinds] = {}, pairClassLength[kTableKinds] = {};
    Shape comparer, floatList, stringList;
};

// The byte shapes of the three records and the table kinds, process-wide on purpose, as a constant of the
// compiled-in schema: immutable once made (a function-local static, made safely on first use from any
// thread), bounded, never from a file.
const Shapes& shapes() {
    static const Shapes all = [] {
        Shapes s;
        const char* records[] = {"PlayerData", "HistoryData", "PersistentData"};
        for (int r = 0; r < 3; ++r) {
            const RecordSchema& schema = *recordSchema(records[r]);
            nrbf::Layout l;
            l.className = schema.className;
            for (const RecordMember& m : schema.members) {
                l.names.push_back(m.name);
                l.types.push_back(memberTypeOf(m.kind));
            }
            s.root[r] = shapeOf(l);
        }
        const nrbf::Value samples[] = {nrbf::Value(0), nrbf::Value(0.0f), nrbf::Value(false),
                                       floatListValue({0, 0, 0})};
        for (int k = 0; k < kTableKinds; ++k) {
            auto kind = static_cast<MemberKind>(static_cast<int>(MemberKind::IntTable) + k);
            nrbf::Value empty = tableValue(kind, {});
            nrbf::Value full = tableValue(kind, {{"k", samples[k]}});
            s.emptyTable[k] = shapeOf(*empty.object()->layout);
            s.fullTable[k] = shapeOf(*full.object()->layout);
            const nrbf::Array& pairs = *full.object()->values[3].array();
            s.pair[k] = shapeOf(*pairs.items[0].object()->layout);
            s.pairsArray[k] = static_cast<char>(kSystemClass);
            putString(s.pairsArray[k], pairs.element.className);
            s.pairsArrayCost[k] = nrbf::textCost(pairs.element.className.size());
            s.pairClassLength[k] = pairs.element.className.size();
            if (k == 0) s.comparer = shapeOf(*full.object()->values[1].object()->layout);
        }
        s.floatList = shapeOf(*floatListValue({}).object()->layout);
        s.stringList = shapeOf(*stringListValue({}).object()->layout);
        return s;
    }();
    return all;
}

template <class Record>
constexpr int recordIndex() {
    return std::is_same_v<Record, PlayerData> ? 0 : std::is_same_v<Record, HistoryData> ? 1 : 2;
}
// Where each shape's full class record was written or read (0: not yet), by the shape's address.
struct ShapeIds {
    const Shape* shape[3 * kTableKinds + 4] = {};
    std::int32_t id[3 * kTableKinds + 4] = {};
    std::int32_t& of(const Shape* s) {
        for (std::size_t k = 0;; ++k) {
            if (shape[k] == s) return id[k];
            if (!shape[k]) {
                shape[k] = s;
                return id[k];
            }
        }
    }
};

// The runtime's numbering: every look-up other than of what was looked up just before spends a
// number. Only strings and the shared comparer are ever met again; `previous` names the last one
// (a string by its id, the comparer as kComparer, anything else as kOther).
struct Numbering {
    static constexpr std::int64_t kOther = -1, kComparer = -2;
    std::int32_t next = kFirstFreeId;
    std::int64_t previous = kOther;
    std::int32_t comparer = 0;

    std::int32_t fresh() {
        previous = kOther;
        return next++;
    }
    // A look-up of a string known under `id`.
    void again(std::int32_t id) {
        if (previous != id) ++next;
        previous = id;
    }
};

// ---------------------------------------------------------------------------------------------
// Encoding

template <class Word>
inline Word word(std::string_view s, std::size_t at) {
    Word w;
    std::memcpy(&w, s.data() + at, sizeof w);
    return w;
}

// Whether two strings are equal, without a call for the short ones labels and keys are. The last
// characters first: labels and keys of one kind differ there ("Look 10", "Look 20").
inline bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    if (a.empty()) return true;
    if (a.back() != b.back()) return false;
    const std::size_t n = a.size();
    if (n > 16) return std::memcmp(a.data(), b.data(), n) == 0;
    // Two overlapping words from each end: labels share their first letters ("Look "), so a
    // byte loop would walk them every time.
    if (n >= 8)
        return word<std::uint64_t>(a, 0) == word<std::uint64_t>(b, 0) &&
               word<std::uint64_t>(a, n - 8) == word<std::uint64_t>(b, n - 8);
    if (n >= 4)
        return word<std::uint32_t>(a, 0) == word<std::uint32_t>(b, 0) &&
               word<std::uint32_t>(a, n - 4) == word<std::uint32_t>(b, n - 4);
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// Equal strings are one object of the file: the ids of the strings written, by content. Labels and
// keys mostly repeat one of the last few strings (an empty label after each labelled one), which
// are kept aside and found without hashing; the rest sit in an open table of compact slots.
class StringIds {
   public:
    // The id of a string written before; else 0, and the string is known from now on as `id`.
    std::int32_t findOrAdd(std::string_view s, std::int32_t id) {
        for (const Known& k : recent_)
            if (k.id != 0 && sameText(k.text, s)) return remember(k);
        if (2 * (entries_.size() + 1) > slots_.size()) grow();
        const std::uint32_t h = hash(s);
        const std::size_t mask = slots_.size() - 1;
        std::size_t k = h & mask;
        for (; slots_[k].entry != 0; k = (k + 1) & mask) {
            const Known& e = entries_[slots_[k].entry - 1];
            if (slots_[k].hash == h && sameText(e.text, s)) return remember(e);
        }
        // Not met before: it takes the free slot the search ended on.
        entries_.push_back({s, id});
        slots_[k] = {h, static_cast<std::uint32_t>(entries_.size())};
        remember({s, id});
        return 0;
    }
    // Room for the distinct strings of a record of n strings, or for a few hundred of them.
    void reserve(std::size_t n) {
        n = std::min<std::size_t>(n, 512);
        std::size_t size = 64;
        while (size < 2 * n) size *= 2;
        slots_.assign(size, Slot{});
        entries_.reserve(n);
    }

   private:
    struct Known {
        std::string_view text;
        std::int32_t id = 0;
    };
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t entry = 0;  // 1 + index in entries_; 0: empty
    };

    // Seeded: the strings are a loaded file's keys and labels, which could be chosen to collide.
    std::uint32_t hash(std::string_view s) const { return static_cast<std::uint32_t>(seeded_(s)); }
    std::int32_t remember(const Known& k) {
        // Member by member, from registers: a copy of the whole would go through the stack and
        // its wide read wait on the narrow writes just made. k may be one of recent_.
        const std::string_view text = k.text;
        const std::int32_t id = k.id;
        if (recent_[0].id != id) {
            recent_[1].text = recent_[0].text;
            recent_[1].id = recent_[0].id;
            recent_[0].text = text;
            recent_[0].id = id;
        }
        return id;
    }
    void place(std::uint32_t h, std::uint32_t entry) {
        std::size_t k = h & (slots_.size() - 1);
        while (slots_[k].entry != 0) k = (k + 1) & (slots_.size() - 1);
        slots_[k] = {h, entry};
    }
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 64 : 2 * old.size(), Slot{});
        for (const Slot& s : old)
            if (s.entry != 0) place(s.hash, s.entry);
    }

    Known recent_[2];
    std::vector<Known> entries_;
    std::vector<Slot> slots_;
    platform::SeededHash seeded_;
};

template <class Record>
class Encoder {
   public:
    Encoder(const Record& data, const std::string& library, const nrbf::Limits& limits)
        : data_(data), library_(library), limits_(limits), s_(shapes()) {}

    std::vector<std::uint8_t> run() {
        Bound b{64 + 2 * library_.size() + s_.root[recordIndex<Record>()].blob.size() + 8 * 32, 0};
        members(data_, b);
        fixed_ = b.n + kOverrun;
        // Room for a few kilobytes of text besides: what the labels of a real game hold, so the buffer
        // seldom grows while they are written.
        out_.resize(fixed_ + kTextRoom);
        strings_.reserve(b.strings);
        at_ = out_.data();
        u8(byteOf(RecordType::SerializationHeader));
        i32(kRootId);
        i32(-1);
        i32(1);
        i32(0);
        u8(byteOf(RecordType::BinaryLibrary));
        i32(kLibraryId);
        if (!text(library_, false)) return {};
        const Shape& root = s_.root[recordIndex<Record>()];
        u8(byteOf(RecordType::ClassWithMembersAndTypes));
        i32(kRootId);
        blob(root.blob);
        i32(kLibraryId);
        node(root.members);
        uses(root);
        Root visit{*this};
        members(data_, visit);
        for (std::size_t k = 0; k < jobs_.size(); ++k) {
            Job j = jobs_[k];  // a copy: the job adds jobs
            if (!job(j)) return {};
        }
        u8(byteOf(RecordType::MessageEnd));
        std::size_t size = static_cast<std::size_t>(at_ - out_.data());
        if (tooMany_ || total_ > limits_.maxTotalElements || objects_ > limits_.maxObjects ||
            size > limits_.maxBytes || cost_ > nrbf::Budget::forFile(size, limits_.maxMemoryBytes))
            return {};
        out_.resize(size);
        return std::move(out_);
    }

   private:
    enum class Kind : std::uint8_t { Table, Comparer, Pairs, FloatList, Floats, StringList, Strings };
    struct Job {
        Kind kind;
        std::int8_t table = 0;  // for tables and their pairs
        std::int32_t id = 0;
        const void* what = nullptr;
    };

    static constexpr std::size_t kTextRoom = 4096;
    static constexpr std::size_t kOverrun = 8;  // a run of references writes 3 bytes past its end

    // An upper bound of the bytes written, so one buffer holds them all, and the strings written.
    struct Bound {
        std::size_t n, strings;
        template <class T>
        void operator()(const KeyedTable<T>& t) {
            const Shapes& s = shapes();
            int k = tableIndex(tableKindOf<T>());
            n += 64 + s.fullTable[k].blob.size() + s.emptyTable[k].blob.size() + s.pair[k].blob.size() +
                 s.pairsArray[k].size() + s.comparer.blob.size();
            strings += t.size();
            for (const auto& [key, value] : t) {
                n += 40 + key.size();
                if constexpr (std::is_same_v<T, std::vector<float>>) floats(value);
            }
        }
        void floats(const std::vector<float>& v) {
            n += 64 + shapes().floatList.blob.size() + 4 * nrbf::listCapacity(v.size());
        }
        void operator()(const std::vector<float>& v) { floats(v); }
        void operator()(const std::vector<std::string>& v) {
            // Their text is made room for as it is written: most labels are one empty one.
            // Each item: a record byte, an id and a length; the nulls after a list's items are one run.
            n += 64 + shapes().stringList.blob.size() + 10 * v.size();
            strings += v.size();
        }
        template <class T>
        void operator()(const T&) {
            n += 8;
        }
    };

    void u8(std::uint8_t b) { *at_++ = b; }
    void i32(std::int32_t v) {
        std::memcpy(at_, &v, 4);  // little-endian, as the format
        at_ += 4;
    }
    void f32(float v) {
        std::memcpy(at_, &v, 4);
        at_ += 4;
    }
    void blob(const std::string& b) {
        std::memcpy(at_, b.data(), b.size());
        at_ += b.size();
    }
    // A length-prefixed string, refused as the Writer refuses it.
    bool text(std::string_view s, bool check = true) {
        if (check &&
            (s.size() > limits_.maxStringBytes ||
             (!ascii(s) && !nrbf::validUtf8(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()))))
            return false;
        // The buffer holds the bound of everything but the labels' text, and that text so far.
        text_ += s.size();
        if (out_.size() < fixed_ + text_) {
            std::size_t used = static_cast<std::size_t>(at_ - out_.data());
            out_.resize(std::max(fixed_ + text_, 2 * out_.size()));
            at_ = out_.data() + used;
        }
        std::size_t n = s.size();
        if (n < 0x80) {  // a label's length: one byte
            u8(static_cast<std::uint8_t>(n));
        } else {
            do {
                std::uint8_t b = n & 0x7F;
                n >>= 7;
                u8(n ? b | 0x80 : b);
            } while (n);
        }
        std::memcpy(at_, s.data(), s.size());
        at_ += s.size();
        return true;
    }
    // Labels and keys are nearly always ASCII, which is valid UTF-8 as it stands.
    static bool ascii(std::string_view s) {
        const char* p = s.data();
        std::size_t n = s.size();
        std::uint64_t seen = 0;
        for (; n >= 8; p += 8, n -= 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            seen |= w;
        }
        for (; n != 0; ++p, --n) seen |= static_cast<std::uint8_t>(*p);
        return (seen & 0x8080808080808080u) == 0;
    }

    // The Writer's accounts of one object or array of n slots.
    void node(std::size_t n) {
        tooMany_ = tooMany_ || n > limits_.maxElements;
        total_ += n;
        ++objects_;
        cost_ += nrbf::kNodeCost + n * nrbf::kSlotCost;
    }

    // The Writer looks at the names of every object's layout.
    void uses(const Shape& shape) { tooMany_ = tooMany_ || shape.longestText > limits_.maxStringBytes; }

    void classRecord(const Shape& shape, std::int32_t id) {
        uses(shape);
        std::int32_t& shapeId = ids_.of(&shape);
        if (shapeId != 0) {
            u8(byteOf(RecordType::ClassWithId));
            i32(id);
            i32(shapeId);
            return;
        }
        shapeId = id;
        u8(byteOf(RecordType::SystemClassWithMembersAndTypes));
        i32(id);
        blob(shape.blob);
    }

    void reference(Kind kind, const void* what, int table = 0) {
        std::int32_t id = numbers_.fresh();
        jobs_.push_back({kind, static_cast<std::int8_t>(table), id, what});
        u8(byteOf(RecordType::MemberReference));
        i32(id);
    }

    void comparer() {
        if (numbers_.previous == Numbering::kComparer) {
            // looked up just before: no number spent
        } else if (numbers_.comparer == 0) {
            numbers_.comparer = numbers_.next++;
            jobs_.push_back({Kind::Comparer, 0, numbers_.comparer, nullptr});
        } else {
            ++numbers_.next;
        }
        numbers_.previous = Numbering::kComparer;
        u8(byteOf(RecordType::MemberReference));
        i32(numbers_.comparer);
    }

    bool string(const std::string& s) {
        // Each string is an object of the file to the Writer's accounts, written or referred to.
        ++objects_;
        cost_ += nrbf::textCost(s.size());
        // The empty label is most of a labels file: its id is kept aside, out of the table.
        if (s.empty()) {
            if (emptyId_ != 0) {
                numbers_.again(emptyId_);
                u8(byteOf(RecordType::MemberReference));
                i32(emptyId_);
                return true;
            }
            emptyId_ = numbers_.next++;
            numbers_.previous = emptyId_;
            u8(byteOf(RecordType::BinaryObjectString));
            i32(emptyId_);
            return text(s);
        }
        if (std::int32_t known = strings_.findOrAdd(s, numbers_.next)) {
            numbers_.again(known);
            u8(byteOf(RecordType::MemberReference));
            i32(known);
            return true;
        }
        std::int32_t id = numbers_.next++;
        numbers_.previous = id;
        u8(byteOf(RecordType::BinaryObjectString));
        i32(id);
        return text(s);
    }

    struct Root {
        Encoder& e;
        void operator()(const int& x) { e.i32(x); }
        void operator()(const bool& x) { e.u8(x ? 1 : 0); }
        void operator()(const Absent&) { e.u8(byteOf(RecordType::ObjectNull)); }
        template <class T>
        void operator()(const KeyedTable<T>& t) {
            e.reference(Kind::Table, &t, tableIndex(tableKindOf<T>()));
        }
        void operator()(const std::vector<float>& x) { e.reference(Kind::FloatList, &x); }
        void operator()(const std::vector<std::string>& x) {
            // PersistentData holds a plain array, HistoryData a list.
            e.reference(std::is_same_v<Record, PersistentData> ? Kind::Strings : Kind::StringList, &x);
        }
    };

    bool job(const Job& j) {
        switch (j.kind) {
            case Kind::Table:
                switch (j.table) {
                    case 0:
                        return table(j, *static_cast<const IntTable*>(j.what));
                    case 1:
                        return table(j, *static_cast<const FloatTable*>(j.what));
                    case 2:
                        return table(j, *static_cast<const BoolTable*>(j.what));
                    default:
                        return table(j, *static_cast<const PositionTable*>(j.what));
                }
            case Kind::Pairs:
                switch (j.table) {
                    case 0:
                        return pairs(j, *static_cast<const IntTable*>(j.what));
                    case 1:
                        return pairs(j, *static_cast<const FloatTable*>(j.what));
                    case 2:
                        return pairs(j, *static_cast<const BoolTable*>(j.what));
                    default:
                        return pairs(j, *static_cast<const PositionTable*>(j.what));
                }
            case Kind::Comparer:
                classRecord(s_.comparer, j.id);
                return true;
            case Kind::FloatList:
            case Kind::StringList: {
                const bool floats = j.kind == Kind::FloatList;
                std::size_t n = floats ? static_cast<const std::vector<float>*>(j.what)->size()
                                       : static_cast<const std::vector<std::string>*>(j.what)->size();
                node(3);
                classRecord(floats ? s_.floatList : s_.stringList, j.id);
                reference(floats ? Kind::Floats : Kind::Strings, j.what);
                i32(static_cast<std::int32_t>(n));
                i32(static_cast<std::int32_t>(n));
                return true;
            }
            case Kind::Floats: {
                const auto& v = *static_cast<const std::vector<float>*>(j.what);
                std::size_t capacity = nrbf::listCapacity(v.size());
                node(capacity);
                u8(byteOf(RecordType::ArraySinglePrimitive));
                i32(j.id);
                i32(static_cast<std::int32_t>(capacity));
                u8(static_cast<std::uint8_t>(nrbf::PrimitiveType::Single));
                if (!v.empty()) std::memcpy(at_, v.data(), 4 * v.size());
                at_ += 4 * v.size();
                std::memset(at_, 0, 4 * (capacity - v.size()));
                at_ += 4 * (capacity - v.size());
                return true;
            }
            case Kind::Strings:
                return strings(j);
        }
        return false;
    }

    template <class T>
    bool table(const Job& j, const KeyedTable<T>& t) {
        std::size_t n = t.size();
        node(n == 0 ? 3 : 4);
        node(0);  // its comparer, an object of its own to the Writer
        uses(s_.comparer);
        classRecord(n == 0 ? s_.emptyTable[j.table] : s_.fullTable[j.table], j.id);
        i32(static_cast<std::int32_t>(n));
        comparer();
        i32(nrbf::dictionaryBucketCount(n));
        if (n != 0) reference(Kind::Pairs, &t, j.table);
        return true;
    }

    template <class T>
    bool pairs(const Job& j, const KeyedTable<T>& t) {
        node(t.size());
        u8(byteOf(RecordType::BinaryArray));
        i32(j.id);
        u8(nrbf::kSingleArray);
        i32(1);
        i32(static_cast<std::int32_t>(t.size()));
        blob(s_.pairsArray[j.table]);
        const Shape& pair = s_.pair[j.table];
        for (const auto& [key, value] : t) {
            node(2);
            classRecord(pair, -numbers_.next++);  // the runtime gives inline structs negative ids
            if (!string(key)) return false;
            if constexpr (std::is_same_v<T, int>)
                i32(value);
            else if constexpr (std::is_same_v<T, float>)
                f32(value);
            else if constexpr (std::is_same_v<T, bool>)
                u8(value ? 1 : 0);
            else
                reference(Kind::FloatList, &value);
        }
        return true;
    }

    bool strings(const Job& j) {
        const auto& v = *static_cast<const std::vector<std::string>*>(j.what);
        // A list's _items run to its capacity, the rest null; a plain array is as long as its text.
        std::size_t length = std::is_same_v<Record, PersistentData> ? v.size() : nrbf::listCapacity(v.size());
        node(length);
        u8(byteOf(RecordType::ArraySingleString));
        i32(j.id);
        i32(static_cast<std::int32_t>(length));
        // The items' bounds once: every byte written might alias them, so the compiler would
        // read them again after each.
        const std::string* const items = v.data();
        const std::size_t count = v.size();
        for (std::size_t i = 0; i < count;) {
            const std::string& s = items[i];
            // The same text again right after: a reference to it, and no number spent. Most
            // labels are an empty one after another.
            std::size_t same = i + 1, first = i + 1;  // the run, and where its references start
            if (s.empty()) {
                while (same < count && items[same].empty()) ++same;
                if (emptyId_ == 0) {
                    if (!string(s)) return false;
                } else {
                    numbers_.again(emptyId_);  // then the whole run is references, written here
                    first = i;
                }
            } else {
                if (!string(s)) return false;
                while (same < count && sameText(items[same], s)) ++same;
            }
            if (std::size_t run = same - first; run != 0) {
                objects_ += run;
                cost_ += run * nrbf::textCost(s.size());
                // Each reference one 8-byte store: its record byte, its id and three bytes the
                // next one (or what follows the array) writes over.
                const auto id = static_cast<std::uint32_t>(numbers_.previous);
                const std::uint64_t word = byteOf(RecordType::MemberReference) | std::uint64_t{id} << 8;
                std::uint8_t* p = at_;
                for (std::size_t r = 0; r < run; ++r, p += 5) std::memcpy(p, &word, 8);
                at_ = p;
            }
            i = same;
        }
        std::size_t nulls = length - v.size();
        if (nulls == 1) {
            u8(byteOf(RecordType::ObjectNull));
        } else if (nulls > 1 && nulls < 256) {
            u8(byteOf(RecordType::ObjectNullMultiple256));
            u8(static_cast<std::uint8_t>(nulls));
        } else if (nulls >= 256) {
            u8(byteOf(RecordType::ObjectNullMultiple));
            i32(static_cast<std::int32_t>(nulls));
        }
        return true;
    }

    const Record& data_;
    const std::string& library_;
    const nrbf::Limits& limits_;
    const Shapes& s_;
    std::vector<std::uint8_t> out_;
    std::uint8_t* at_ = nullptr;
    std::size_t fixed_ = 0, text_ = 0;  // the bound without the labels' text; the text written
    std::vector<Job> jobs_;
    ShapeIds ids_;
    Numbering numbers_;
    StringIds strings_;
    std::int32_t emptyId_ = 0;  // the empty string's id once written
    std::size_t total_ = 0, objects_ = 0, cost_ = 0;
    bool tooMany_ = false;
};

// ---------------------------------------------------------------------------------------------
// Decoding

template <class Record>
class Decoder {
   public:
    Decoder(std::span<const std::uint8_t> bytes, const nrbf::Limits& limits)
        : at_(bytes.data()), end_(bytes.data() + bytes.size()), limits_(limits), s_(shapes()) {
        budget_ = nrbf::Budget::forFile(bytes.size(), limits.maxMemoryBytes);
        // Every number spent takes five bytes of the file at least: the ids stay under this.
        stringAt_.resize(std::min<std::size_t>(bytes.size() / 5 + 16, 1u << 16));
    }

    std::optional<Record> run() {
        if (static_cast<std::size_t>(end_ - at_) > limits_.maxBytes) return std::nullopt;
        static const std::uint8_t header[] = {
            0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, byteOf(RecordType::BinaryLibrary),
            2, 0, 0, 0};
        if (!expect(header, sizeof header)) return std::nullopt;
        text();  // the library's name: any
        const Shape& root = s_.root[recordIndex<Record>()];
        static const std::uint8_t rootRecord[] = {byteOf(RecordType::ClassWithMembersAndTypes), 1, 0, 0, 0};
        if (!expect(rootRecord, sizeof rootRecord) || !expect(root.blob) || i32() != kLibraryId ||
            root.longestText > limits_.maxStringBytes)
            return std::nullopt;
        readCost_ += root.readCost;
        node(root.members);
        Record data;
        Root visit{*this};
        members(data, visit);
        for (std::size_t k = 0; k < jobs_.size() && !bad_; ++k) {
            Job j = jobs_[k];  // a copy: the job adds jobs
            job(j);
        }
        if (bad_ || u8() != byteOf(RecordType::MessageEnd) || at_ != end_) return std::nullopt;
        if (total_ > limits_.maxTotalElements || objects_ > limits_.maxObjects || readCost_ > budget_ ||
            copyCost_ > budget_)
            return std::nullopt;
        return data;
    }

   private:
    // Reads fail softly: past the end they give zeros, and `bad_` ends the decoding.
    std::uint8_t u8() {
        if (at_ == end_) {
            bad_ = true;
            return 0;
        }
        return *at_++;
    }
    std::int32_t i32() {
        std::int32_t v = 0;
        if (end_ - at_ < 4) {
            bad_ = true;
            at_ = end_;
            return 0;
        }
        std::memcpy(&v, at_, 4);
        at_ += 4;
        return v;
    }
    bool expect(const void* bytes, std::size_t n) {
        if (static_cast<std::size_t>(end_ - at_) < n || std::memcmp(at_, bytes, n) != 0) {
            bad_ = true;
            return false;
        }
        at_ += n;
        return true;
    }
    bool expect(const std::string& b) { return expect(b.data(), b.size()); }

    // A length-prefixed string as the Reader takes it, charged as the Reader charges it.
    std::string_view text() {
        std::uint32_t len = 0;
        for (int shift = 0;; shift += 7) {
            if (shift > 28) {
                bad_ = true;
                return {};
            }
            std::uint8_t b = u8();
            len |= std::uint32_t(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        if (bad_ || len > limits_.maxStringBytes || len > static_cast<std::size_t>(end_ - at_) ||
            !nrbf::validUtf8(at_, len)) {
            bad_ = true;
            return {};
        }
        readCost_ += nrbf::textCost(len);
        std::string_view s(reinterpret_cast<const char*>(at_), len);
        at_ += len;
        return s;
    }

    // The Reader's accounts of one object or array of n slots.
    void node(std::size_t n) {
        if (n > limits_.maxElements) bad_ = true;
        total_ += n;
        ++objects_;
        readCost_ += nrbf::kNodeCost + n * nrbf::kSlotCost;
    }
    void referenced() { readCost_ += nrbf::kSlotCost; }

    // A class record of `shape` under `id`: in full the first time, by the first one's id after.
    bool classRecord(const Shape& shape, std::int32_t id) {
        std::int32_t& shapeId = ids_.of(&shape);
        std::uint8_t kind = u8();
        if (i32() != id) return bad_ = true, false;
        if (shapeId != 0) {
            if (kind != byteOf(RecordType::ClassWithId) || i32() != shapeId) return bad_ = true, false;
        } else {
            if (kind != byteOf(RecordType::SystemClassWithMembersAndTypes) ||
                shape.longestText > limits_.maxStringBytes || !expect(shape.blob))
                return bad_ = true, false;
            shapeId = id;
            readCost_ += shape.readCost;
        }
        node(shape.members);
        return true;
    }
    // Which of two shapes a class record under `id` has: 0 the first, 1 the second, -1 neither.
    int eitherRecord(const Shape& a, const Shape& b, std::int32_t id) {
        const std::uint8_t* start = at_;
        std::int32_t &idA = ids_.of(&a), &idB = ids_.of(&b);
        std::uint8_t kind = u8();
        if (i32() != id) return bad_ = true, -1;
        int which = -1;
        if (kind == byteOf(RecordType::ClassWithId)) {
            std::int32_t shape = i32();
            which = shape != 0 && shape == idA ? 0 : shape != 0 && shape == idB ? 1 : -1;
        } else if (kind == byteOf(RecordType::SystemClassWithMembersAndTypes)) {
            auto fits = [&](const std::string& blob) {
                return static_cast<std::size_t>(end_ - at_) >= blob.size() &&
                       std::memcmp(at_, blob.data(), blob.size()) == 0;
            };
            which = idA == 0 && fits(a.blob) ? 0 : idB == 0 && fits(b.blob) ? 1 : -1;
        }
        if (which < 0) return bad_ = true, -1;
        at_ = start;
        classRecord(which == 0 ? a : b, id);
        return which;
    }

    enum class Kind : std::uint8_t { Table, Comparer, Pairs, FloatList, Floats, StringList, Strings };
    static constexpr int kListItems = 1;  // `table` of a Strings job: the items of a list
    struct Job {
        Kind kind;
        std::int8_t table = 0;  // the table kind, or kListItems
        std::int32_t id = 0;
        void* into = nullptr;
        std::size_t least = 0;  // float lists: the fewest values; strings: how many are kept
        std::int32_t size = 0;  // the items of a list, for its array
    };

    // A reference to a new object, read into `into` when its record comes.
    void reference(Kind kind, void* into, int table = 0, std::size_t least = 0) {
        if (u8() != byteOf(RecordType::MemberReference)) {
            bad_ = true;
            return;
        }
        std::int32_t id = numbers_.fresh();
        if (i32() != id) bad_ = true;
        referenced();
        jobs_.push_back({kind, static_cast<std::int8_t>(table), id, into, least, 0});
    }
    // Null, or a reference to a new object.
    void nullOrReference(Kind kind, void* into, int table = 0, std::size_t least = 0) {
        if (at_ != end_ && *at_ == byteOf(RecordType::ObjectNull)) {
            ++at_;
            return;
        }
        reference(kind, into, table, least);
    }

    void comparer() {
        if (u8() != byteOf(RecordType::MemberReference)) {
            bad_ = true;
            return;
        }
        if (numbers_.previous == Numbering::kComparer) {
        } else if (numbers_.comparer == 0) {
            numbers_.comparer = numbers_.next++;
            jobs_.push_back({Kind::Comparer, 0, numbers_.comparer, nullptr, 0, 0});
        } else {
            ++numbers_.next;
        }
        numbers_.previous = Numbering::kComparer;
        if (i32() != numbers_.comparer) bad_ = true;
        referenced();
    }

    // A string written here or referred to; `null` takes a null too (given as nullptr data).
    std::string_view string(bool null = false) {
        std::uint8_t kind = u8();
        if (kind == byteOf(RecordType::BinaryObjectString)) {
            std::int32_t id = numbers_.next++;
            numbers_.previous = id;
            if (i32() != id) return bad_ = true, std::string_view();
            std::string_view s = text();
            ++objects_;
            if (static_cast<std::size_t>(id) >= stringAt_.size()) stringAt_.resize(2 * id + 16);
            texts_.push_back(s);
            stringAt_[id] = static_cast<std::uint32_t>(texts_.size());
            return s;
        }
        if (kind == byteOf(RecordType::MemberReference)) {
            std::int32_t id = i32();
            if (!known(id)) return bad_ = true, std::string_view();
            numbers_.again(id);
            referenced();
            return texts_[stringAt_[id] - 1];
        }
        if (null && kind == byteOf(RecordType::ObjectNull)) return std::string_view();
        bad_ = true;
        return {};
    }

    struct Root {
        Decoder& d;
        void operator()(int& x) { x = d.i32(); }
        void operator()(bool& x) { x = d.boolean(); }
        void operator()(Absent&) {
            if (d.u8() != byteOf(RecordType::ObjectNull)) d.bad_ = true;
        }
        template <class T>
        void operator()(KeyedTable<T>& t) {
            d.nullOrReference(Kind::Table, &t, tableIndex(tableKindOf<T>()));
        }
        void operator()(std::vector<float>& x) { d.nullOrReference(Kind::FloatList, &x); }
        void operator()(std::vector<std::string>& x) {
            if constexpr (std::is_same_v<Record, PersistentData>)
                d.nullOrReference(Kind::Strings, &x, 0, kSlotLabels);
            else
                d.nullOrReference(Kind::StringList, &x);
        }
    };

    bool boolean() {
        std::uint8_t b = u8();
        if (b > 1) bad_ = true;
        return b == 1;
    }

    void job(Job& j) {
        switch (j.kind) {
            case Kind::Table:
                switch (j.table) {
                    case 0:
                        return table(j, *static_cast<IntTable*>(j.into));
                    case 1:
                        return table(j, *static_cast<FloatTable*>(j.into));
                    case 2:
                        return table(j, *static_cast<BoolTable*>(j.into));
                    default:
                        return table(j, *static_cast<PositionTable*>(j.into));
                }
            case Kind::Pairs:
                switch (j.table) {
                    case 0:
                        return pairs(j, *static_cast<IntTable*>(j.into));
                    case 1:
                        return pairs(j, *static_cast<FloatTable*>(j.into));
                    case 2:
                        return pairs(j, *static_cast<BoolTable*>(j.into));
                    default:
                        return pairs(j, *static_cast<PositionTable*>(j.into));
                }
            case Kind::Comparer:
                classRecord(s_.comparer, j.id);
                return;
            case Kind::FloatList:
            case Kind::StringList: {
                const bool floats = j.kind == Kind::FloatList;
                if (!classRecord(floats ? s_.floatList : s_.stringList, j.id)) return;
                // A list's items are the first _size of its array, all of them kept.
                reference(floats ? Kind::Floats : Kind::Strings, j.into, kListItems,
                          floats ? j.least : SIZE_MAX);
                std::int32_t size = i32();
                i32();  // _version: the runtime's count of changes
                if (size < 0) bad_ = true;
                jobs_.back().size = size;
                return;
            }
            case Kind::Floats:
                return floats(j);
            case Kind::Strings:
                return strings(j);
        }
    }

    template <class T>
    void table(Job& j, KeyedTable<T>& t) {
        int which = eitherRecord(s_.emptyTable[j.table], s_.fullTable[j.table], j.id);
        if (which < 0) return;
        i32();  // Version: the runtime's count of changes
        comparer();
        std::int32_t hashSize = i32();
        if (hashSize < 0 || (which == 0 && hashSize != 0)) bad_ = true;
        if (which == 1) {
            reference(Kind::Pairs, &t, j.table);
            jobs_.back().size = hashSize;
        }
    }

    template <class T>
    void pairs(Job& j, KeyedTable<T>& t) {
        static const std::uint8_t shape[] = {byteOf(RecordType::BinaryArray)};
        if (!expect(shape, 1) || i32() != j.id || u8() != nrbf::kSingleArray || i32() != 1) {
            bad_ = true;
            return;
        }
        std::int32_t n = i32();
        if (n < 0 || n > j.size || s_.pairClassLength[j.table] > limits_.maxStringBytes ||
            !expect(s_.pairsArray[j.table])) {
            bad_ = true;
            return;
        }
        readCost_ += s_.pairsArrayCost[j.table];
        auto count = static_cast<std::size_t>(n);
        node(count);
        // The copy's accounts: a slot for each entry; each key's text below.
        copyCost_ += count * nrbf::kSlotCost;
        if (bad_ || readCost_ > budget_ || copyCost_ > budget_) {
            bad_ = true;
            return;
        }
        t.reserve(count);
        const Shape& pair = s_.pair[j.table];
        for (std::size_t k = 0; k < count && !bad_; ++k) {
            if (!classRecord(pair, -numbers_.next++)) return;
            std::string_view key = string();
            copyCost_ += nrbf::textCost(key.size());
            if (bad_ || copyCost_ > budget_) return void(bad_ = true);
            bool isNew;
            if constexpr (std::is_same_v<T, int>) {
                isNew = t.addIfNew(std::string(key), i32());
            } else if constexpr (std::is_same_v<T, float>) {
                isNew = t.addIfNew(std::string(key), f32());
            } else if constexpr (std::is_same_v<T, bool>) {
                isNew = t.addIfNew(std::string(key), boolean());
            } else {
                // A position's values come after the table: its entry goes in now, filled in place.
                isNew = t.addIfNew(std::string(key), {});
                if (isNew) reference(Kind::FloatList, &t.valueAt(t.size() - 1), 0, 3);
            }
            // A key given twice is refused, as the record check refuses it.
            if (!isNew) return void(bad_ = true);
        }
    }

    float f32() {
        float v = 0;
        if (end_ - at_ < 4) {
            bad_ = true;
            at_ = end_;
            return 0;
        }
        std::memcpy(&v, at_, 4);
        at_ += 4;
        return v;
    }

    void floats(Job& j) {
        static const std::uint8_t kind[] = {byteOf(RecordType::ArraySinglePrimitive)};
        if (!expect(kind, 1) || i32() != j.id) return void(bad_ = true);
        std::int32_t n = i32();
        if (u8() != static_cast<std::uint8_t>(nrbf::PrimitiveType::Single) || n < 0 ||
            static_cast<std::size_t>(n) > static_cast<std::size_t>(end_ - at_) / 4 || j.size > n ||
            static_cast<std::size_t>(j.size) < j.least)
            return void(bad_ = true);
        node(static_cast<std::size_t>(n));
        auto size = static_cast<std::size_t>(j.size);
        copyCost_ += size * sizeof(float);
        if (readCost_ > budget_ || copyCost_ > budget_) return void(bad_ = true);
        auto& out = *static_cast<std::vector<float>*>(j.into);
        out.resize(size);
        if (size) std::memcpy(out.data(), at_, 4 * size);
        at_ += 4 * static_cast<std::size_t>(n);
    }

    void strings(Job& j) {
        static const std::uint8_t kind[] = {byteOf(RecordType::ArraySingleString)};
        if (!expect(kind, 1) || i32() != j.id) return void(bad_ = true);
        std::int32_t n = i32();
        if (n < 0) return void(bad_ = true);
        auto length = static_cast<std::size_t>(n);
        // A list's items are its first _size; an array's are all of it. At most `least` are kept.
        std::size_t items = j.table == kListItems ? static_cast<std::size_t>(j.size) : length;
        if (items > length) return void(bad_ = true);
        std::size_t kept = std::min(items, j.least);
        node(length);
        copyCost_ += kept * nrbf::kSlotCost;
        if (bad_ || readCost_ > budget_ || copyCost_ > budget_) return void(bad_ = true);
        auto& out = *static_cast<std::vector<std::string>*>(j.into);
        out.resize(kept);  // empty: a null reads as an empty label, as most labels are
        for (std::size_t k = 0; k < length && !bad_;) {
            std::string_view s;
            std::size_t run = 0;  // items after this one that refer to the same string
            // Most items refer to a string given before (an empty label, mostly): taken here.
            if (end_ - at_ >= 5 && *at_ == byteOf(RecordType::MemberReference)) {
                std::int32_t id;
                std::memcpy(&id, at_ + 1, 4);
                at_ += 5;
                if (!known(id)) return void(bad_ = true);
                numbers_.again(id);
                readCost_ += nrbf::kSlotCost;
                s = texts_[stringAt_[id] - 1];
                // Further references to it right after spend no number: a run of one label.
                for (std::int32_t again; k + 1 + run < length && end_ - at_ >= 5 &&
                                         *at_ == byteOf(RecordType::MemberReference);) {
                    std::memcpy(&again, at_ + 1, 4);
                    if (again != id) break;
                    at_ += 5;
                    ++run;
                }
                readCost_ += run * nrbf::kSlotCost;
            } else if (at_ != end_ && (*at_ == byteOf(RecordType::ObjectNullMultiple256) ||
                                       *at_ == byteOf(RecordType::ObjectNullMultiple))) {
                std::size_t nulls = 0;
                if (*at_++ == byteOf(RecordType::ObjectNullMultiple256)) {
                    nulls = u8();
                } else {
                    std::int32_t many = i32();
                    nulls = many < 1 ? 0 : static_cast<std::size_t>(many);
                }
                if (nulls == 0 || nulls > length - k) return void(bad_ = true);
                k += nulls;
                continue;
            } else {
                s = string(true);
                if (!s.data()) {  // a null
                    ++k;
                    continue;
                }
            }
            // This item and the run after it, as far as they are kept.
            std::size_t keptHere = k >= kept ? 0 : std::min(run + 1, kept - k);
            copyCost_ += keptHere * nrbf::textCost(s.size());
            if (bad_ || copyCost_ > budget_) return void(bad_ = true);
            if constexpr (std::is_same_v<Record, PersistentData>) s = keptLabel(s);
            if (!s.empty())
                for (std::size_t r = 0; r < keptHere; ++r) out[k + r].assign(s);
            k += run + 1;
        }
        if (copyCost_ > budget_) bad_ = true;
    }

    const std::uint8_t* at_;
    const std::uint8_t* end_;
    const nrbf::Limits& limits_;
    const Shapes& s_;
    std::size_t budget_ = 0;
    bool bad_ = false;
    std::vector<Job> jobs_;
    ShapeIds ids_;
    Numbering numbers_;
    // The strings given so far, and by id where each is (1 + its index; 0: not a string).
    std::vector<std::string_view> texts_;
    std::vector<std::uint32_t> stringAt_;
    bool known(std::int32_t id) const {
        return id > 0 && static_cast<std::size_t>(id) < stringAt_.size() && stringAt_[id] != 0;
    }
    std::size_t total_ = 0, objects_ = 0, readCost_ = 0, copyCost_ = 0;
};

}  // namespace

std::vector<std::uint8_t> recordBytes(const PlayerData& data, const std::string& library,
                                      const nrbf::Limits& limits) {
    return Encoder<PlayerData>(data, library, limits).run();
}
std::vector<std::uint8_t> recordBytes(const HistoryData& data, const std::string& library,
                                      const nrbf::Limits& limits) {
    return Encoder<HistoryData>(data, library, limits).run();
}
std::vector<std::uint8_t> recordBytes(const PersistentData& data, const std::string& library,
                                      const nrbf::Limits& limits) {
    return Encoder<PersistentData>(data, library, limits).run();
}

std::optional<PlayerData> playerDataFromBytes(std::span<const std::uint8_t> bytes,
                                              const nrbf::Limits& limits) {
    return Decoder<PlayerData>(bytes, limits).run();
}
std::optional<HistoryData> historyDataFromBytes(std::span<const std::uint8_t> bytes,
                                                const nrbf::Limits& limits) {
    return Decoder<HistoryData>(bytes, limits).run();
}
std::optional<PersistentData> persistentDataFromBytes(std::span<const std::uint8_t> bytes,
                                                      const nrbf::Limits& limits) {
    return Decoder<PersistentData>(bytes, limits).run();
}

}  // namespace game
