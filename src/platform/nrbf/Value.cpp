#include "platform/nrbf/Value.hpp"

namespace platform::nrbf {

bool Value::isNull() const {
    if (std::holds_alternative<std::monostate>(v_)) return true;
    if (auto* o = objectPtr()) return *o == nullptr;
    if (auto* a = arrayPtr()) return *a == nullptr;
    return false;
}

const Object* Value::object() const {
    auto* o = objectPtr();
    return o ? o->get() : nullptr;
}

const Array* Value::array() const {
    auto* a = arrayPtr();
    return a ? a->get() : nullptr;
}

void Object::add(std::string name, MemberType type, Value value) {
    members.push_back({std::move(name), std::move(type), std::move(value)});
}

const Value* Object::member(std::string_view name) const {
    for (const auto& m : members)
        if (m.name == name) return &m.value;
    return nullptr;
}

}  // namespace platform::nrbf
