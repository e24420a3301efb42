#pragma once
// SortingLayers: the ordered names of the sorting layers, back to front, as the content sets them
// once at start-up:
//
//   platform::SortingLayers::set({"Background", "HairBACK", "Body", "Default", "Pants", "Tops",
//                                 "Jackets", "ACCESSORIES", "Hair", "UI"});
//   int i = platform::SortingLayers::indexOf("Tops");
//
// Like a project setting, there is one list for the program. "Default" is always in it (put first
// when the content leaves it out, as in a fresh project), and a name that is not in the list sorts
// as "Default" so a typo in content shows up drawn rather than lost. Changing the list is a visual
// change.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SortingLayers {
   public:
    static void set(std::vector<std::string> names);
    static const std::vector<std::string>& names();
    static int indexOf(std::string_view name);  // unknown names -> the index of "Default"
    static bool contains(std::string_view name);
};

}  // namespace platform
