#pragma once
// DerivedBehaviourOf<T, Base>: BehaviourOf<T> for a behaviour that derives from an intermediate base
// (every UI graphic from UiGraphic, every control from Selectable). It adds the same two things:
// the copy used by Scene::instantiate and the type name used by scripts and the state dump.
//
//   class Button : public DerivedBehaviourOf<Button, Selectable> { ... };
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/Behaviour.hpp"

namespace platform {

template <class T, class Base>
class DerivedBehaviourOf : public Base {
public:
    std::unique_ptr<Behaviour> clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
    std::string_view typeName() const override {
        static const std::string name = demangledTypeName(typeid(T));
        return name;
    }
};

}  // namespace platform
