#pragma once
// AttachToHair: what a hair piece knows of itself for the second hair colour: its dye copy and its
// length class (the first set flag, from boy cut to super long), and from it where the dye masks
// stand.
#include <optional>

#include "platform/core/Behaviour.hpp"
#include "platform/core/SceneObject.hpp"

namespace game {

class AttachToHair : public platform::BehaviourOf<AttachToHair> {
   public:
    platform::SceneObject* HairCloneforDye = nullptr;
    bool ThisIsBoyCutHair = false, ThisIsShortHair = false, ThisIsMediumHair = false, ThisIsLongHair = false,
         ThisIsSuperLongHair = false;

    void references(platform::RefVisitor& v) override {
        v.ref("HairCloneforDye", HairCloneforDye);
        v.value("ThisIsBoyCutHair", ThisIsBoyCutHair);
        v.value("ThisIsShortHair", ThisIsShortHair);
        v.value("ThisIsMediumHair", ThisIsMediumHair);
        v.value("ThisIsLongHair", ThisIsLongHair);
        v.value("ThisIsSuperLongHair", ThisIsSuperLongHair);
    }
};

// Where the dye masks stand for a hair piece's length class: the front mask by the front hair, the
// back mask by the back hair; none for a piece without a length class.
struct DyeMaskHeights {
    float front, back;
};
inline constexpr float kFrontDyeMaskX = -0.349f, kBackDyeMaskX = -0.31f;

inline std::optional<DyeMaskHeights> dyeMaskHeights(const platform::SceneObject* hair) {
    const auto* a = hair ? hair->get<AttachToHair>() : nullptr;
    if (!a) return std::nullopt;
    if (a->ThisIsBoyCutHair) return DyeMaskHeights{0.5f, 0.5f};
    if (a->ThisIsShortHair) return DyeMaskHeights{5.02f, 4.11f};
    if (a->ThisIsMediumHair) return DyeMaskHeights{3.66f, 3.24f};
    if (a->ThisIsLongHair) return DyeMaskHeights{1.14f, 1.62f};
    if (a->ThisIsSuperLongHair) return DyeMaskHeights{0.95f, 0.57f};
    return std::nullopt;
}

}  // namespace game
