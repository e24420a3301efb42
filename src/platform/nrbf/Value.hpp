#pragma once
// nrbf::Value: the in-memory form of a .NET BinaryFormatter (MS-NRBF) stream, as the save files hold it.
//
//   auto rec = std::make_shared<nrbf::Object>();
//   rec->className = "PlayerData";
//   rec->add("level", nrbf::MemberType::primitiveOf(nrbf::PrimitiveType::Int32), nrbf::Value(3));
//   nrbf::Value root(rec);
//   const nrbf::Value* level = root.object()->member("level");
//
// A Value is null, a bool, an int32, a float, a double, a string, an array or an object. Arrays and
// objects are held by shared pointer: a stream may point at one object from several places, and the
// reader hands that back as one shared object (the writer then writes it once and refers to it after).
// Every member keeps its declared type next to its value, because the format records the type even
// for a null member, and the writer needs it to lay the class record out again.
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

class Value {
   public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(std::int32_t i) : v_(i) {}
    Value(float f) : v_(f) {}
    Value(double d) : v_(d) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(ObjectPtr o) : v_(std::move(o)) {}
    Value(ArrayPtr a) : v_(std::move(a)) {}

    bool isNull() const;
    const bool* asBool() const { return std::get_if<bool>(&v_); }
    const std::int32_t* asInt32() const { return std::get_if<std::int32_t>(&v_); }
    const float* asFloat() const { return std::get_if<float>(&v_); }
    const double* asDouble() const { return std::get_if<double>(&v_); }
    const std::string* asString() const { return std::get_if<std::string>(&v_); }
    const Object* object() const;
    const Array* array() const;
    const ObjectPtr* objectPtr() const { return std::get_if<ObjectPtr>(&v_); }
    const ArrayPtr* arrayPtr() const { return std::get_if<ArrayPtr>(&v_); }

   private:
    std::variant<std::monostate, bool, std::int32_t, float, double, std::string, ArrayPtr, ObjectPtr> v_;
};

struct Member {
    std::string name;
    MemberType type;
    Value value;
};

struct Object {
    std::string className;
    bool system = false;     // a runtime class (no library record) rather than one of the game's
    bool valueType = false;  // a struct: written inline where it is used, not referred to
    std::vector<Member> members;

    void add(std::string name, MemberType type, Value value);
    const Value* member(std::string_view name) const;
};

// A one-dimensional array; `element` is its declared element type (String, Primitive, Object or a class).
struct Array {
    MemberType element;
    std::vector<Value> items;
};

}  // namespace platform::nrbf
