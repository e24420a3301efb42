#include "platform/render/SortingLayers.hpp"

#include <algorithm>

#include "platform/core/Engine.hpp"

namespace platform {

SortingLayers& SortingLayers::of(Engine& engine) { return engine.part<SortingLayers>(); }

const SortingLayers& SortingLayers::of(const Engine* engine) {
    static const SortingLayers fresh;  // immutable: what an engine starts with
    return engine ? engine->part<SortingLayers>() : fresh;
}

void SortingLayers::set(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        names.insert(names.begin(), "Default");
    names_ = std::move(names);
    // Masks name the layers they act on, and that reading is not among what a renderer compares.
    if (engine_) engine_->markWholeFrameChange();
}

int SortingLayers::indexOf(std::string_view name) const {
    int fallback = 0;
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == name) return int(i);
        if (names_[i] == "Default") fallback = int(i);
    }
    return fallback;
}

bool SortingLayers::contains(std::string_view name) const {
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

}  // namespace platform
