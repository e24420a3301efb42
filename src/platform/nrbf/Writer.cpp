#include "platform/nrbf/Writer.hpp"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/SeededHash.hpp"
#include "platform/nrbf/Budget.hpp"
#include "platform/nrbf/Records.hpp"
#include "platform/nrbf/Utf8.hpp"

namespace platform::nrbf {
namespace {

constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;

// Walks a value as the reader will take the written file apart, and refuses what the reader would
// refuse: text over its length limit or not UTF-8, too many elements, objects nested too deep,
// objects that contain themselves, and values that, copied out as the records copy them, need more
// memory than the reader allows the file.
class Check {
   public:
    explicit Check(const Limits& limits) : limits_(limits) {}

    // Empty when the value fits; else what is wrong and where.
    std::string run(const Object& root) {
        try {
            cost_ = object(root, 0);
        } catch (const Misfit& m) {
            return where(root) + " " + m.what;
        }
        return {};
    }
    // What the value takes in memory when every shared part is copied out where it is used.
    std::size_t cost() const { return cost_; }

   private:
    struct Misfit {
        std::string what;
    };
    // One step from an object to a member (by index) or from an array to an item. The path is
    // kept as steps and spelt out only for a refusal, since a check walks every value.
    struct Step {
        const Layout* layout;  // null: an array item
        std::size_t index;
    };

    static constexpr std::size_t kSaturated = std::size_t(1) << 60;
    static constexpr std::size_t kBusy = SIZE_MAX;  // a node being walked: met again, it holds itself
    static std::size_t add(std::size_t a, std::size_t b) { return std::min(a + b, kSaturated); }

    std::string where(const Object& root) const {
        std::string out = root.className();
        for (const Step& s : path_)
            out += s.layout ? "." + s.layout->names[s.index] : "[" + std::to_string(s.index) + "]";
        return out;
    }

    void text(const std::string& s) {
        if (s.size() > limits_.maxStringBytes)
            throw Misfit{"is text of " + std::to_string(s.size()) + " bytes, over the limit of " +
                         std::to_string(limits_.maxStringBytes)};
        // A long string is often shared; it is looked at once.
        if (s.size() > 256 && !checkedText_.insert(&s).second) return;
        if (!validUtf8(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()))
            throw Misfit{"is text that is not UTF-8"};
    }

    void elements(std::size_t n) {
        if (n > limits_.maxElements)
            throw Misfit{"has " + std::to_string(n) + " elements, over the limit of " +
                         std::to_string(limits_.maxElements)};
        total_ += n;
        if (total_ > limits_.maxTotalElements)
            throw Misfit{"takes the record over " + std::to_string(limits_.maxTotalElements) + " elements"};
        if (++objects_ > limits_.maxObjects)
            throw Misfit{"takes the record over " + std::to_string(limits_.maxObjects) + " objects"};
    }

    std::size_t value(const Value& v, int depth) {
        if (auto* s = v.asString()) {
            if (s != lastText_) text(*s);  // a shared string (most labels are one empty one) once in a row
            lastText_ = s;
            // Each string is an object of the file (equal ones are written once; counting each
            // keeps on the safe side of the reader's limit).
            if (++objects_ > limits_.maxObjects)
                throw Misfit{"takes the record over " + std::to_string(limits_.maxObjects) + " objects"};
            return textCost(s->size());
        }
        const Object* o = v.object();
        const Array* a = v.array();
        if (!o && !a) return 0;
        if (depth > limits_.maxDepth)
            throw Misfit{"is nested deeper than the limit of " + std::to_string(limits_.maxDepth)};
        // A struct is written again wherever it is used; the depth limit ends one that holds itself.
        if (o && o->valueType) return object(*o, depth);
        const void* node = o ? static_cast<const void*>(o) : a;
        auto [known, isNew] = costs_.try_emplace(node, kBusy);
        if (!isNew) {
            if (known->second == kBusy) throw Misfit{"contains itself"};
            return known->second;
        }
        std::size_t c = o ? object(*o, depth) : array(*a, depth);
        costs_[node] = c;  // the walk may have grown the table since
        return c;
    }

    std::size_t object(const Object& o, int depth) {
        const Layout& l = *o.layout;
        if (&l != lastLayout_ && checkedLayouts_.insert(&l).second) {
            text(l.className);
            for (std::size_t k = 0; k < l.names.size(); ++k) {
                text(l.names[k]);
                text(l.types[k].className);
            }
        }
        lastLayout_ = &l;
        elements(o.values.size());
        std::size_t c = kNodeCost + o.values.size() * kSlotCost;
        for (std::size_t k = 0; k < o.values.size(); ++k) {
            path_.push_back({&l, k});
            c = add(c, value(o.values[k], depth + 1));
            path_.pop_back();
        }
        return c;
    }

    std::size_t array(const Array& a, int depth) {
        text(a.element.className);
        elements(a.items.size());
        std::size_t c = kNodeCost + a.items.size() * kSlotCost;
        for (std::size_t k = 0; k < a.items.size(); ++k) {
            path_.push_back({nullptr, k});
            c = add(c, value(a.items[k], depth + 1));
            path_.pop_back();
        }
        return c;
    }

    const Limits& limits_;
    std::vector<Step> path_;
    std::size_t total_ = 0, objects_ = 0, cost_ = 0;
    std::unordered_map<const void*, std::size_t> costs_;  // of each object and array, or kBusy
    std::unordered_set<const void*> checkedText_, checkedLayouts_;
    const Layout* lastLayout_ = nullptr;  // objects of one layout mostly come together
    const std::string* lastText_ = nullptr;
};

class Emitter {
   public:
    explicit Emitter(const std::string& library) : library_(library) { out_.resize(16u << 10); }

    std::vector<std::uint8_t> run(const Object& root) {
        record(RecordType::SerializationHeader);
        i32(kRootId);
        i32(-1);
        i32(1);
        i32(0);
        // The root takes the first number and the library record the second.
        std::int32_t rootId = 0, libraryId = 0;
        bool isNew = false;
        lookUp(&root, rootId, isNew);
        lookUp(&library_, libraryId, isNew);
        record(RecordType::BinaryLibrary);
        i32(kLibraryId);
        string(library_);
        writeObject(root, kRootId);
        while (!queue_.empty()) {
            auto [ptr, id] = queue_.front();
            queue_.pop_front();
            if (ptr.object())
                writeObject(*ptr.object(), id);
            else
                writeArray(*ptr.array(), id);
        }
        record(RecordType::MessageEnd);
        if (misfit_) return {};
        out_.resize(used_);
        return std::move(out_);
    }

   private:
    // Room for n more bytes at the end of what is written; the buffer grows by doubling, and
    // every write is a bounds check and a store rather than a vector insert.
    std::uint8_t* grow(std::size_t n) {
        if (out_.size() - used_ < n) out_.resize(std::max(2 * out_.size(), used_ + n));
        std::uint8_t* at = out_.data() + used_;
        used_ += n;
        return at;
    }
    void u8(std::uint8_t b) { *grow(1) = b; }
    void record(RecordType r) { u8(static_cast<std::uint8_t>(r)); }
    void i32(std::int32_t v) {
        auto u = static_cast<std::uint32_t>(v);
        std::uint8_t* b = grow(4);
        b[0] = static_cast<std::uint8_t>(u);
        b[1] = static_cast<std::uint8_t>(u >> 8);
        b[2] = static_cast<std::uint8_t>(u >> 16);
        b[3] = static_cast<std::uint8_t>(u >> 24);
    }
    template <class T>
    void raw(T v) {
        std::memcpy(grow(sizeof(T)), &v, sizeof(T));  // little-endian, as the format
    }
    void string(const std::string& s) {
        std::size_t n = s.size();
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            u8(n ? b | 0x80 : b);
        } while (n);
        if (!s.empty()) std::memcpy(grow(s.size()), s.data(), s.size());
    }

    void primitive(PrimitiveType p, const Value& v) {
        bool fits = p == PrimitiveType::Boolean  ? v.asBool() != nullptr
                    : p == PrimitiveType::Int32  ? v.asInt32() != nullptr
                    : p == PrimitiveType::Single ? v.asFloat() != nullptr
                                                 : v.asDouble() != nullptr;
        if (!fits) misfit_ = true;
        switch (p) {
            case PrimitiveType::Boolean:
                u8(v.asBool() && *v.asBool() ? 1 : 0);
                break;
            case PrimitiveType::Int32:
                i32(v.asInt32() ? *v.asInt32() : 0);
                break;
            case PrimitiveType::Single:
                raw<float>(v.asFloat() ? *v.asFloat() : 0.0f);
                break;
            case PrimitiveType::Double:
                raw<double>(v.asDouble() ? *v.asDouble() : 0.0);
                break;
        }
    }

    static std::string shapeKey(const Layout& l) {
        std::string key = (l.system ? "S" : "C") + l.className;
        for (std::size_t k = 0; k < l.names.size(); ++k)
            key += '\n' + l.names[k] + '\t' + std::to_string(int(l.types[k].binary)) + ',' +
                   std::to_string(int(l.types[k].primitive)) + ',' + l.types[k].className;
        return key;
    }

    // The id of the class record that first laid out this shape, or 0. Objects mostly share their
    // layout, so the shape's text is made once for each layout met, not for each object.
    std::int32_t& shapeId(const Layout& l) {
        if (&l == lastLayout_) return *lastShape_;
        lastLayout_ = &l;
        lastShape_ = &lookUpShape(l);
        return *lastShape_;
    }
    std::int32_t& lookUpShape(const Layout& l) {
        auto known = layoutIds_.find(&l);
        if (known != layoutIds_.end()) return *known->second;
        std::int32_t& id = shapes_.try_emplace(shapeKey(l), 0).first->second;
        layoutIds_.emplace(&l, &id);
        return id;
    }

    void additionalInfo(const MemberType& t) {
        switch (t.binary) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                u8(static_cast<std::uint8_t>(t.primitive));
                break;
            case BinaryType::SystemClass:
                string(t.className);
                break;
            case BinaryType::Class:
                string(t.className);
                i32(kLibraryId);
                break;
            default:
                break;
        }
    }

    void writeObject(const Object& o, std::int32_t id) {
        const Layout& l = *o.layout;
        std::int32_t& shape = shapeId(l);
        if (shape != 0) {
            record(RecordType::ClassWithId);
            i32(id);
            i32(shape);
        } else {
            shape = id;
            record(l.system ? RecordType::SystemClassWithMembersAndTypes
                            : RecordType::ClassWithMembersAndTypes);
            i32(id);
            string(l.className);
            i32(static_cast<std::int32_t>(l.names.size()));
            for (const auto& n : l.names) string(n);
            for (const auto& t : l.types) u8(static_cast<std::uint8_t>(t.binary));
            for (const auto& t : l.types) additionalInfo(t);
            if (!l.system) i32(kLibraryId);
        }
        for (std::size_t k = 0; k < o.values.size(); ++k) value(l.types[k], o.values[k]);
    }

    void writeArray(const Array& a, std::int32_t id) {
        const MemberType& e = a.element;
        if (e.binary == BinaryType::String || e.binary == BinaryType::Object) {
            record(e.binary == BinaryType::String ? RecordType::ArraySingleString
                                                  : RecordType::ArraySingleObject);
            i32(id);
            i32(static_cast<std::int32_t>(a.items.size()));
        } else if (e.binary == BinaryType::Primitive) {
            record(RecordType::ArraySinglePrimitive);
            i32(id);
            i32(static_cast<std::int32_t>(a.items.size()));
            u8(static_cast<std::uint8_t>(e.primitive));
            for (const auto& v : a.items) primitive(e.primitive, v);
            return;
        } else {
            record(RecordType::BinaryArray);
            i32(id);
            u8(kSingleArray);
            i32(1);
            i32(static_cast<std::int32_t>(a.items.size()));
            u8(static_cast<std::uint8_t>(e.binary));
            additionalInfo(e);
        }
        elements(e, a.items);
    }

    void elements(const MemberType& e, const std::vector<Value>& items) {
        for (std::size_t k = 0; k < items.size();) {
            std::size_t run = 0;
            while (k + run < items.size() && items[k + run].isNull()) ++run;
            if (run == 0) {
                value(e, items[k++]);
                continue;
            }
            if (run == 1)
                record(RecordType::ObjectNull);
            else if (run < 256) {
                record(RecordType::ObjectNullMultiple256);
                u8(static_cast<std::uint8_t>(run));
            } else {
                record(RecordType::ObjectNullMultiple);
                i32(static_cast<std::int32_t>(run));
            }
            k += run;
        }
    }

    void value(const MemberType& t, const Value& v) {
        if (t.binary == BinaryType::Primitive) return primitive(t.primitive, v);
        if (v.isNull()) return record(RecordType::ObjectNull);
        if (t.binary == BinaryType::String && !v.asString()) misfit_ = true;
        if (auto* s = v.asString()) return stringObject(*s);
        if (auto* o = v.object(); o && o->valueType) {
            std::int32_t id = -nextId_++;  // the runtime gives inline structs negative ids
            return writeObject(*o, id);
        }
        if (v.object() || v.array()) return reference(v);
        record(RecordType::MemberPrimitiveTyped);  // a primitive in a slot declared as object
        if (v.asBool()) {
            u8(1);
            primitive(PrimitiveType::Boolean, v);
        } else if (v.asInt32()) {
            u8(8);
            primitive(PrimitiveType::Int32, v);
        } else if (v.asFloat()) {
            u8(11);
            primitive(PrimitiveType::Single, v);
        } else {
            u8(6);
            primitive(PrimitiveType::Double, v);
        }
    }

    // The runtime's numbering: every look-up of an object other than the one looked up just before
    // spends a number, whether or not the object has one already; a new object takes that number.
    std::int32_t lookUp(const void* identity, std::int32_t& known, bool& isNew) {
        isNew = false;
        if (identity == previous_) return known;
        std::int32_t number = nextId_++;
        previous_ = identity;
        if (known == 0) {
            known = number;
            isNew = true;
        }
        return known;
    }

    void stringObject(const std::string& s) {
        // Equal strings are one object, as the runtime's interned strings are.
        // The same string met again in a row (empty labels, mostly) needs no look-up.
        auto* it = &s == lastText_ ? lastString_ : &*strings_.try_emplace(std::string_view(s), 0).first;
        lastText_ = &s;
        lastString_ = it;
        bool isNew = false;
        std::int32_t id = lookUp(&it->second, it->second, isNew);
        if (!isNew) {
            record(RecordType::MemberReference);
            return i32(id);
        }
        record(RecordType::BinaryObjectString);
        i32(id);
        string(s);
    }

    void reference(const Value& v) {
        const Object* o = v.object();
        const void* node = o ? static_cast<const void*>(o) : v.array();
        // A runtime class without members is the runtime's one shared instance (an equality comparer).
        std::int32_t* known = nullptr;
        const void* identity = node;
        if (o && o->system() && o->values.empty()) {
            auto it = singletons_.try_emplace(o->className(), 0).first;
            known = &it->second;
            identity = &it->first;
        } else {
            known = &ids_[node];
        }
        bool isNew = false;
        std::int32_t id = lookUp(identity, *known, isNew);
        if (isNew) queue_.emplace_back(v, id);
        record(RecordType::MemberReference);
        i32(id);
    }

    const std::string& library_;
    std::vector<std::uint8_t> out_;  // the first used_ bytes are written
    std::size_t used_ = 0;
    bool misfit_ = false;  // a value that does not fit its declared type
    std::int32_t nextId_ = kRootId;
    const void* previous_ = nullptr;
    std::unordered_map<std::string, std::int32_t, SeededHash> shapes_;
    std::unordered_map<const Layout*, std::int32_t*> layoutIds_;
    const Layout* lastLayout_ = nullptr;
    std::int32_t* lastShape_ = nullptr;
    // Views of the written value's strings, hashed so that strings chosen to collide cannot share a bucket.
    std::unordered_map<std::string_view, std::int32_t, SeededHash> strings_;
    const std::string* lastText_ = nullptr;
    std::pair<const std::string_view, std::int32_t>* lastString_ = nullptr;  // stays put as the map grows
    std::unordered_map<const void*, std::int32_t> ids_;
    std::map<std::string, std::int32_t> singletons_;
    std::deque<std::pair<Value, std::int32_t>> queue_;
};

}  // namespace

std::vector<std::uint8_t> Writer::write(const Value& root) {
    error_.clear();
    const Object* o = root.object();
    if (!o) {
        error_ = "the record is not an object";
        return {};
    }
    Check check(limits_);
    if (std::string why = check.run(*o); !why.empty()) {
        error_ = why;
        return {};
    }
    auto bytes = Emitter(library_).run(*o);
    if (bytes.empty()) {
        error_ = "a value of " + o->className() + " does not fit its declared type";
        return {};
    }
    if (bytes.size() > limits_.maxBytes) {
        error_ = o->className() + " would take " + std::to_string(bytes.size()) +
                 " bytes, over the limit of " + std::to_string(limits_.maxBytes);
        return {};
    }
    // Whoever reads the file back copies out what it shares; what that takes (more than the reader
    // itself spends) must fit the budget a file of this size gets.
    Budget budget(Budget::forFile(bytes.size(), limits_.maxMemoryBytes));
    if (check.cost() > budget.limit()) {
        error_ = o->className() + " holds more than its file may take to read: the " + budget.message();
        return {};
    }
    return bytes;
}

}  // namespace platform::nrbf
