/*
 * Turns an Escape press into a search of the whole scene for the one thing to act on. update()
 * filters out presses that belong to a text field; Back() tries CloseTopOverlay() and falls back
 * to LeaveCard. The search walks the active objects once, keeps the uppermost overlay found so far
 * and acts only after the walk, so one press never acts on two overlays.
 */
#include "menus/EscapeKey.hpp"

#include <utility>

#include "menus/BackLeaves.hpp"
#include "menus/CloseWhenOutsideUI.hpp"
#include "menus/EscapeCloses.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/RectTransform.hpp"

namespace game {

namespace {

bool editingText(const platform::Input& input) {
    const platform::SceneObject* selected = input.currentSelected();
    const auto* field = selected ? selected->get<platform::InputField>() : nullptr;
    return field && field->isEditing();
}

// The outermost canvas above the object draws it, so its sort order places the object.
const platform::SceneObject* outerCanvas(const platform::SceneObject* o) {
    const platform::SceneObject* canvas = nullptr;
    // Climbs to the root without stopping at the first canvas, so a nested canvas's own sort order
    // is ignored.
    for (; o; o = o->parent())
        if (o->get<platform::Canvas>()) canvas = o;
    return canvas;
}

// An overlay that has slid off with its panel (the save card when the wardrobe slides away) does
// not show, though it is switched on: the key passes it over.
bool onScreen(const platform::SceneObject* o) {
    const auto* rect = o->get<platform::RectTransform>();
    const platform::SceneObject* canvas = outerCanvas(o);
    const auto* area = canvas ? canvas->get<platform::RectTransform>() : nullptr;
    if (!rect || !area) return true;
    const platform::Rect r = rect->screenRect(), a = area->screenRect();
    if (r.w <= 0 || a.w <= 0) return true;  // not laid out yet
    // Strict comparisons: with the canvas at x 0 and 1000 wide, an overlay at x 1000 only touches
    // the edge and counts as off.
    return r.x < a.x + a.w && a.x < r.x + r.w && r.y < a.y + a.h && a.y < r.y + r.h;
}

}  // namespace

void EscapeKey::update() {
    auto* input = engine() ? engine()->service<platform::Input>() : nullptr;
    if (!input) return;
    const bool editing = editingText(*input);
    if (input->keyWentDown("Escape") && !editing && !wasEditing_) Back();
    // Stored after the test, so the press that ended editing still finds last frame's true and is
    // swallowed; only a later press reaches Back().
    wasEditing_ = editing;
}

void EscapeKey::Back() {
    if (CloseTopOverlay()) return;
    if (LeaveCard) LeaveCard->setActive(true);
}

bool EscapeKey::CloseTopOverlay() {
    platform::Scene* scene = object()->scene();
    if (!scene) return false;
    // Drawn last is uppermost: canvases by sort order, then in tree order.
    std::pair<int, int> topAt{0, -1};
    platform::SceneObject* backdrop = nullptr;
    EscapeCloses* closes = nullptr;
    BackLeaves* pictures = nullptr;
    int index = 0;
    for (platform::SceneObject* o : scene->listDepthFirst()) {
        ++index;
        if (!o->activeInHierarchy()) continue;
        if (auto* mode = o->get<BackLeaves>(); mode && mode->modeOn()) pictures = mode;
        auto* closer = o->get<CloseWhenOutsideUI>();
        auto* closable = o->get<EscapeCloses>();
        if (!(closer && closer->ScreenshotCanvas) && !closable) continue;
        if (closable && !onScreen(o)) continue;
        const platform::SceneObject* canvas = outerCanvas(o);
        const std::pair<int, int> at{canvas ? canvas->get<platform::Canvas>()->sortOrder() : 0, index};
        // Sort order decides first: with {5, 3} held, {0, 40} is passed over, while {5, 8}
        // replaces it. The -1 marks that nothing is held yet, so a first candidate with a negative
        // sort order is still taken.
        if (topAt.second >= 0 && at < topAt) continue;
        topAt = at;
        // An object with both components is closed by its button alone, so exactly one of backdrop
        // and closes is set.
        backdrop = closable ? nullptr : closer->ScreenshotCanvas;
        closes = closable;
    }
    if (closes) {
        closes->Close();
        return true;
    }
    if (backdrop) {
        backdrop->setActive(false);
        return true;
    }
    if (pictures) {
        pictures->leaveMode();
        return true;
    }
    return false;
}

platform::InvokeResult EscapeKey::invoke(std::string_view operation, std::string_view) {
    if (operation == "CloseTopOverlay")
        CloseTopOverlay();
    else if (operation == "Back")
        Back();
    else
        return platform::InvokeResult::UnknownOperation;
    return platform::InvokeResult::Done;
}

}  // namespace game
