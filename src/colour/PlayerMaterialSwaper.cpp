/*
 * Swaps one object's shared material at start; an unset Object is passed over.
 */
#include "colour/PlayerMaterialSwaper.hpp"

#include "colour/Recolour.hpp"

namespace game {

void PlayerMaterialSwaper::start() { giveMaterial(Object, Material1); }

void PlayerMaterialSwaper::references(platform::RefVisitor& v) { v.ref("Object", Object); }

}  // namespace game
