#pragma once
// CoachMark: a tutorial bubble that points its arrow at a real element of the interface. Each time
// it shows, and whenever the window changes size, it takes its place from the element's rectangle
// (a tab switched meanwhile does not move it): above the element when there is room, else below it (the arrow
// then points up), else above the elements it must keep clear of, its arrow reaching down past them. Across,
// it moves aside for what it avoids (other marks, the tutorial's arrows) as long as its arrow still lands on
// the element. The arrow always reaches into the element; the bubble stays on the screen.
//
// The mark's object is a UI element under a rectangle that covers the canvas; `arrow` is its child
// that holds the arrow's label, drawn below the bubble.
#include <string>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Math.hpp"

namespace game {

class CoachMark : public platform::BehaviourOf<CoachMark> {
   public:
    std::vector<platform::SceneObject*> targets;    // the first one shown is the element pointed at
    std::vector<platform::SceneObject*> keepClear;  // elements the bubble must not cover, or else pass above
    std::vector<platform::SceneObject*> avoid;      // elements the bubble moves aside for
    platform::SceneObject* arrow = nullptr;
    float along = 0.5f;       // where across the element the arrow points, 0 its left edge, 1 its right
    std::string upwardArrow;  // the arrow's text when it points up; empty keeps its own
    // The element is what its shown children cover (a page larger than its row of buttons).
    bool byChildren = false;

    void onEnable() override;
    void update() override;  // a resize wakes the frames that run it

    // The element pointed at now, or null when none shows.
    platform::SceneObject* target() const;
    // The screen rectangle pointed at: the target's, or its shown children's together.
    platform::Rect targetRect() const;
    void place();

    void references(platform::RefVisitor& v) override;

   private:
    std::string downwardArrow_;
    bool keptText_ = false;
    struct Size {
        int x = -1, y = -1;
    } screenFor_;  // the screen's size the mark was last placed for
};

}  // namespace game
