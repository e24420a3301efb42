#pragma once
// PageNumberScript: marks a page of a strip with its number (from 1) and its page tab.
#include "platform/core/Behaviour.hpp"

namespace game {

class PageNumberScript : public platform::BehaviourOf<PageNumberScript> {
   public:
    int PageNumber = 1;
    platform::SceneObject* attachedTab = nullptr;

    void references(platform::RefVisitor& v) override {
        v.ref("attachedTab", attachedTab);
        v.value("PageNumber", PageNumber);
    }
};

}  // namespace game
