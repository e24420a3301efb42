#pragma once
// Item keys: the name under which an item on the stage is recorded in a look or an undo state.
//
//   std::string key = recordingKey(*item);      // "Skirt2(Clone)" is renamed "Skirt2" on the stage
//   switch (classifyKey(key)) { case KeyKind::Template: ...; case KeyKind::Copy: ...; }
//   copyTemplateName("Bow2(Clone)ACNumber10")   // "Bow2"
//
// An ordinary item instance is named after its template with "(Clone)" after it; recording cuts
// that suffix off the object itself, so from then on the item carries its template's name. An
// accessory copy keeps its whole name, "<template>(Clone)ACNumber<n>".
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Math.hpp"

namespace platform {
class SceneObject;
}

namespace game {

enum class KeyKind {
    Template,  // an ordinary item: the wardrobe button whose template has this name makes it
    Copy,      // an accessory copy: "<template>(Clone)ACNumber<n>"
    Stray,     // contains "(Clone)" without "ACNumber": recording never writes one
};

KeyKind classifyKey(std::string_view key);

// The key under which `item` is recorded now. A name holding "(Clone)" but not "ACNumber" loses
// its last seven characters, on the object too, and the shortened name is the key.
std::string recordingKey(platform::SceneObject& item);

// The template name of a copy key: trailing digits removed, then the 15 characters of
// "(Clone)ACNumber". Nothing when the key is too short to hold them.
std::optional<std::string> copyTemplateName(std::string_view key);

// Where an item stands, as a record keeps it: its world position with the root of its tree (the
// girl) at rest. The wardrobe's sliding raises and scales her, so a look recorded at one height
// comes back on her at another; with her at rest this is the world position, as files always held.
platform::Vec3 recordedPlace(const platform::SceneObject& item);
void putAtRecordedPlace(platform::SceneObject& item, platform::Vec3 place);

}  // namespace game
