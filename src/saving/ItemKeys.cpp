/*
 * Sorts item names into key kinds by the marks they contain, and converts an item's place between
 * the stage and the frame of its tree's root. recordingKey() builds on classifyKey(), while the
 * two place functions share rootOf() and undo each other.
 */
#include "saving/ItemKeys.hpp"

#include "platform/core/SceneObject.hpp"

namespace game {
namespace {

constexpr std::string_view kClone = "(Clone)";
constexpr std::string_view kCopyMark = "ACNumber";

bool holds(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

}  // namespace

KeyKind classifyKey(std::string_view key) {
    if (!holds(key, kClone)) return KeyKind::Template;
    return holds(key, kCopyMark) ? KeyKind::Copy : KeyKind::Stray;
}

std::string recordingKey(platform::SceneObject& item) {
    std::string name = item.name();
    if (classifyKey(name) == KeyKind::Stray) {
        // A stray name contains the seven-character mark, so it is long enough for this cut.
        name.erase(name.size() - kClone.size());
        item.setName(name);
    }
    return name;
}

std::optional<std::string> copyTemplateName(std::string_view key) {
    std::size_t end = key.size();
    while (end > 0 && key[end - 1] >= '0' && key[end - 1] <= '9') --end;
    constexpr std::size_t kSuffix = 15;  // "(Clone)ACNumber"
    // Only the length is tested, not the suffix text, so callers classify the key first.
    if (end < kSuffix) return std::nullopt;
    return std::string(key.substr(0, end - kSuffix));
}

namespace {

const platform::SceneObject& rootOf(const platform::SceneObject& item) {
    const platform::SceneObject* o = &item;
    while (o->parent()) o = o->parent();
    return *o;
}

}  // namespace

platform::Vec3 recordedPlace(const platform::SceneObject& item) {
    const platform::SceneObject& root = rootOf(item);
    const platform::Vec3 world = item.position();
    if (&root == &item) return world;
    // The inverse matrix takes the root's move and scale out of x and y; z has only the root's
    // offset taken off.
    const platform::Vec2 p = root.localMatrix().inverse().apply(world.xy());
    return {p.x, p.y, world.z - root.localPosition().z};
}

void putAtRecordedPlace(platform::SceneObject& item, platform::Vec3 place) {
    const platform::SceneObject& root = rootOf(item);
    if (&root == &item) return item.setPosition(place);
    const platform::Vec2 p = root.localMatrix().apply(place.xy());
    item.setPosition(platform::Vec3{p.x, p.y, place.z + root.localPosition().z});
}

}  // namespace game
