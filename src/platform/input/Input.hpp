#pragma once
// Input: pointer, key and text events, routed to the UI and the world once per frame.
//
//   platform::Input input;
//   engine.addSystem(&input);                       // dispatchInput() runs in step 2 of a frame
//   input.pointerDown(0, {120, 300});               // frame pixels, origin top-left, y down
//   input.pointerUp(0, {120, 300});
//   engine.frame();                                 // both are handled now, in order
//
// The window and the script runner queue events; mouse and touch use the same calls, pointer 0
// being the mouse (it hovers without a press) and other ids touches (they hover only while down).
// Keys are named ("Return", "Backspace", "Escape", "Left"...); text input is UTF-8.
//
// A press goes to the UI first. The topmost element under the pointer that catches it (see
// raycastUi) decides: its pointer handler, the element or the nearest parent with a behaviour that
// wants UI pointer events, gets the press; when that handler is a control that is not interactable
// nothing gets it, and nothing below does either. A press on an interactable control makes it the
// current selection; any other press (another element, the world, empty space) first takes the
// selection away (onDeselect). The handler hears onPointerDown and, at the release, onPointerUp,
// then onPointerClick when the release is over the same handler and the press never became a drag.
// Drags go to the element or its nearest parent with a behaviour that wants UI drags (a page strip
// under its item buttons), whoever took the press, unless that is a control that is not
// interactable; a drag begins (onBeginDrag, then onDrag on every move) once the pointer has moved
// the drag threshold from the press. When the press handler is not the one dragging, it hears
// onPointerUp then and nothing at the release. At the release of a drag the handler under the
// release hears onDrop and the dragging one onEndDrag. Enter and exit go to the element and its
// parents as the pointer moves over them. One switched off under the pointer hears its exit then
// (its enabled behaviours, although it is off), and enter again only when the pointer next reaches
// it. Other callbacks go only to active, enabled behaviours whose wantsUiPointer() (for drags, also
// wantsUiDrag()) is true; select and deselect go to every behaviour of the object.
//
// A press that no UI element catches goes to the world: pickWorldObject() at the point through the
// main camera; that object's behaviours that want world pointer events hear onPointerDown, then
// onPointerHeld in each later frame while the pointer stays down (with its current position), and
// onPointerUp at the release wherever the pointer is then.
//
// The primary pointer is the first one down while none is; primaryWentDownThisFrame() and the other
// queries describe the last dispatch. Pointer coordinates refer to the screen size its engine's
// cameras see, which the Renderer keeps equal to its frame; setFrameSize() sets it for runs without
// a Renderer. Input works for the engine it was added to (addSystem) and does nothing before.
//
// As an object holder it hears of every object the scene layer destroys or unloads and forgets it
// (selection, press, hover) at once, so a new object at a reused address gets nothing meant for
// the old one. A drag whose object goes inactive or is destroyed ends there with onEndDrag, as if
// released; a control that is disabled stops being the selection (without onDeselect), and an element
// switched off under the pointer hears it leave.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Math.hpp"

namespace platform {

class InputField;
class SceneObject;

class Input : public EngineSystem {
   public:
    static constexpr int kMouse = 0;

    Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    ~Input() override;

    void pointerDown(int id, Vec2 frame);
    void pointerMove(int id, Vec2 frame);
    void pointerUp(int id, Vec2 frame);
    void keyDown(std::string name);
    void textInput(std::string utf8);
    // The text an input method is composing, shown in the field being edited ("" when it ends).
    void composition(std::string utf8);

    void setFrameSize(int width, int height);
    float dragThreshold() const { return dragThreshold_; }
    void setDragThreshold(float pixels) { dragThreshold_ = pixels; }

    void dispatchInput() override;
    // 0 while events wait or a pointer is held (held objects hear about it every frame).
    double nextWakeIn() const override;

    bool primaryWentDownThisFrame() const { return wentDown_; }
    bool primaryWentUpThisFrame() const { return wentUp_; }
    bool primaryHeld() const { return primary_ >= 0; }
    Vec2 pointerPosition() const { return position_; }
    bool keyWentDown(std::string_view name) const;

    SceneObject* currentSelected() const;
    // The input field being typed into, or null; a window starts its text input while there is one.
    InputField* editingField() const;
    void setSelected(SceneObject* object);
    SceneObject* uiElementAt(Vec2 frame) const;
    // Drops the selection and the presses that refer to the object, without calling it.
    void letGo(const SceneObject& object);
    // Drops every reference to a destroyed object (selection, press, hover) without calling it.
    void forget(const SceneObject& object) override;
    void deactivated(const std::vector<SceneObject*>& objects) override;

   private:
    enum class Kind { Down, Move, Up, Key, Text, Compose };
    struct Queued {
        Kind kind;
        int id = 0;
        Vec2 position;
        std::string text;
    };
    struct Pointer {
        bool down = false;
        bool pressedThisFrame = false;
        bool dragging = false;
        Vec2 position, pressPosition;
        std::vector<SceneObject*> hovered;  // the element, then its parents up to the canvas
        SceneObject* pressHandler = nullptr;
        SceneObject* dragHandler = nullptr;
        SceneObject* worldObject = nullptr;
    };

    void handle(const Queued& e);
    void press(int id, Vec2 at);
    void move(int id, Vec2 at);
    void release(int id, Vec2 at);
    void pressUi(Pointer& p, SceneObject* element, const PointerEvent& e);
    void pressWorld(Pointer& p, const PointerEvent& e);
    void drag(Pointer& p, const PointerEvent& e);
    void hover(Pointer& p, SceneObject* element, const PointerEvent& e);
    void leaveSwitchedOff();
    void deliverHeld();
    SceneObject* elementAt(Vec2 frame) const;
    PointerEvent event(int id, Vec2 at, Vec2 delta) const;

    std::vector<Queued> queue_;
    std::map<int, Pointer> pointers_;
    int primary_ = -1;
    bool wentDown_ = false, wentUp_ = false;
    Vec2 position_;
    std::vector<std::string> keys_;
    SceneObject* selected_ = nullptr;
    float dragThreshold_ = 10;
};

}  // namespace platform
