/*
 * Lays the copies row by row, upwards in y and to the right in x, drawing one number per copy from
 * a single generator.
 */
#include "menus/BGpatternscript.hpp"

#include <random>

#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"

namespace game {

void BGpatternscript::start() {
    if (!PatternTemplate) return;
    // Each draw becomes hundredths of a degree, from 0 to 359.99: a remainder of 12345 turns the
    // copy by 123.45.
    std::mt19937 random(static_cast<std::uint32_t>(seed));
    const platform::Vec3 origin = object()->position();
    // The grid sizes are floats, so a fraction adds a row or column: 2.5 gives 0, 1 and 2.
    for (int i = 0; static_cast<float>(i) < gridY; ++i)
        for (int j = 0; static_cast<float>(j) < gridX; ++j) {
            const platform::Vec3 at{origin.x + static_cast<float>(j) * spacing,
                                    origin.y + static_cast<float>(i) * spacing, origin.z};
            platform::SceneObject* copy = object()->scene()->instantiate(PatternTemplate, at);
            // mt19937's sequence is fixed by the standard, unlike the library's distributions.
            copy->setRotation(static_cast<float>(random() % 36000u) / 100.0f);
            copy->setParent(object(), true);
            // Set after parenting, because the scale is relative to the parent.
            copy->setLocalScale(platform::Vec3{1, 1, 1});
            copy->setActive(true);
        }
}

void BGpatternscript::references(platform::RefVisitor& v) {
    v.ref("PatternTemplate", PatternTemplate);
    v.value("gridX", gridX);
    v.value("gridY", gridY);
    v.value("spacing", spacing);
    v.value("seed", seed);
}

}  // namespace game
