#pragma once
// Behaviour: the base of every component attached to a scene object, engine components (sprites,
// UI controls) and game behaviours alike.
//
// Lifecycle, all callbacks empty by default, all driven by the scene once it is live:
//   awake()      once, when the object is first active in the scene (at creation, or later)
//   onEnable()   whenever the behaviour becomes enabled while its object is active in the scene
//   start()      once, before the first update() after its first onEnable()
//   update()     every frame while enabled and active
//   onDisable()  whenever it stops being enabled-and-active (its routines stop then)
//   onDestroy()  when its object is destroyed, at the end of the frame, or when the scene unloads
//   onQuit()     when the application quits
// Pointer callbacks come from the input system: world objects get press / release / held, UI
// elements enter / exit / click / drags / drop / select / deselect. A drag in progress ends with
// onEndDrag when its object goes inactive or is destroyed, as a release would end it.
//
// engine() is the engine of the object's scene (null for a behaviour not attached, or in a scene
// made without an engine); routines, services and the engine's parts are reached through it.
// lifeToken() expires when the object is destroyed, so listeners owned by a behaviour stop with it.
//
// Derive from BehaviourOf<T> (or BehaviourOf<T, Base> below an intermediate base): it gives the copy used by
// Scene::instantiate and the type name used by the script runner and the state dump. Copies take every field
// (references are remapped afterwards through references()) but not the owner, the lifecycle flags or the
// routines.
#include <cxxabi.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Math.hpp"
#include "platform/core/References.hpp"
#include "platform/core/Routine.hpp"

namespace platform {

class Engine;
class SceneObject;
class Scene;

// What a named operation made of a call: done, no operation of that name, or an argument it refused
// (nothing was changed then).
enum class InvokeResult { Done, UnknownOperation, BadArgument };

struct PointerEvent {
    Vec2 screen;  // pixels, origin top left
    Vec2 world;   // world units through the main camera
    Vec2 delta;   // screen movement since the last event of this pointer
    Vec2 press;   // where this pointer went down, pixels (the press itself for a press)
    int pointerId = 0;
};

class Behaviour {
   public:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : enabled_(other.enabled_) {}
    Behaviour& operator=(const Behaviour&) = delete;
    virtual ~Behaviour() = default;

    virtual std::unique_ptr<Behaviour> clone() const = 0;
    virtual std::string_view typeName() const = 0;
    // Whether this is a `kind` (an address from kindOf<T>(), T made with BehaviourOf): a pointer
    // compare up the BehaviourOf chain, where a dynamic_cast that misses compares type names.
    virtual bool isKind(const void* /*kind*/) const { return false; }

    SceneObject* object() const { return object_; }
    Engine* engine() const;
    std::weak_ptr<const void> lifeToken() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    // Seconds until update() has work again without new input: 0 for the next frame, infinity
    // (the default) when only input, a routine or another behaviour can give it some. An idle
    // window sleeps until the earliest of these, so override it with update().
    virtual double updateDueIn() const;
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onQuit() {}

    // World objects with a pointer area.
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerHeld(const PointerEvent&) {}
    // UI elements.
    virtual void onPointerEnter(const PointerEvent&) {}
    virtual void onPointerExit(const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}
    virtual void onBeginDrag(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onEndDrag(const PointerEvent&) {}
    virtual void onDrop(const PointerEvent&) {}
    virtual void onSelect() {}
    virtual void onDeselect() {}

    // Which pointer callbacks this behaviour wants; the input system asks before it routes.
    virtual bool wantsWorldPointer() const { return false; }
    virtual bool wantsUiPointer() const { return false; }
    // A UI element that takes drags (begin drag, drag, end drag) says so: a drag that starts on an
    // element goes to the nearest object up the tree with such a behaviour, not to what was pressed.
    virtual bool wantsUiDrag() const { return false; }

    virtual void references(RefVisitor&) {}
    // Named operations for the script runner's `call`, which tells an unknown name apart from an
    // argument the operation could not take.
    virtual InvokeResult invoke(std::string_view operation, std::string_view argument) {
        return InvokeResult::UnknownOperation;
    }

    // The engine's visual revision as of this behaviour's last markVisualChange(): a renderer that
    // remembers it knows whether a drawable changed since (0: never marked).
    std::uint64_t visualStamp() const { return visualStamp_; }

    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(const RoutineHandle& handle);
    void stopAllRoutines();

   protected:
    // Tells the object's engine that something that could show on screen changed.
    void markVisualChange() const;

   private:
    friend class SceneObject;
    friend class Scene;
    friend struct Lifecycle;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableDelivered_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    mutable std::shared_ptr<int> life_;  // made on first lifeToken(), dropped at destroy
    mutable std::uint64_t visualStamp_ = 0;
};

std::string demangledTypeName(const std::type_info& info);

// One address per type in the program: what isKind() compares.
template <class T>
inline constexpr char kKindTag = 0;
template <class T>
constexpr const void* kindOf() {
    return &kKindTag<T>;
}

// Base is Behaviour itself, or an intermediate base such as UiGraphic or Selectable.
template <class T, class Base = Behaviour>
class BehaviourOf : public Base {
   public:
    std::unique_ptr<Behaviour> clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
    std::string_view typeName() const override {
        static const std::string name = demangledTypeName(typeid(T));
        return name;
    }
    bool isKind(const void* kind) const override { return kind == kindOf<T>() || Base::isKind(kind); }
    // The type this class is the BehaviourOf: a class derived from T without BehaviourOf of its own
    // shares T's, and get<> of it falls back to dynamic_cast.
    using KindOfClass = T;
};

// T made with BehaviourOf<T, ...>, so isKind() knows it.
template <class T>
concept KnownKind = requires {
    typename T::KindOfClass;
}
&&std::is_same_v<typename T::KindOfClass, T>;

// The behaviour as a T, or null: a pointer compare for T made with BehaviourOf.
template <class T>
T* behaviourCast(Behaviour* b) {
    if constexpr (KnownKind<std::remove_cv_t<T>>)
        return b && b->isKind(kindOf<std::remove_cv_t<T>>()) ? static_cast<T*>(b) : nullptr;
    else
        return dynamic_cast<T*>(b);
}

}  // namespace platform
