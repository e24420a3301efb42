#include "app/StateDump.hpp"

#include "app/GameHost.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Ui.hpp"
#include "stage/ActiveItems.hpp"

namespace app {

namespace {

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

// The registry's int and bool fields, by name.
class ValueDump : public platform::RefVisitor {
   public:
    nlohmann::json out = nlohmann::json::object();
    void ref(std::string_view, platform::SceneObject*&) override {}
    void refs(std::string_view, std::vector<platform::SceneObject*>&) override {}
    void value(std::string_view name, int& v) override { out[std::string(name)] = v; }
    void value(std::string_view name, bool& v) override { out[std::string(name)] = v; }
};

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

game::ActiveItems* registry(GameHost& host) {
    platform::Scene* scene = host.engine().activeScene();
    platform::SceneObject* holder = scene ? scene->findIncludingInactive("ScriptHolder") : nullptr;
    return holder ? holder->get<game::ActiveItems>() : nullptr;
}

nlohmann::json accepts(game::ActiveItems& r) {
    const std::pair<const char*, platform::SceneObject*> buttons[] = {
        {"ButtonFlip", r.ButtonFlip},     {"ButtonUndo", r.ButtonUndo},
        {"ButtonRedo", r.ButtonRedo},     {"ButtonbringtoTop", r.ButtonbringtoTop},
        {"ButtonMagnet", r.ButtonMagnet}, {"ButtonDelete", r.ButtonDelete}};
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [name, o] : buttons) {
        const auto* b = o ? o->get<platform::Button>() : nullptr;
        out[name] = b && b->interactable;
    }
    return out;
}

}  // namespace

nlohmann::json gameState(GameHost& host) {
    nlohmann::json state = nlohmann::json::object();
    if (game::ActiveItems* r = registry(host)) {
        nlohmann::json stage = nlohmann::json::array();
        for (platform::SceneObject* o : r->PlayerSelectedActiveItem)
            if (o) stage.push_back(stageEntry(o));
        state["stage"] = stage;
        ValueDump values;
        r->references(values);
        state["registry"] = values.out;
        state["accepts"] = accepts(*r);
    }
    state["prefs"] = host.prefs().toJson();
    state["services"] = services(host);
    return state;
}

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
                          {"sprite", sprite(o->get<platform::SpriteRenderer>())},
                          {"behaviours", behaviours}};
    if (const auto* button = o->get<platform::Button>()) out["acceptsTaps"] = button->interactable;
    if (const auto* label = o->get<platform::Label>()) out["text"] = label->text();
    return out;
}

}  // namespace app
