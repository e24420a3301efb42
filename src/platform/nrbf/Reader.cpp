/*
 * Parses a BinaryFormatter byte stream into a graph of shared Values, or gives up with an error
 * text. The parser reads the header, then record after record up to the end mark, recursing into
 * nested ones and entering each object, array and string in a table by id. References to known ids
 * are filled in at once; the rest wait as slot pointers until a final linking step, which also
 * looks for cycles. One cursor moves through the bytes, so the order of read calls is the order of
 * fields in the stream. Failures travel as exceptions up to Reader::read.
 */
#include "platform/nrbf/Reader.hpp"

#include <algorithm>
#include <cstring>
#include <map>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/nrbf/Budget.hpp"
#include "platform/nrbf/Records.hpp"
#include "platform/nrbf/Utf8.hpp"

namespace platform::nrbf {
namespace {

// Kept apart from other exceptions so that Reader::read can show its text as the error line.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Pending {
    std::int32_t id;
    // Where the reference record starts, so that a target found missing only at the end can still
    // be reported at the right byte.
    std::size_t offset;
};

// What a record in a member or element position turned out to be.
struct Item {
    // Null while ref is set or nulls is above zero; with neither, a null here is one plain null
    // value.
    Value value;
    std::optional<Pending> ref;
    std::size_t nulls = 0;  // > 0: a run of nulls (arrays only)
};

// The objects a stream defines, by id. The runtime numbers them from 1 up, so most sit in a vector
// indexed by id; the rest (the negative ids of structs, or whatever a damaged file holds) in a map.
// The vector grows with the objects defined, never with the ids a file names.
class ObjectTable {
   public:
    std::size_t size() const { return count_; }

    // A null dense slot does not settle the matter: an id put in the map while the vector's room
    // was small may later fall inside the grown vector, so the map is still searched. The pointer
    // must be used before the next insert, which may move the vector.
    Value* find(std::int32_t id) {
        if (id > 0 && static_cast<std::size_t>(id) < dense_.size() && !dense_[id].isNull())
            return &dense_[id];
        if (sparse_.empty()) return nullptr;
        auto it = sparse_.find(id);
        return it == sparse_.end() ? nullptr : &it->second;
    }

    // False when the id is taken already.
    bool insert(std::int32_t id, Value v) {
        if (find(id)) return false;
        // Room follows the number of objects, not the id. In an empty table it is 1024, so id 1023
        // goes to the vector and id 1024 to the map; one object with a huge id costs one map
        // entry.
        std::size_t room = 2 * count_ + 1024;
        if (id > 0 && static_cast<std::size_t>(id) < room) {
            auto at = static_cast<std::size_t>(id);
            // At least doubles, to keep resizing rare, but stays within room. Since at is below
            // room, the new size still covers it: id 1 in an empty table gives size 2, then id 2
            // gives max(3, 4) = 4.
            if (at >= dense_.size()) dense_.resize(std::min(room, std::max(at + 1, 2 * dense_.size())));
            dense_[at] = std::move(v);
        } else {
            sparse_.emplace(id, std::move(v));
        }
        ++count_;
        return true;
    }

    template <class F>
    void forEach(F f) {
        for (Value& v : dense_)
            if (!v.isNull()) f(v);
        for (auto& [id, v] : sparse_) f(v);
    }

   private:
    std::vector<Value> dense_;  // by id; null where no object has that id
    std::unordered_map<std::int32_t, Value> sparse_;
    std::size_t count_ = 0;
};

// Good for one run: the cursor, tables and totals are not reset. It keeps references to the limits
// and the budget and a view of the bytes, so all three must outlive it.
class Parser {
   public:
    Parser(std::span<const std::uint8_t> bytes, const Limits& limits, Budget& budget)
        : in_(bytes), limits_(limits), budget_(budget) {}

    Value run() {
        try {
            // Every exception is caught here, not just Failure, because running out of memory
            // midway can leave the same circles behind.
            return parse();
        } catch (...) {
            unlink();  // references met before the failure may already close a circle
            throw;
        }
    }

   private:
    Value parse() {
        if (in_.size() > limits_.maxBytes)
            fail("file larger than " + std::to_string(limits_.maxBytes) + " bytes");
        std::int32_t rootId = rootId_ = readHeader();
        refs_.reserve(std::min(in_.size() / 5, limits_.maxObjects));  // a reference takes 5 bytes
        while (true) {
            std::size_t at = pos_;
            auto kind = static_cast<RecordType>(u8());
            if (kind == RecordType::MessageEnd) break;
            if (kind == RecordType::BinaryLibrary) {
                readLibrary();
                continue;
            }
            // The value itself is dropped here; define() has already stored it in the table, where
            // the root and the references find it.
            Item item = readRecordBody(kind, at, 0, true);
            if (item.ref || item.nulls || !definesObject(kind)) failAt(at, "unexpected record at top level");
        }
        if (pos_ != in_.size()) fail("data after the end of the message");
        // Looked up only after the last record, so the root may stand anywhere in the stream. It
        // has to be a class object; an array or string under that id is refused.
        Value* root = objects_.find(rootId);
        if (!root || !root->object()) fail("root object " + std::to_string(rootId) + " missing");
        // The copy shares the root's object, so the slots that link() fills afterwards show up in
        // the result as well.
        Value result = *root;
        link();
        return result;
    }

    [[noreturn]] void failAt(std::size_t at, const std::string& what) {
        throw Failure("nrbf: " + what + " at byte " + std::to_string(at));
    }
    [[noreturn]] void fail(const std::string& what) { failAt(pos_, what); }

    // pos_ never passes the end, so the subtraction cannot wrap, while pos_ + n could for a huge
    // n. Each read checks here or makes an equal check before it moves the cursor.
    void need(std::size_t n) {
        if (in_.size() - pos_ < n) fail("unexpected end of data");
    }
    std::uint8_t u8() {
        need(1);
        return in_[pos_++];
    }
    // Built from the highest byte down, so it does not depend on the machine's byte order: 01 02
    // 00 00 gives 0x0201 = 513.
    std::int32_t i32() {
        need(4);
        std::uint32_t v = 0;
        for (int k = 3; k >= 0; --k) v = (v << 8) | in_[pos_ + k];
        pos_ += 4;
        return static_cast<std::int32_t>(v);
    }
    // Copied rather than read through a cast pointer, since values sit at any offset and may be
    // misaligned.
    template <class T>
    T raw() {
        need(sizeof(T));
        T v;
        std::memcpy(&v, in_.data() + pos_, sizeof(T));  // the format is little-endian, as are our targets
        pos_ += sizeof(T);
        return v;
    }

    // Reads an element count and checks it before anyone reserves memory by it. minBytesEach is
    // the least an element can take in the stream; with 10 bytes left and 2 each, 5 passes and 6
    // fails. Zero skips that test, for arrays whose null runs take fewer bytes than elements.
    // Dividing avoids the overflow a product could have.
    std::size_t count(const char* what, std::size_t minBytesEach) {
        std::size_t at = pos_;
        std::int32_t n = i32();
        if (n < 0) failAt(at, std::string("negative ") + what);
        auto un = static_cast<std::size_t>(n);
        if (un > limits_.maxElements) failAt(at, std::string(what) + " over the limit");
        if (minBytesEach && un > (in_.size() - pos_) / minBytesEach)
            failAt(at, std::string(what) + " beyond the data");
        return un;
    }

    // Every member of every object and every item of every array counts, whether its class record
    // comes with it or was given earlier.
    void countElements(std::size_t n, std::size_t at) {
        totalElements_ += n;
        if (totalElements_ > limits_.maxTotalElements) failAt(at, "too many elements in the file");
    }

    // Called before the slots or text it pays for are allocated, so a refused charge leaves that
    // memory untouched.
    void spend(std::size_t bytes, std::size_t at) {
        if (!budget_.take(bytes)) failAt(at, budget_.message());
    }

    // The length comes first in groups of 7 bits, lowest group first, with the high bit set while
    // more follow: AC 02 is 44 + (2 << 7) = 300. Five bytes at most are taken. Size, remaining
    // data and UTF-8 are checked before the budget is charged and the text copied.
    std::string string() {
        std::size_t at = pos_;
        std::uint32_t len = 0;
        for (int shift = 0;; shift += 7) {
            if (shift > 28) failAt(at, "bad string length");
            std::uint8_t b = u8();
            len |= std::uint32_t(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        if (len > limits_.maxStringBytes) failAt(at, "string longer than the limit");
        if (len > in_.size() - pos_) failAt(at, "string longer than the data");
        if (!validUtf8(in_.data() + pos_, len)) failAt(at, "string is not UTF-8");
        spend(textCost(len), at);
        std::string s(reinterpret_cast<const char*>(in_.data() + pos_), len);
        pos_ += len;
        return s;
    }

    std::int32_t readHeader() {
        if (u8() != static_cast<std::uint8_t>(RecordType::SerializationHeader))
            failAt(0, "not a serialization stream");
        std::int32_t root = i32();
        i32();  // header id, unused
        // Each declarator is evaluated in full before the next, so major is read before minor; as
        // two arguments of one call their order would not be fixed.
        std::int32_t major = i32(), minor = i32();
        if (major != 1 || minor != 0) fail("unsupported format version");
        return root;
    }

    void readLibrary() {
        std::size_t at = pos_;
        std::int32_t id = i32();
        std::string name = string();
        if (!libraries_.emplace(id, std::move(name)).second) failAt(at, "library id defined twice");
    }

    // Negative ids pass, as structs carry them; only 0 is refused. Objects and arrays are defined
    // before their contents are read, so that something inside can refer back to them.
    void define(std::int32_t id, Value v, std::size_t at) {
        if (id == 0) failAt(at, "object id 0");
        if (objects_.size() >= limits_.maxObjects) failAt(at, "too many objects");
        if (!objects_.insert(id, std::move(v)))
            failAt(at, "object id " + std::to_string(id) + " defined twice");
    }

    // The kinds that may stand on their own between header and end mark. References, nulls and
    // typed primitives make sense only inside an object or array.
    static bool definesObject(RecordType k) {
        switch (k) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::BinaryObjectString:
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                return true;
            default:
                return false;
        }
    }

    // Only the values PrimitiveType names get through, so the cast gives a real enumerator and
    // primitive() has a case for it. A type added to the enum must be added here and there, and to
    // the item sizes in readArray.
    PrimitiveType primitiveType() {
        std::size_t at = pos_;
        std::uint8_t p = u8();
        switch (p) {
            case 1:
            case 6:
            case 8:
            case 11:
                return static_cast<PrimitiveType>(p);
            default:
                failAt(at, "unsupported primitive type " + std::to_string(p));
        }
    }

    Value primitive(PrimitiveType p) {
        switch (p) {
            case PrimitiveType::Boolean: {
                std::uint8_t b = u8();
                if (b > 1) fail("bad boolean");
                return Value(b == 1);
            }
            case PrimitiveType::Int32:
                return Value(i32());
            case PrimitiveType::Single:
                return Value(raw<float>());
            case PrimitiveType::Double:
                return Value(raw<double>());
        }
        fail("unsupported primitive type");
    }

    // What follows a member's kind depends on that kind: a primitive type byte, a class name, or a
    // class name and library id. The other kinds have nothing more, and reading anything for them
    // would shift every later field.
    MemberType additionalInfo(BinaryType b) {
        MemberType t;
        t.binary = b;
        switch (b) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                t.primitive = primitiveType();
                break;
            case BinaryType::SystemClass:
                t.className = string();
                break;
            case BinaryType::Class: {
                t.className = string();
                std::size_t at = pos_;
                if (!libraries_.count(i32())) failAt(at, "unknown library id");
                break;
            }
            default:
                break;
        }
        return t;
    }

    BinaryType binaryType() {
        std::size_t at = pos_;
        std::uint8_t b = u8();
        if (b > 7) failAt(at, "bad member type " + std::to_string(b));
        return static_cast<BinaryType>(b);
    }

    // The stream holds members in columns: all names, then all kind bytes, then the extra data of
    // the kinds that have any. That is why there are three loops, which cannot be merged into one.
    LayoutPtr readLayout(bool system, std::int32_t& id) {
        id = i32();
        auto s = std::make_shared<Layout>();
        s->className = string();
        s->system = system;
        std::size_t at = pos_;
        // A member takes at least 2 bytes, one for the length of its name and one for its kind.
        std::size_t n = count("member count", 2);
        spend(n * sizeof(MemberType), at);
        s->names.reserve(n);
        s->types.reserve(n);
        for (std::size_t k = 0; k < n; ++k) s->names.push_back(string());
        std::vector<BinaryType> kinds;
        kinds.reserve(n);
        for (std::size_t k = 0; k < n; ++k) kinds.push_back(binaryType());
        for (auto b : kinds) s->types.push_back(additionalInfo(b));
        return s;
    }

    // Either takes over a layout read earlier, found by the id of the object that brought it, or
    // reads a new one. Objects of one class thus share a single Layout.
    Value readObject(RecordType kind, std::size_t at, int depth, bool topLevel) {
        std::int32_t id = 0;
        LayoutPtr layout;
        if (kind == RecordType::ClassWithId) {
            id = i32();
            auto it = shapes_.find(i32());
            if (it == shapes_.end()) failAt(at, "class record refers to an unknown class");
            layout = it->second;
        } else {
            bool system = kind == RecordType::SystemClassWithMembersAndTypes;
            layout = readLayout(system, id);
            if (!system) {
                // Only a class outside the runtime's own library is followed by a library id, and
                // that library's record must have come earlier.
                std::size_t libAt = pos_;
                if (!libraries_.count(i32())) failAt(libAt, "unknown library id");
            }
            shapes_.emplace(id, layout);  // a duplicate id fails in define()
        }
        // Taken before layout is moved into the object; after that only obj->layout may be used.
        std::size_t n = layout->names.size();
        countElements(n, at);
        // A record that reuses a class is just 9 bytes before its members, yet the object reserves
        // a slot for each of them, so the whole row is paid for first.
        spend(kNodeCost + n * kSlotCost, at);
        auto obj = std::make_shared<Object>(std::move(layout));
        // An object nested directly in another's record counts as a struct, while one with a
        // top-level record is reached by reference.
        obj->valueType = !topLevel;
        define(id, Value(obj), at);
        for (std::size_t k = 0; k < n; ++k) {
            std::size_t itemAt = pos_;
            Item item = readMember(obj->layout->types[k], depth + 1);
            if (item.nulls) failAt(itemAt, "null run outside an array");
            obj->values.push_back(std::move(item.value));
            if (item.ref) addRef(obj->values.back(), *item.ref);  // values hold their final size already
        }
        return Value(obj);
    }

    // The slot must stay at its address until link() is done, as its pointer may be kept. Both
    // callers ensure this by reserving the full size of their vector before adding the first slot.
    void addRef(Value& slot, Pending ref) {
        spend(kSlotCost, ref.offset);
        // A target met already goes in at once; only those further on wait for the end.
        if (Value* target = objects_.find(ref.id)) {
            slot = *target;
            // Shared strings do not count: they hold no further values, so they can neither close
            // a circle nor add depth.
            sharesNode_ = sharesNode_ || slot.object() || slot.array();
        } else {
            refs_.emplace_back(&slot, ref);
        }
    }

    // Primitive members are bare bytes with no record kind before them, so the declared type
    // decides how to read on. Everything else starts with a kind byte.
    Item readMember(const MemberType& t, int depth) {
        if (t.binary == BinaryType::Primitive) return Item{primitive(t.primitive), {}, 0};
        std::size_t at = pos_;
        auto kind = static_cast<RecordType>(u8());
        // Library records may stand in front of a nested record. They fill no slot, so they are
        // read and passed over, and at moves on to let errors point at the real record.
        while (kind == RecordType::BinaryLibrary) {
            readLibrary();
            at = pos_;
            kind = static_cast<RecordType>(u8());
        }
        Item item = readRecordBody(kind, at, depth, false);
        bool isString = item.value.asString() != nullptr;
        if (t.binary == BinaryType::String && !item.ref && !item.nulls && !item.value.isNull() && !isString)
            failAt(at, "string member holds another kind of value");
        return item;
    }

    // The caller has read the kind byte already, and at is its offset. Depth is 0 at top level and
    // grows by one per nested record; checking it here keeps a deeply nested file from exhausting
    // the stack.
    Item readRecordBody(RecordType kind, std::size_t at, int depth, bool topLevel) {
        if (depth > limits_.maxDepth) failAt(at, "nesting deeper than the limit");
        switch (kind) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
                return Item{readObject(kind, at, depth, topLevel), {}, 0};
            case RecordType::BinaryObjectString: {
                std::int32_t id = i32();
                // The table and the slot get the same text pointer, so later references share it
                // too.
                Value s(std::make_shared<const std::string>(string()));
                define(id, s, at);
                return Item{s, {}, 0};
            }
            case RecordType::MemberPrimitiveTyped:
                return Item{primitive(primitiveType()), {}, 0};
            case RecordType::MemberReference: {
                std::int32_t id = i32();
                if (id == 0) failAt(at, "reference to object id 0");
                return Item{Value(), Pending{id, at}, 0};
            }
            case RecordType::ObjectNull:
                return Item{};
            case RecordType::MessageEnd:
                failAt(at, "message ends inside an object");
            case RecordType::ObjectNullMultiple256:
                return nullRun(u8(), at);
            case RecordType::ObjectNullMultiple:
                return nullRun(i32(), at);
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                return Item{readArray(kind, at, depth), {}, 0};
            // Class records that come without member types end here as well, since their members
            // could not be read without them.
            default:
                failAt(at, "unknown or unsupported record kind " + std::to_string(int(kind)));
        }
    }

    // Takes 64 bits so that the one-byte and the four-byte form both fit and a negative length
    // stays negative and is refused. Whether the run fits is for the caller to check, as only it
    // knows the room left.
    Item nullRun(std::int64_t n, std::size_t at) {
        if (n < 1) failAt(at, "empty null run");
        Item item;
        item.nulls = static_cast<std::size_t>(n);
        return item;
    }

    // The three forms differ in what follows the id: shape, rank, length and element type; length
    // and primitive type; or length alone, where the record kind itself implies the element type.
    Value readArray(RecordType kind, std::size_t at, int depth) {
        std::int32_t id = i32();
        auto arr = std::make_shared<Array>();
        std::size_t n = 0;
        if (kind == RecordType::BinaryArray) {
            if (u8() != kSingleArray) failAt(at, "only one-dimensional arrays are supported");
            if (i32() != 1) failAt(at, "only one-dimensional arrays are supported");
            n = count("array length", 0);
            arr->element = additionalInfo(binaryType());
        } else if (kind == RecordType::ArraySinglePrimitive) {
            n = count("array length", 0);
            arr->element = MemberType::primitiveOf(primitiveType());
        } else {
            n = count("array length", 0);  // null runs let few bytes stand for many elements
            arr->element = kind == RecordType::ArraySingleString ? MemberType::string() : MemberType{};
        }
        countElements(n, at);
        spend(kNodeCost + n * kSlotCost, at);
        if (arr->element.binary == BinaryType::Primitive) {
            // Primitive items have a fixed size and no null runs, so here the length can be held
            // against the data: 1000 doubles need 8000 bytes still to come.
            std::size_t size = arr->element.primitive == PrimitiveType::Boolean  ? 1
                               : arr->element.primitive == PrimitiveType::Double ? 8
                                                                                 : 4;
            if (n > (in_.size() - pos_) / size) failAt(at, "array beyond the data");
        }
        define(id, Value(arr), at);
        arr->items.reserve(n);  // within the budget, spent above
        // In a primitive array a byte of 9 is plain data, such as the start of the integer 9, and
        // must not be taken for a reference record.
        bool primitives = arr->element.binary == BinaryType::Primitive;
        while (arr->items.size() < n) {
            std::size_t itemAt = pos_;
            // Most items of a label array refer to one string: taken here without the general path.
            if (!primitives && pos_ < in_.size() &&
                in_[pos_] == static_cast<std::uint8_t>(RecordType::MemberReference)) {
                if (depth + 1 > limits_.maxDepth) failAt(itemAt, "nesting deeper than the limit");
                ++pos_;
                std::int32_t target = i32();
                if (target == 0) failAt(itemAt, "reference to object id 0");
                // The slot is added empty first, because addRef either fills it or keeps its
                // address.
                arr->items.emplace_back();
                addRef(arr->items.back(), Pending{target, itemAt});
                continue;
            }
            Item item = readMember(arr->element, depth + 1);
            if (item.nulls) {
                // The run must fit what is left: with 5 items declared and 1 read, a run of 4
                // completes the array and 5 is refused. Growing within n also keeps the vector
                // from moving, which would break the kept slot pointers.
                if (item.nulls > n - arr->items.size()) failAt(itemAt, "null run past the end of the array");
                arr->items.resize(arr->items.size() + item.nulls);
                continue;
            }
            arr->items.push_back(std::move(item.value));
            if (item.ref) addRef(arr->items.back(), *item.ref);  // items hold their final size already
        }
        return Value(arr);
    }

    // Puts every reference's target in its place, then walks the whole graph once to refuse
    // cycles (anywhere, since a cycle would never be freed) and nesting past the limit.
    void link() {
        // Only references to objects defined further on are left here. By now each record has been
        // read, so an id still unknown is an error.
        for (auto& [slot, ref] : refs_) {
            Value* target = objects_.find(ref.id);
            if (!target) failAt(ref.offset, "reference to undefined object " + std::to_string(ref.id));
            *slot = *target;
            sharesNode_ = sharesNode_ || slot->object() || slot->array();
        }
        // Without a reference to an object or array, every one of them sits in one place of
        // the tree the records nest into, which the parse has held to the depth limit already.
        if (!sharesNode_) return;
        visits_.reserve(objects_.size());
        walk(*objects_.find(rootId_), 0);
        // Covers objects the root does not reach; those already walked return at once.
        objects_.forEach([&](const Value& v) { walk(v, 0); });
    }

    // Depth-first search with two marks. Active means the node is on the current path, so meeting
    // it again is a cycle; Done means it is merely shared. If A holds B and C and both hold D, D
    // is Done at the second meeting and passes, but D holding A is refused. Each node's contents
    // are walked once, however often it is shared.
    void walk(const Value& v, int depth) {
        const void* node = v.object() ? static_cast<const void*>(v.object()) : v.array();
        if (!node) return;
        if (depth > limits_.maxDepth) throw Failure("nrbf: objects nested deeper than the limit");
        auto [state, isNew] = visits_.try_emplace(node, Visit::Active);
        if (!isNew) {
            if (state->second == Visit::Active) throw Failure("nrbf: reference cycle");
            return;
        }
        Visit& visit = state->second;  // stays put when the table grows
        if (const Object* o = v.object())
            for (const Value& m : o->values) walk(m, depth + 1);
        if (const Array* a = v.array())
            for (const Value& item : a->items) walk(item, depth + 1);
        visit = Visit::Done;
    }

    // A refused file's objects may refer to each other in a circle; emptying them frees them.
    void unlink() {
        // The table still owns every object during this pass, so emptying one cannot free another
        // that is yet to be visited.
        objects_.forEach([](Value& v) {
            if (auto* o = v.objectPtr(); o && *o) (*o)->values.clear();
            if (auto* a = v.arrayPtr(); a && *a) (*a)->items.clear();
        });
    }

    std::span<const std::uint8_t> in_;
    const Limits& limits_;
    Budget& budget_;
    // Next unread byte; never beyond the size of in_, which the length checks rely on.
    std::size_t pos_ = 0;
    std::size_t totalElements_ = 0;
    std::map<std::int32_t, std::string> libraries_;
    // Keyed by the id of the object whose record first carried the layout, not by class name.
    std::unordered_map<std::int32_t, LayoutPtr> shapes_;
    ObjectTable objects_;
    std::vector<std::pair<Value*, Pending>> refs_;  // slots that wait for their target
    std::int32_t rootId_ = 0;
    bool sharesNode_ = false;  // some reference names an object or array
    enum class Visit : std::uint8_t { Active, Done };
    std::unordered_map<const void*, Visit> visits_;
};

}  // namespace

std::optional<Value> Reader::read(std::span<const std::uint8_t> bytes) {
    error_.clear();
    // Renewed for each call from the size of this input, so nothing spent by an earlier read
    // counts against it.
    budget_ = Budget(Budget::forFile(bytes.size(), limits_.maxMemoryBytes));
    try {
        // The parser's tables go away with it; the returned value keeps what it reaches alive
        // through its own shared pointers.
        Parser parser(bytes, limits_, budget_);
        return parser.run();
    } catch (const Failure& e) {
        error_ = e.what();
    } catch (const std::bad_alloc&) {
        error_ = "nrbf: out of memory";
    }
    return std::nullopt;
}

}  // namespace platform::nrbf
