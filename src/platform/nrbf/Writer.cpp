#include "platform/nrbf/Writer.hpp"

#include <cstring>
#include <deque>
#include <map>

#include "platform/nrbf/Records.hpp"

namespace platform::nrbf {
namespace {

constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;

class Emitter {
   public:
    explicit Emitter(const std::string& library) : library_(library) {}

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
        return std::move(out_);
    }

   private:
    void u8(std::uint8_t b) { out_.push_back(b); }
    void record(RecordType r) { u8(static_cast<std::uint8_t>(r)); }
    void i32(std::int32_t v) {
        auto u = static_cast<std::uint32_t>(v);
        for (int k = 0; k < 4; ++k) u8(static_cast<std::uint8_t>(u >> (8 * k)));
    }
    template <class T>
    void raw(T v) {
        std::uint8_t b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        out_.insert(out_.end(), b, b + sizeof(T));
    }
    void string(const std::string& s) {
        std::size_t n = s.size();
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            u8(n ? b | 0x80 : b);
        } while (n);
        out_.insert(out_.end(), s.begin(), s.end());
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

    static std::string shapeKey(const Object& o) {
        std::string key = (o.system ? "S" : "C") + o.className;
        for (const auto& m : o.members)
            key += '\n' + m.name + '\t' + std::to_string(int(m.type.binary)) + ',' +
                   std::to_string(int(m.type.primitive)) + ',' + m.type.className;
        return key;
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
        std::string key = shapeKey(o);
        auto shape = shapes_.find(key);
        if (shape != shapes_.end()) {
            record(RecordType::ClassWithId);
            i32(id);
            i32(shape->second);
        } else {
            shapes_.emplace(key, id);
            record(o.system ? RecordType::SystemClassWithMembersAndTypes
                            : RecordType::ClassWithMembersAndTypes);
            i32(id);
            string(o.className);
            i32(static_cast<std::int32_t>(o.members.size()));
            for (const auto& m : o.members) string(m.name);
            for (const auto& m : o.members) u8(static_cast<std::uint8_t>(m.type.binary));
            for (const auto& m : o.members) additionalInfo(m.type);
            if (!o.system) i32(kLibraryId);
        }
        for (const auto& m : o.members) value(m.type, m.value);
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
        auto it = strings_.try_emplace(s, 0).first;
        bool isNew = false;
        std::int32_t id = lookUp(&it->first, it->second, isNew);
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
        if (o && o->system && o->members.empty()) {
            auto it = singletons_.try_emplace(o->className, 0).first;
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
    std::vector<std::uint8_t> out_;
    bool misfit_ = false;  // a value that does not fit its declared type
    std::int32_t nextId_ = kRootId;
    const void* previous_ = nullptr;
    std::map<std::string, std::int32_t> shapes_;
    std::map<std::string, std::int32_t> strings_;
    std::map<const void*, std::int32_t> ids_;
    std::map<std::string, std::int32_t> singletons_;
    std::deque<std::pair<Value, std::int32_t>> queue_;
};

}  // namespace

std::vector<std::uint8_t> Writer::write(const Value& root) const {
    const Object* o = root.object();
    if (!o) return {};
    return Emitter(library_).run(*o);
}

}  // namespace platform::nrbf
