#include "app/ScriptTargets.hpp"

#include <cmath>
#include <stdexcept>

#include "app/GameHost.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Ui.hpp"
#include "platform/ui/UiRaycast.hpp"
#include "stage/ActiveItems.hpp"

namespace app {

namespace {

constexpr const char* kRegistryHolder = "ScriptHolder";

// Finds the field among the registry holder's behaviours.
class FieldFinder : public platform::RefVisitor {
   public:
    explicit FieldFinder(std::string_view name) : name_(name) {}
    void ref(std::string_view name, platform::SceneObject*& field) override {
        if (name == name_) {
            found = true;
            object = field;
        }
    }
    void refs(std::string_view name, std::vector<platform::SceneObject*>&) override {
        if (name == name_) list = true;
    }
    bool found = false;
    bool list = false;
    platform::SceneObject* object = nullptr;

   private:
    std::string_view name_;
};

platform::SceneObject* resolveField(GameHost& host, const std::string& field) {
    platform::Scene* scene = host.engine().activeScene();
    platform::SceneObject* holder = scene ? scene->findIncludingInactive(kRegistryHolder) : nullptr;
    if (!holder)
        throw std::invalid_argument("@" + field + " needs the stage registry on \"" + kRegistryHolder +
                                    "\", and this scene has no such object");
    FieldFinder finder(field);
    for (const auto& b : holder->behaviours()) b->references(finder);
    if (finder.list) throw std::invalid_argument("@" + field + " is a list, not one object");
    if (!finder.found)
        throw std::invalid_argument("the stage registry has no object field \"" + field + "\"");
    if (!finder.object)
        throw std::invalid_argument("@" + field + " refers to no object (the field is empty)");
    return finder.object;
}

}  // namespace

game::ActiveItems* stageRegistry(GameHost& host) {
    platform::Scene* scene = host.engine().activeScene();
    platform::SceneObject* holder = scene ? scene->findIncludingInactive("ScriptHolder") : nullptr;
    return holder ? holder->get<game::ActiveItems>() : nullptr;
}

platform::SceneObject* resolveTarget(GameHost& host, const std::string& target, bool hiddenToo) {
    if (target.size() > 1 && target[0] == '@') {
        platform::SceneObject* o = resolveField(host, target.substr(1));
        if (!hiddenToo && !o->activeInHierarchy())
            throw std::invalid_argument(target + " refers to \"" + o->path() + "\", which is not shown");
        return o;
    }
    if (platform::SceneObject* o = host.engine().find(target)) return o;
    platform::Scene* scene = host.engine().activeScene();
    platform::SceneObject* hidden = scene ? scene->findIncludingInactive(target) : nullptr;
    // Objects kept across scenes (the loading screen) are found too.
    if (!hidden) hidden = host.engine().persistentScene().findIncludingInactive(target);
    if (hidden && hiddenToo) return hidden;
    if (hidden)
        throw std::invalid_argument("object \"" + target +
                                    "\" exists but is not shown (it or a parent is inactive)");
    throw std::invalid_argument("no object named \"" + target + "\" in scene \"" +
                                (scene ? scene->name() : std::string("(none)")) + "\"");
}

namespace {

std::string pixel(platform::Vec2 p) {
    return "(" + std::to_string(int(std::lround(p.x))) + ", " + std::to_string(int(std::lround(p.y))) + ")";
}

bool within(const platform::SceneObject* o, const platform::SceneObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

}  // namespace

std::string tapRefusal(GameHost& host, platform::SceneObject* o, platform::Vec2 at) {
    const int w = host.renderer().width(), h = host.renderer().height();
    if (!(at.x >= 0 && at.y >= 0 && at.x < float(w) && at.y < float(h)))
        return "it is not shown: its middle " + pixel(at) + " lies off the " + std::to_string(w) + "x" +
               std::to_string(h) + " picture";
    platform::SceneObject* hit = platform::raycastUi(host.engine(), at).element;
    if (!o->get<platform::RectTransform>()) {
        // A world object: the interface takes the press first wherever it catches the pointer.
        if (hit)
            return "it is not shown there: at " + pixel(at) + " the press goes to \"" + hit->path() + "\"";
        return {};
    }
    platform::SceneObject* handler = platform::uiPointerHandler(o);
    platform::SceneObject* taker = hit ? platform::uiPointerHandler(hit) : nullptr;
    const bool reached = handler ? taker == handler : within(hit, o);
    if (!reached) {
        if (!hit) return "it is not shown there: nothing catches the pointer at " + pixel(at);
        return "it is not shown there: at " + pixel(at) + " \"" + hit->path() + "\" is over it";
    }
    if (const auto* control = handler ? handler->get<platform::Selectable>() : nullptr;
        control && !control->isInteractable())
        return std::string("it is not interactable") +
               (handler == o ? "" : " (\"" + handler->path() + "\" takes no taps now)");
    return {};
}

platform::Vec2 screenPointOf(GameHost& host, platform::SceneObject* o) {
    if (const auto* rect = o->get<platform::RectTransform>()) {
        const platform::Rect r = rect->screenRect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    const platform::Camera* camera = platform::Camera::main(host.engine());
    if (!camera) throw std::invalid_argument("no main camera to aim at \"" + o->path() + "\"");
    platform::Vec2 world = o->position().xy();
    if (const auto* sprite = o->get<platform::SpriteRenderer>(); sprite && sprite->drawn()) {
        const platform::Rect b = sprite->worldBounds();
        world = {b.x + b.w / 2, b.y + b.h / 2};
    }
    (void)host;
    return camera->worldToScreen(world);
}

}  // namespace app
