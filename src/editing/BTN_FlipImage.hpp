#pragma once
// BTN_FlipImage: the flip and magnet tools. FlipImage() mirrors the front item when it may be
// flipped, keeping its flipped flag in step with the mirroring so that undo and saves carry it;
// SnapToGrid() puts every dragged item of the garment layers back at its home and records the
// change when any of them moved.
#include "platform/core/Behaviour.hpp"
#include "platform/core/Math.hpp"

namespace game {

class BTN_FlipImage : public platform::BehaviourOf<BTN_FlipImage> {
   public:
    platform::SceneObject* ScriptHolder = nullptr;
    platform::SceneObject* itemToFlip = nullptr;
    platform::SceneObject* itemToSnap = nullptr;
    platform::Vec3 lastPos;
    float threshold = 0;

    void FlipImage();
    void SnapToGrid();

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;
};

// Whether the item lies on a drawing layer whose dragged items the magnet puts back.
bool snapsHome(const platform::SceneObject* item);

}  // namespace game
