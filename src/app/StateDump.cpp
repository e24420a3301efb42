/*
 * Describes the running game as JSON, either as one snapshot of the whole state or as the details
 * of a single object. Behaviours list their own fields: references() hands each one by name to a
 * ValueDump, which copies the numbers and flags into an object and writes nothing back. Helpers
 * answer null for a part that is not there; the snapshot then leaves some of those keys out, while
 * an object's details keep "rect" and "sprite" as null. The data is read live on each call, with
 * nothing kept between calls.
 */
#include "app/StateDump.hpp"

#include <algorithm>
#include <cmath>

#include "app/GameHost.hpp"
#include "app/ScriptTargets.hpp"
#include "languages/Language.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/Ui.hpp"
#include "saving/HistoryStates.hpp"
#include "saving/Player.hpp"
#include "saving/SaveSlotNumber.hpp"
#include "stage/ActiveItems.hpp"

namespace app {

namespace {

// Three plain numbers in braces become the array [x, y, z]; the braces further down become objects
// because each of their entries is a pair that starts with a string.
nlohmann::json vec(platform::Vec3 v) { return {v.x, v.y, v.z}; }

const char* maskName(platform::MaskInteraction m) {
    switch (m) {
        case platform::MaskInteraction::VisibleInsideMask:
            return "inside";
        case platform::MaskInteraction::VisibleOutsideMask:
            return "outside";
        default:
            return "none";
    }
}

nlohmann::json services(GameHost& host) {
    nlohmann::json out = nlohmann::json::object();
    // The record replaces the whole object, so "sounds" has to be added after it or it would be
    // lost.
    if (const auto* s = host.headlessServices()) out = s->record();
    out["sounds"] = host.silentAudio() ? host.silentAudio()->record() : nlohmann::json::object();
    return out;
}

nlohmann::json sprite(const platform::SpriteRenderer* r) {
    if (!r) return nullptr;
    return {{"layer", r->sortingLayer()},
            {"order", r->sortingOrder()},
            {"mask", maskName(r->maskInteraction())},
            {"material", r->material() ? r->material()->name() : std::string("Sprites-Default")},
            {"enabled", r->enabled()}};
}

// A behaviour's int and bool fields (and, for queries, its floats), by name after a prefix.
class ValueDump : public platform::RefVisitor {
   public:
    explicit ValueDump(std::string prefix = {}, bool floats = false)
        : prefix_(std::move(prefix)), floats_(floats) {}
    // Starts as an empty object and not as null, because update() in behaviourFields throws on a
    // null argument.
    nlohmann::json out = nlohmann::json::object();
    // Links to other objects are passed over, so a dump holds plain values and cannot run in
    // circles through the scene.
    void ref(std::string_view, platform::SceneObject*&) override {}
    void refs(std::string_view, std::vector<platform::SceneObject*>&) override {}
    void value(std::string_view name, int& v) override { out[key(name)] = v; }
    void value(std::string_view name, bool& v) override { out[key(name)] = v; }
    void value(std::string_view name, float& v) override {
        // Without the floats flag a float is dropped silently, its name included.
        if (floats_) out[key(name)] = v;
    }

   private:
    std::string key(std::string_view name) const { return prefix_ + std::string(name); }
    std::string prefix_;
    bool floats_;
};

// Null for an empty rectangle: the object is not on the picture.
nlohmann::json rect(const platform::Rect& r) {
    if (r.w <= 0 || r.h <= 0) return nullptr;
    return {{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}};
}

// Where the object lands on the picture, in pixels from the top left: a UI element's rectangle as
// laid out, or a drawn sprite's bounds through the main camera; null when it has no such place.
nlohmann::json pictureRect(platform::SceneObject* o) {
    // A UI element is settled here: if its rectangle is empty the answer is null, and a sprite on
    // the same object is not tried.
    if (const auto* t = o->get<platform::RectTransform>()) return rect(t->screenRect());
    const auto* sprite = o->get<platform::SpriteRenderer>();
    const platform::Camera* camera = platform::Camera::main(o->engine());
    if (!sprite || !sprite->drawn() || !camera) return nullptr;
    const platform::Rect b = sprite->worldBounds();
    // Two opposite corners go through the camera, and min and abs rebuild the rectangle whichever
    // way an axis runs on the picture. Corners landing at (100, 50) and (180, 90) give x 100, y
    // 50, w 80, h 40.
    const platform::Vec2 a = camera->worldToScreen({b.x, b.y + b.h});
    const platform::Vec2 z = camera->worldToScreen({b.x + b.w, b.y});
    return rect({std::min(a.x, z.x), std::min(a.y, z.y), std::abs(z.x - a.x), std::abs(z.y - a.y)});
}

nlohmann::json animatorFlags(const platform::Animator& animator) {
    nlohmann::json flags = nlohmann::json::object();
    for (const std::string& name : animator.parameterNames()) flags[name] = animator.getBool(name);
    return flags;
}

// Every behaviour's int, float and bool fields as "Behaviour.field".
nlohmann::json behaviourFields(platform::SceneObject* o) {
    nlohmann::json fields = nlohmann::json::object();
    for (const auto& b : o->behaviours()) {
        // The type name in front keeps equally named fields of different behaviours apart; two
        // behaviours of one type share their keys, and the later one's values stand.
        ValueDump values(std::string(b->typeName()) + ".", true);
        b->references(values);
        fields.update(values.out);
    }
    return fields;
}

// Each exposed mixer parameter in dB; null before anything exposed one.
nlohmann::json audio(GameHost& host) {
    const platform::AudioMixer& mixer = host.audio().mixer();
    nlohmann::json out = nlohmann::json::object();
    for (const std::string& name : mixer.parameterNames()) {
        float dB = 0;
        if (mixer.getFloat(name, dB)) out[name] = dB;
    }
    // Null instead of {} is what makes gameState leave "audio" out.
    return out.empty() ? nlohmann::json() : out;
}

// Unlike sprite(), this gives an item without a renderer every key too, with order 0, an empty
// layer and mask "none", so entries all have the same shape. "parent" is "" for an object at the
// root.
nlohmann::json stageEntry(platform::SceneObject* o) {
    const auto* r = o->get<platform::SpriteRenderer>();
    return {{"name", o->name()},
            {"parent", o->parent() ? o->parent()->name() : std::string()},
            {"order", r ? r->sortingOrder() : 0},
            {"layer", r ? r->sortingLayer() : std::string()},
            {"active", o->activeSelf()},
            {"pos", vec(o->localPosition())},
            {"scale", vec(o->localScale())},
            {"mask", maskName(r ? r->maskInteraction() : platform::MaskInteraction::None)}};
}

nlohmann::json accepts(game::ActiveItems& r) {
    const std::pair<const char*, platform::SceneObject*> buttons[] = {
        {"ButtonFlip", r.ButtonFlip},     {"ButtonUndo", r.ButtonUndo},
        {"ButtonRedo", r.ButtonRedo},     {"ButtonbringtoTop", r.ButtonbringtoTop},
        {"ButtonMagnet", r.ButtonMagnet}, {"ButtonDelete", r.ButtonDelete}};
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [name, o] : buttons) {
        const auto* b = o ? o->get<platform::Button>() : nullptr;
        // A missing object and one without a Button both read false, so each of the names is
        // present whatever the stage holds.
        out[name] = b && b->interactable;
    }
    return out;
}

// The slot controller: the file number selected, the page shown, the page's three slots and
// what their name fields show (with any composition an input method is making).
nlohmann::json player(game::ActiveItems& r) {
    auto* p = r.PlayerwithScript ? r.PlayerwithScript->get<game::Player>() : nullptr;
    // Null here leaves the "player" key out of the state.
    if (!p) return nullptr;
    nlohmann::json slots = nlohmann::json::array(), names = nlohmann::json::array();
    for (platform::SceneObject* o : {p->SectionNumber, p->SectionNumber2, p->SectionNumber3}) {
        const auto* number = o ? o->get<game::SaveSlotNumber>() : nullptr;
        // A missing slot puts null in its place instead of being skipped, so the position in the
        // array still tells which slot it is; the names below do the same.
        slots.push_back(number ? nlohmann::json(number->Filenumber) : nlohmann::json());
    }
    for (platform::SceneObject* o : {p->Sect1Text, p->Sect2Text, p->Sect3Text}) {
        const auto* field = o ? o->get<platform::InputField>() : nullptr;
        names.push_back(field ? nlohmann::json(field->text()) : nlohmann::json());
    }
    // SelectedSection belongs to the class and not to this controller, hence the access through
    // the type.
    nlohmann::json out = {{"SelectedSection", game::Player::SelectedSection},
                          {"CurrentPage", r.CurrentPage},
                          {"slots", slots},
                          {"names", names}};
    // Asks the input service which field is being edited, so the composition may come from a field
    // other than the three above; it is "" when none is.
    const auto* typing = p->engine() && p->engine()->service<platform::Input>()
                             ? p->engine()->service<platform::Input>()->editingField()
                             : nullptr;
    out["composing"] = typing ? typing->composition() : "";
    return out;
}

}  // namespace

// "language", "prefs" and "services" are always present. "scene" needs an active scene, "audio" an
// exposed mixer value, and the stage, registry, history, player and accepts keys a stage registry,
// so a reader has to allow for missing keys.
nlohmann::json gameState(GameHost& host) {
    nlohmann::json state = nlohmann::json::object();
    if (platform::Scene* scene = host.engine().activeScene()) state["scene"] = scene->name();
    // The interface language as the stored number decides it, by the name it is shown under.
    state["language"] = game::languageInfo(host.prefs().getInt(game::kLanguageKey, 0)).name;
    if (game::ActiveItems* r = stageRegistry(host)) {
        nlohmann::json stage = nlohmann::json::array();
        // Empty entries are skipped and the rest close up: a list of A, null, B gives A at 0 and B
        // at 1, so a position here can differ from the one in the registry's list.
        for (platform::SceneObject* o : r->PlayerSelectedActiveItem)
            if (o) stage.push_back(stageEntry(o));
        state["stage"] = stage;
        // No prefix and no floats: the registry's own int and bool fields appear under their bare
        // names, and the history's likewise.
        ValueDump values;
        r->references(values);
        state["registry"] = values.out;
        // The history is looked up on the object that carries the registry; without one there the
        // key is left out.
        if (auto* history = r->object()->get<game::HistoryStates>()) {
            ValueDump fields;
            history->references(fields);
            state["history"] = fields.out;
        }
        if (auto slots = player(*r); !slots.is_null()) state["player"] = slots;
        state["accepts"] = accepts(*r);
    }
    if (auto volumes = audio(host); !volumes.is_null()) state["audio"] = volumes;
    state["prefs"] = host.prefs().toJson();
    state["services"] = services(host);
    return state;
}

// The object must not be null, as it is read at once. Floats are included here, unlike in the
// snapshot, and hidden objects are described too: "active" is the object's own switch, "shown"
// also takes its parents into account.
nlohmann::json queryObject(GameHost&, platform::SceneObject* o) {
    nlohmann::json behaviours = nlohmann::json::array();
    for (const auto& b : o->behaviours()) behaviours.push_back(std::string(b->typeName()));
    nlohmann::json out = {{"name", o->name()},
                          {"path", o->path()},
                          {"active", o->activeSelf()},
                          {"shown", o->activeInHierarchy()},
                          {"localPosition", vec(o->localPosition())},
                          {"position", vec(o->position())},
                          {"scale", vec(o->localScale())},
                          {"rotation", o->rotation()},
                          {"rect", pictureRect(o)},
                          {"sprite", sprite(o->get<platform::SpriteRenderer>())},
                          {"behaviours", behaviours},
                          {"fields", behaviourFields(o)}};
    // These keys exist only when the object has the component, so a missing "acceptsTaps" means
    // there is no button, while false means a button that takes no taps now.
    if (const auto* button = o->get<platform::Button>()) out["acceptsTaps"] = button->interactable;
    if (const auto* label = o->get<platform::Label>()) out["text"] = label->text();
    if (const auto* image = o->get<platform::UiImage>()) out["image"] = image->sprite().name;
    if (const auto* animator = o->get<platform::Animator>()) out["animator"] = animatorFlags(*animator);
    if (const auto* slider = o->get<platform::Slider>()) out["value"] = slider->value();
    return out;
}

}  // namespace app
