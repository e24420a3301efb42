#pragma once
// Button: a control that calls its listeners when clicked.
//
//   auto* button = object->add<platform::Button>();        // with a UiImage on the same object
//   button->onClick.addListener([this] { openWardrobe(); });
//   button->onClick.addListener(panel, [](SceneObject* p) { p->setActive(true); });
//
// A click is a press and a release on the button (or its children) by the same pointer, routed by
// the Input system; a button that is not interactable, or whose UiGroups turn interaction off, gets
// no click. onClick's targeted listeners are wired references ("onClick"), so a copied button aims
// listeners that pointed inside the copied tree at the copy. The script runner's
// `call X Button.click` clicks it as a tap would.
#include "platform/core/Behaviour.hpp"
#include "platform/core/Event.hpp"
#include "platform/ui/Selectable.hpp"

namespace platform {

class Button : public BehaviourOf<Button, Selectable> {
   public:
    Event<> onClick;

    void onPointerClick(const PointerEvent& e) override;
    void references(RefVisitor& v) override;
    InvokeResult invoke(std::string_view operation, std::string_view argument) override;
};

}  // namespace platform
