#pragma once
// SortingLayers: the ordered names of the sorting layers, back to front, as the content sets them
// once at start-up for its engine:
//
//   platform::SortingLayers::of(engine).set({"Background", "HairBACK", "Body", "Default", "Pants",
//                                            "Tops", "Jackets", "ACCESSORIES", "Hair", "UI"});
//   int i = platform::SortingLayers::of(engine).indexOf("Tops");
//
// Like a project setting, there is one list per engine. "Default" is always in it (put first when
// the content leaves it out, as in a fresh project), and a name that is not in the list sorts as
// "Default" so a typo in content shows up drawn rather than lost. Changing the list is a visual
// change. Without an engine (a scene made alone) the list is the fresh one, just "Default".
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Engine;

class SortingLayers {
   public:
    explicit SortingLayers(Engine& engine) : engine_(&engine) {}
    static SortingLayers& of(Engine& engine);
    static const SortingLayers& of(const Engine* engine);

    void set(std::vector<std::string> names);
    const std::vector<std::string>& names() const { return names_; }
    int indexOf(std::string_view name) const;  // unknown names -> the index of "Default"
    bool contains(std::string_view name) const;

   private:
    SortingLayers() = default;
    Engine* engine_ = nullptr;
    std::vector<std::string> names_{"Default"};
};

}  // namespace platform
