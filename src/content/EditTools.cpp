/*
 * Gives the edit buttons already in the scene their behaviour: each gets a tool component that
 * knows the script holder, and a press runs one chosen operation of that tool. Buttons are found
 * by name, inactive ones too, and a missing one is passed over.
 */
#include "content/EditTools.hpp"

#include "editing/BTNBringtoTOP.hpp"
#include "editing/BTN_Delete.hpp"
#include "editing/BTN_FlipImage.hpp"
#include "platform/core/Scene.hpp"
#include "platform/ui/Button.hpp"

namespace content {

namespace {

using platform::SceneObject;

template <class Tool>
Tool* addTool(platform::Scene& scene, const char* button, const StageParts& parts) {
    SceneObject* o = scene.findIncludingInactive(button);
    if (!o) return nullptr;
    auto* tool = o->add<Tool>();
    tool->ScriptHolder = parts.scriptHolder;
    return tool;
}

template <class Tool>
void bind(platform::Scene& scene, const char* button, void (Tool::*operation)()) {
    SceneObject* o = scene.findIncludingInactive(button);
    auto* b = o ? o->get<platform::Button>() : nullptr;
    if (!b) return;
    // The tool is looked up on the pressed button itself, so the listener stores only which
    // operation to run.
    b->onClick.addListener(o, [operation](SceneObject* self) {
        if (auto* tool = self->get<Tool>()) (tool->*operation)();
    });
}

}  // namespace

void wireEditTools(platform::Scene& scene, const StageParts& parts) {
    addTool<game::BTN_Delete>(scene, "ButtonDelete", parts);
    bind(scene, "ButtonDelete", &game::BTN_Delete::DeleteLatest);
    addTool<game::BTN_FlipImage>(scene, "ButtonFlip", parts);
    bind(scene, "ButtonFlip", &game::BTN_FlipImage::FlipImage);
    // Flip and magnet share one tool type: each button carries its own copy and differs only in
    // the operation bound to it.
    addTool<game::BTN_FlipImage>(scene, "ButtonMagnet", parts);
    bind(scene, "ButtonMagnet", &game::BTN_FlipImage::SnapToGrid);
    addTool<game::BTNBringtoTOP>(scene, "ButtonbringtoTop", parts);
    bind(scene, "ButtonbringtoTop", &game::BTNBringtoTOP::SortToTop);
    addTool<game::BTNBringtoTOP>(scene, "ButtonSendBack", parts);
    bind(scene, "ButtonSendBack", &game::BTNBringtoTOP::BringBackwards);
}

}  // namespace content
