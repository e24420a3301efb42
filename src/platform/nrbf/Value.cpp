/*
 * Gives access to the object or array a Value holds, and lets an Object grow member by member
 * while names, types and values stay matched by index.
 */
#include "platform/nrbf/Value.hpp"

namespace platform::nrbf {

const Text& Value::emptyText() {
    static const Text empty = std::make_shared<const std::string>();
    return empty;
}

const Object* Value::object() const {
    // Null both for another kind of value and for an empty pointer of this kind.
    auto* o = objectPtr();
    return o ? o->get() : nullptr;
}

const Array* Value::array() const {
    auto* a = arrayPtr();
    return a ? a->get() : nullptr;
}

Object::Object(std::string className, bool system) {
    auto l = std::make_shared<Layout>();
    l->className = std::move(className);
    l->system = system;
    layout = std::move(l);
}

void Object::add(std::string name, MemberType type, Value value) {
    // Every layout is made non-const; only one this object alone holds may change in place.
    auto own =
        layout.use_count() == 1 ? std::const_pointer_cast<Layout>(layout) : std::make_shared<Layout>(*layout);
    own->names.push_back(std::move(name));
    own->types.push_back(std::move(type));
    layout = std::move(own);
    values.push_back(std::move(value));
}

// Searches in declaration order, so the first of two equal names wins. The pointer holds only
// until values reallocates.
const Value* Object::member(std::string_view name) const {
    for (std::size_t k = 0; k < values.size(); ++k)
        if (layout->names[k] == name) return &values[k];
    return nullptr;
}

}  // namespace platform::nrbf
