#include "menus/EscapeKey.hpp"

#include "menus/CloseWhenOutsideUI.hpp"
#include "pictures/PictureMode.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/InputField.hpp"

namespace game {

namespace {

bool editingText(const platform::Input& input) {
    const platform::SceneObject* selected = input.currentSelected();
    const auto* field = selected ? selected->get<platform::InputField>() : nullptr;
    return field && field->isEditing();
}

}  // namespace

void EscapeKey::update() {
    auto* input = engine() ? engine()->service<platform::Input>() : nullptr;
    if (input && input->keyWentDown("Escape") && !editingText(*input)) CloseTopOverlay();
}

bool EscapeKey::CloseTopOverlay() {
    platform::Scene* scene = object()->scene();
    if (!scene) return false;
    // Drawn last is uppermost: the last shown backdrop in tree order.
    CloseWhenOutsideUI* top = nullptr;
    PictureMode* pictures = nullptr;
    for (platform::SceneObject* o : scene->listDepthFirst()) {
        if (!o->activeInHierarchy()) continue;
        if (auto* closer = o->get<CloseWhenOutsideUI>(); closer && closer->ScreenshotCanvas) top = closer;
        if (auto* mode = o->get<PictureMode>(); mode && mode->isOn) pictures = mode;
    }
    if (top) {
        top->ScreenshotCanvas->setActive(false);
        return true;
    }
    if (pictures) {
        pictures->Leave();
        return true;
    }
    return false;
}

platform::InvokeResult EscapeKey::invoke(std::string_view operation, std::string_view) {
    if (operation != "CloseTopOverlay") return platform::InvokeResult::UnknownOperation;
    CloseTopOverlay();
    return platform::InvokeResult::Done;
}

}  // namespace game
