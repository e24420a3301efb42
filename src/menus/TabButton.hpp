#pragma once
// TabButton: one tab of a TabGroup. A tap opens the group's area of the tab's own index among its
// siblings; its background shows the idle, hover or active picture the group gives it.
#include "platform/core/Behaviour.hpp"
#include "platform/render/Sprite.hpp"

namespace game {

class TabGroup;

class TabButton : public platform::BehaviourOf<TabButton> {
   public:
    platform::SceneObject* tabGroup = nullptr;
    platform::SceneObject* background = nullptr;  // the object whose image shows the tab's state

    void start() override;
    void ClickThis();
    void setPicture(const platform::Sprite& sprite);

    bool wantsUiPointer() const override { return true; }
    void onPointerClick(const platform::PointerEvent&) override { ClickThis(); }
    void onPointerEnter(const platform::PointerEvent&) override;
    void onPointerExit(const platform::PointerEvent&) override;

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;

   private:
    TabGroup* group() const;
};

}  // namespace game
