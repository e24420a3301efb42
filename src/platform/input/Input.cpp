#include "platform/input/Input.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/input/PointerArea.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/DrawList.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/Selectable.hpp"
#include "platform/ui/UiRaycast.hpp"

namespace platform {

namespace {

bool wantsUi(const Behaviour& b) { return b.wantsUiPointer(); }
bool wantsDrags(const Behaviour& b) { return b.wantsUiPointer() || b.wantsUiDrag(); }
bool wantsWorld(const Behaviour& b) { return b.wantsWorldPointer(); }
bool anyone(const Behaviour&) { return true; }

// Calls `call` on a snapshot of the object's behaviours, checking each one just before its turn:
// an earlier callback may have disabled it or destroyed the object.
template <class Call>
void deliver(SceneObject* o, bool (*wants)(const Behaviour&), Call call) {
    if (!o) return;
    std::vector<Behaviour*> snapshot;
    for (const auto& b : o->behaviours()) snapshot.push_back(b.get());
    for (Behaviour* b : snapshot)
        if (!o->destroyed() && b->isActiveAndEnabled() && wants(*b)) call(*b);
}

// An element switched off under the pointer still hears the pointer leave, as it is switched
// off, so it never goes on believing the pointer is over it; only enabled behaviours hear it.
void deliverExit(SceneObject* o, const PointerEvent& e) {
    std::vector<Behaviour*> snapshot;
    for (const auto& b : o->behaviours()) snapshot.push_back(b.get());
    for (Behaviour* b : snapshot)
        if (!o->destroyed() && b->enabled() && b->wantsUiPointer()) b->onPointerExit(e);
}

Selectable* activeControl(SceneObject* o) {
    if (!o) return nullptr;
    for (const auto& b : o->behaviours())
        if (auto* s = behaviourCast<Selectable>(b.get()); s && s->isActiveAndEnabled()) return s;
    return nullptr;
}

bool contains(const std::vector<SceneObject*>& list, const SceneObject* o) {
    return std::find(list.begin(), list.end(), o) != list.end();
}

}  // namespace

Input::Input() = default;
Input::~Input() = default;

void Input::pointerDown(int id, Vec2 frame) { queue_.push_back({Kind::Down, id, frame, {}}); }
void Input::pointerMove(int id, Vec2 frame) { queue_.push_back({Kind::Move, id, frame, {}}); }
void Input::pointerUp(int id, Vec2 frame) { queue_.push_back({Kind::Up, id, frame, {}}); }
void Input::keyDown(std::string name) { queue_.push_back({Kind::Key, 0, {}, std::move(name)}); }
void Input::textInput(std::string utf8) { queue_.push_back({Kind::Text, 0, {}, std::move(utf8)}); }
void Input::composition(std::string utf8) { queue_.push_back({Kind::Compose, 0, {}, std::move(utf8)}); }

void Input::setFrameSize(int width, int height) {
    if (engine()) engine()->setScreenSize(width, height);
}

bool Input::keyWentDown(std::string_view name) const {
    return std::find(keys_.begin(), keys_.end(), name) != keys_.end();
}

void Input::dispatchInput() {
    wentDown_ = wentUp_ = false;
    keys_.clear();
    for (auto& [id, p] : pointers_) p.pressedThisFrame = false;
    // Events queued by the callbacks below wait for the next frame.
    const std::vector<Queued> events = std::move(queue_);
    queue_.clear();
    leaveSwitchedOff();  // switched off since the last dispatch
    for (const Queued& e : events) {
        handle(e);
        leaveSwitchedOff();
    }
    deliverHeld();
}

void Input::handle(const Queued& e) {
    switch (e.kind) {
        case Kind::Down:
            press(e.id, e.position);
            break;
        case Kind::Move:
            move(e.id, e.position);
            break;
        case Kind::Up:
            release(e.id, e.position);
            break;
        case Kind::Key:
            keys_.push_back(e.text);
            if (InputField* field = editingField()) field->handleKey(e.text);
            break;
        case Kind::Text:
            if (InputField* field = editingField()) field->insertText(e.text);
            break;
        case Kind::Compose:
            if (InputField* field = editingField()) field->setComposition(e.text);
            break;
    }
}

PointerEvent Input::event(int id, Vec2 at, Vec2 delta) const {
    PointerEvent e;
    e.screen = at;
    e.delta = delta;
    e.pointerId = id;
    if (auto it = pointers_.find(id); it != pointers_.end()) e.press = it->second.pressPosition;
    if (const Camera* camera = Camera::main(engine())) e.world = camera->screenToWorld(at);
    return e;
}

void Input::press(int id, Vec2 at) {
    if (pointers_[id].down) release(id, at);  // a release we never heard of: end that press first
    Pointer& p = pointers_[id];
    p.down = p.pressedThisFrame = true;
    p.dragging = false;
    p.position = p.pressPosition = at;
    if (primary_ < 0) {
        primary_ = id;
        wentDown_ = true;
    }
    if (id == primary_) position_ = at;
    const PointerEvent e = event(id, at, {});
    SceneObject* element = elementAt(at);
    hover(p, element, e);
    if (element) {
        pressUi(p, element, e);
        return;
    }
    setSelected(nullptr);
    pressWorld(p, e);
}

void Input::pressUi(Pointer& p, SceneObject* element, const PointerEvent& e) {
    SceneObject* handler = uiPointerHandler(element);
    SceneObject* dragger = uiDragHandler(element);
    // A disabled slider does not slide; a disabled button inside a strip still lets the strip move.
    if (Selectable* c = activeControl(dragger); c && !c->isInteractable()) dragger = nullptr;
    p.dragHandler = dragger;
    Selectable* control = activeControl(handler);
    // A covered or disabled control swallows the press: nothing below may take it instead.
    const bool blocked = control && !control->isInteractable();
    setSelected(control && !blocked ? handler : nullptr);
    if (!handler || blocked) return;
    p.pressHandler = handler;
    deliver(handler, wantsUi, [&](Behaviour& b) { b.onPointerDown(e); });
}

void Input::pressWorld(Pointer& p, const PointerEvent& e) {
    if (!Camera::main(engine())) return;
    SceneObject* o = pickWorldObject(*engine(), e.world);
    if (!o) return;
    bool wanted = false;
    for (const auto& b : o->behaviours())
        wanted = wanted || (b->isActiveAndEnabled() && b->wantsWorldPointer());
    if (!wanted) return;
    p.worldObject = o;
    deliver(o, wantsWorld, [&](Behaviour& b) { b.onPointerDown(e); });
}

void Input::move(int id, Vec2 at) {
    Pointer& p = pointers_[id];
    const Vec2 delta = at - p.position;
    p.position = at;
    if (primary_ < 0 || id == primary_) position_ = at;
    const PointerEvent e = event(id, at, delta);
    if (p.down || id == kMouse) hover(p, elementAt(at), e);
    if (p.down && p.dragHandler) drag(p, e);
}

void Input::drag(Pointer& p, const PointerEvent& e) {
    if (!p.dragging) {
        if (distance(e.screen, p.pressPosition) < dragThreshold_) return;
        p.dragging = true;
        // The press became a drag: what was pressed, when it is not what drags, is let go now (so a
        // button under a dragged strip stops showing pressed) and gets no click at the release.
        if (p.pressHandler != p.dragHandler)
            if (SceneObject* pressed = std::exchange(p.pressHandler, nullptr))
                deliver(pressed, wantsUi, [&](Behaviour& b) { b.onPointerUp(e); });
        deliver(p.dragHandler, wantsDrags, [&](Behaviour& b) { b.onBeginDrag(e); });
    }
    deliver(p.dragHandler, wantsDrags, [&](Behaviour& b) { b.onDrag(e); });
}

void Input::release(int id, Vec2 at) {
    if (!pointers_[id].down) return move(id, at);
    if (!(at == pointers_[id].position)) move(id, at);
    Pointer& p = pointers_[id];
    const PointerEvent e = event(id, at, {});
    // The press ends before any callback runs, so a callback that presses again starts afresh.
    SceneObject* handler = std::exchange(p.pressHandler, nullptr);
    SceneObject* dragger = std::exchange(p.dragHandler, nullptr);
    SceneObject* world = std::exchange(p.worldObject, nullptr);
    const bool dragged = std::exchange(p.dragging, false);
    p.down = false;
    if (id == primary_) {
        primary_ = -1;
        wentUp_ = true;
    }
    SceneObject* under = elementAt(at);
    SceneObject* target = under ? uiPointerHandler(under) : nullptr;
    if (handler) {
        deliver(handler, wantsUi, [&](Behaviour& b) { b.onPointerUp(e); });
        if (!dragged && target == handler)
            deliver(handler, wantsUi, [&](Behaviour& b) { b.onPointerClick(e); });
    }
    if (dragged && dragger) {
        deliver(target, wantsUi, [&](Behaviour& b) { b.onDrop(e); });
        deliver(dragger, wantsDrags, [&](Behaviour& b) { b.onEndDrag(e); });
    }
    deliver(world, wantsWorld, [&](Behaviour& b) { b.onPointerUp(e); });
    if (id != kMouse) hover(pointers_[id], nullptr, e);
}

void Input::hover(Pointer& p, SceneObject* element, const PointerEvent& e) {
    std::vector<SceneObject*> chain;
    for (SceneObject* o = element; o; o = o->parent()) {
        chain.push_back(o);
        if (o->get<Canvas>()) break;
    }
    if (chain == p.hovered) return;
    const std::vector<SceneObject*> old = std::exchange(p.hovered, chain);
    for (SceneObject* o : old)
        if (!contains(chain, o)) deliverExit(o, e);
    for (SceneObject* o : chain)
        if (!contains(old, o)) deliver(o, wantsUi, [&](Behaviour& b) { b.onPointerEnter(e); });
}

void Input::leaveSwitchedOff() {
    for (auto& [id, p] : pointers_) {
        std::vector<SceneObject*> off;
        for (SceneObject* o : p.hovered)
            if (!o->activeInHierarchy()) off.push_back(o);
        if (off.empty()) continue;
        std::erase_if(p.hovered, [&](SceneObject* o) { return contains(off, o); });
        const PointerEvent e = event(id, p.position, {});
        for (SceneObject* o : off) deliverExit(o, e);
    }
}

void Input::deliverHeld() {
    for (auto& [id, p] : pointers_) {
        if (!p.down || p.pressedThisFrame || !p.worldObject) continue;
        const PointerEvent e = event(id, p.position, {});
        deliver(p.worldObject, wantsWorld, [&](Behaviour& b) { b.onPointerHeld(e); });
    }
}

SceneObject* Input::currentSelected() const { return selected_; }

void Input::setSelected(SceneObject* object) {
    SceneObject* old = currentSelected();
    if (object == old) return;
    selected_ = object;
    if (old) deliver(old, anyone, [](Behaviour& b) { b.onDeselect(); });
    if (!object || selected_ != object) return;  // a deselect callback chose another selection
    deliver(object, anyone, [](Behaviour& b) { b.onSelect(); });
}

SceneObject* Input::uiElementAt(Vec2 frame) const { return elementAt(frame); }

SceneObject* Input::elementAt(Vec2 frame) const {
    return engine() ? raycastUi(*engine(), frame).element : nullptr;
}

// A drag whose object goes inactive ends as a release would end it, with onEndDrag to the behaviours
// that heard the drag (they are enabled but no longer active, so the usual delivery would skip them).
// The press goes on without a handler: nothing more reaches the object from it.
void Input::deactivated(const std::vector<SceneObject*>& objects) {
    for (auto& [id, p] : pointers_) {
        if (p.pressHandler && contains(objects, p.pressHandler)) p.pressHandler = nullptr;
        if (!p.dragHandler || !contains(objects, p.dragHandler)) continue;
        SceneObject* dragger = std::exchange(p.dragHandler, nullptr);
        if (!std::exchange(p.dragging, false)) continue;
        const PointerEvent e = event(id, p.position, {});
        std::vector<Behaviour*> snapshot;
        for (const auto& b : dragger->behaviours()) snapshot.push_back(b.get());
        for (Behaviour* b : snapshot)
            if (b->enabled() && wantsDrags(*b)) b->onEndDrag(e);
    }
}

void Input::letGo(const SceneObject& object) {
    if (selected_ == &object) selected_ = nullptr;
    for (auto& [id, p] : pointers_) {
        if (p.pressHandler == &object) p.pressHandler = nullptr;
        if (p.dragHandler == &object) p.dragHandler = nullptr;
        if (p.worldObject == &object) p.worldObject = nullptr;
    }
}

// A destroyed object leaves the hover unheard too; one only switched off hears the pointer leave
// (leaveSwitchedOff).
void Input::forget(const SceneObject& object) {
    letGo(object);
    for (auto& [id, p] : pointers_) std::erase(p.hovered, &object);
}

InputField* Input::editingField() const {
    SceneObject* o = currentSelected();
    if (!o || !o->activeInHierarchy()) return nullptr;
    InputField* field = o->get<InputField>();
    return field && field->isEditing() ? field : nullptr;
}

double Input::nextWakeIn() const {
    if (!queue_.empty()) return 0;
    for (const auto& [id, p] : pointers_)
        if (p.down) return 0;
    return std::numeric_limits<double>::infinity();
}

}  // namespace platform
