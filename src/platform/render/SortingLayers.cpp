#include "platform/render/SortingLayers.hpp"

#include <algorithm>

#include "platform/core/detail/Revision.hpp"

namespace platform {

namespace {
std::vector<std::string>& layers() {
    static std::vector<std::string> list{"Default"};
    return list;
}
}  // namespace

void SortingLayers::set(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        names.insert(names.begin(), "Default");
    layers() = std::move(names);
    markVisualChange();
}

const std::vector<std::string>& SortingLayers::names() { return layers(); }

int SortingLayers::indexOf(std::string_view name) {
    const auto& list = layers();
    int fallback = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == name) return int(i);
        if (list[i] == "Default") fallback = int(i);
    }
    return fallback;
}

bool SortingLayers::contains(std::string_view name) {
    const auto& list = layers();
    return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace platform
