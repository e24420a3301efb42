#pragma once
// RectClip: a window onto its children. What lies below the element draws only inside its
// rectangle and catches the pointer only there; a direct child whose rectangle lies wholly outside
// it is not drawn at all, with everything below it (the pages of a strip that are not in view).
//
//   window->add<platform::RectClip>();
//
// The clip is the element's frame-pixel bounds (screenRect) as laid out; the element's own
// graphics are not cut.
#include "platform/core/Behaviour.hpp"

namespace platform {

class RectClip : public BehaviourOf<RectClip> {
   public:
    void onEnable() override { markVisualChange(); }
    void onDisable() override { markVisualChange(); }
};

}  // namespace platform
