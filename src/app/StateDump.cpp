#include "app/StateDump.hpp"

#include "app/GameHost.hpp"
#include "platform/Material.hpp"
#include "platform/SceneObject.hpp"
#include "platform/SpriteRenderer.hpp"
#include "platform/Ui.hpp"

namespace app {

namespace {

nlohmann::json vec(platform::Vec3 v) { return {v.x, v.y, v.z}; }

const char* maskName(platform::MaskInteraction m) {
    switch (m) {
        case platform::MaskInteraction::VisibleInsideMask: return "inside";
        case platform::MaskInteraction::VisibleOutsideMask: return "outside";
        default: return "none";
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

}  // namespace

nlohmann::json gameState(GameHost& host) {
    nlohmann::json state = nlohmann::json::object();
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
