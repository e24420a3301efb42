#pragma once
// What the two drag behaviours share. A press on a dragged item to the stage list, for both drag behaviours:
// purge what is purges what is switched off and renumbers (draw groups along with sprites), then brings the
// item to the front, even when it is at the head already (it gets the count, every other entry one less).
#include "platform/core/Math.hpp"

namespace platform {
class Engine;
class SceneObject;
}  // namespace platform

namespace game {

class ActiveItems;

// True when the press changed how the worn items stack (not only their numbers).
bool pressToFront(ActiveItems& registry, platform::SceneObject* item);

// A removed item that brought a pose or replaced the legs gives the girl back her arms (pose 0) or
// her legs.
void releasePoseAndLegs(ActiveItems& registry, platform::SceneObject* item);

// Takes a worn item off the way the delete bar, the delete button and a category clear do: its
// colour and place go back, it leaves the stage list (listed once as inactive), gives back the arms,
// pose and legs it replaced and its flip, is switched off, and its wardrobe button counts it off.
// It is switched off before the default shorts come back, so that taking off those very shorts
// leaves them worn; the shorts record no undo state of their own.
void takeOffWornItem(ActiveItems& registry, platform::SceneObject* item);

// The delete button and the delete bar: the item comes off as takeOffWornItem takes it, and her
// arms fit what is left.
void deleteWornItem(ActiveItems& registry, platform::SceneObject* item);

// Sets an item's mirroring to `flipped` (the sign of its x scale), whatever it was before.
void setMirrored(platform::SceneObject* item, bool flipped);

// The pointer in world units through the main camera, and whether the primary button went down in
// this frame (a press that did not start now does not pick an item up).
platform::Vec2 pointerWorld(const platform::Engine* engine);
bool primaryWentDown(const platform::Engine* engine);

// The press: remembers where the item was and how it was drawn, and where the pointer took hold.
void pickUp(platform::SceneObject* item, platform::Vec3& lastPos, int& lastOrder, float& startX,
            float& startY);
// While held: the item follows the pointer, the delete bar shows, and an item that replaced her
// arms gives them back while it is carried.
void follow(ActiveItems* registry, platform::SceneObject* item, float startX, float startY);
// Items that bring their own arms (pose items) always go home on release, and the arms follow them.
void homePoseItem(ActiveItems& registry, platform::SceneObject* item, platform::Vec3 home);

// The movement test after a release: a move (any change of x or y beyond `threshold`), a change
// of drawing order other than `sortThreshold`, or a press that `restacked` the worn items is
// recorded with the registry's bookkeeping, and the item's last place and order are updated. True
// when it recorded.
bool recordIfChanged(ActiveItems* registry, platform::SceneObject* item, platform::Vec3& lastPos,
                     int& lastOrder, float threshold, int sortThreshold, bool restacked);

}  // namespace game
