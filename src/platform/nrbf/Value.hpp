#pragma once
// nrbf::Value: the in-memory form of a .NET BinaryFormatter (MS-NRBF) stream, as the save files hold it.
//
//   auto rec = std::make_shared<nrbf::Object>("PlayerData");
//   rec->add("level", nrbf::MemberType::primitiveOf(nrbf::PrimitiveType::Int32), nrbf::Value(3));
//   nrbf::Value root(rec);
//   const nrbf::Value* level = root.object()->member("level");
//
// A Value is null, a bool, an int32, a float, a double, a string, an array or an object. Strings,
// arrays and objects are held by shared pointer: a stream may point at one of them from many places,
// and the reader hands that back as one shared value (the writer then writes it once and refers to it
// after), so a file never grows in memory by being referred to often. An object's class layout (its
// class name, member names and declared types) is shared as well by every object of that class: the
// format records the type even for a null member, and the writer needs it to lay the record out again.
// Only the primitive types the game's records use are modelled (Boolean, Int32, Single, Double).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::nrbf {

enum class PrimitiveType : std::uint8_t { Boolean = 1, Double = 6, Int32 = 8, Single = 11 };

// How a member or array element is declared in a class record.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

struct MemberType {
    BinaryType binary = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;  // for Primitive and PrimitiveArray
    std::string className;                           // for SystemClass and Class

    static MemberType primitiveOf(PrimitiveType p) { return {BinaryType::Primitive, p, {}}; }
    static MemberType string() { return {BinaryType::String, PrimitiveType::Int32, {}}; }
    static MemberType stringArray() { return {BinaryType::StringArray, PrimitiveType::Int32, {}}; }
    static MemberType systemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name)};
    }
    static MemberType primitiveArray(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}}; }
    bool operator==(const MemberType&) const = default;
};

struct Object;
struct Array;
using ObjectPtr = std::shared_ptr<Object>;
using ArrayPtr = std::shared_ptr<Array>;
using Text = std::shared_ptr<const std::string>;

class Value {
   public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(std::int32_t i) : v_(i) {}
    Value(float f) : v_(f) {}
    Value(double d) : v_(d) {}
    Value(std::string s) : v_(s.empty() ? emptyText() : std::make_shared<const std::string>(std::move(s))) {}
    Value(const char* s) : Value(std::string(s)) {}
    Value(Text s) : v_(std::move(s)) {}
    Value(ObjectPtr o) : v_(std::move(o)) {}
    Value(ArrayPtr a) : v_(std::move(a)) {}

    bool isNull() const {  // inline: the reader and writer ask it of every slot
        switch (v_.index()) {
            case 0:
                return true;
            case 5:
                return *std::get_if<5>(&v_) == nullptr;
            case 6:
                return *std::get_if<6>(&v_) == nullptr;
            case 7:
                return *std::get_if<7>(&v_) == nullptr;
            default:
                return false;
        }
    }
    const bool* asBool() const { return std::get_if<bool>(&v_); }
    const std::int32_t* asInt32() const { return std::get_if<std::int32_t>(&v_); }
    const float* asFloat() const { return std::get_if<float>(&v_); }
    const double* asDouble() const { return std::get_if<double>(&v_); }
    const std::string* asString() const {
        auto* t = std::get_if<Text>(&v_);
        return t ? t->get() : nullptr;
    }
    const Text* textPtr() const { return std::get_if<Text>(&v_); }
    const Object* object() const;
    const Array* array() const;
    const ObjectPtr* objectPtr() const { return std::get_if<ObjectPtr>(&v_); }
    const ArrayPtr* arrayPtr() const { return std::get_if<ArrayPtr>(&v_); }

   private:
    static const Text& emptyText();  // one for all: most labels are empty
    std::variant<std::monostate, bool, std::int32_t, float, double, Text, ArrayPtr, ObjectPtr> v_;
};

// What every object of one class shares: the class record's name, kind and member declarations.
struct Layout {
    std::string className;
    bool system = false;  // a runtime class (no library record) rather than one of the game's
    std::vector<std::string> names;
    std::vector<MemberType> types;

    bool operator==(const Layout&) const = default;
};
using LayoutPtr = std::shared_ptr<const Layout>;

struct Object {
    LayoutPtr layout;
    bool valueType = false;     // a struct: written inline where it is used, not referred to
    std::vector<Value> values;  // one for each of the layout's members, in order

    Object() : Object(std::string()) {}
    explicit Object(std::string className, bool system = false);
    explicit Object(LayoutPtr shared) : layout(std::move(shared)) { values.reserve(layout->names.size()); }

    const std::string& className() const { return layout->className; }
    bool system() const { return layout->system; }
    std::size_t size() const { return values.size(); }
    const std::string& name(std::size_t k) const { return layout->names[k]; }
    const MemberType& type(std::size_t k) const { return layout->types[k]; }

    // Adds a member after the last one; a layout other objects share is copied first.
    void add(std::string name, MemberType type, Value value);
    const Value* member(std::string_view name) const;
};

// A one-dimensional array; `element` is its declared element type (String, Primitive, Object or a class).
struct Array {
    MemberType element;
    std::vector<Value> items;
};

}  // namespace platform::nrbf
