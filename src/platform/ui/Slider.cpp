/*
 * Turns pointer positions into a value and the value into anchors for the fill and handle. Pointer
 * input goes through setFromPointer() to set(), which clamps, stores, places the visuals and then
 * notifies. The track's unturned layout space is shared by the press test, the grab offset and the
 * value reading.
 */
#include "platform/ui/Slider.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "platform/core/SceneObject.hpp"
#include "platform/ui/RectTransform.hpp"

namespace platform {

namespace {

RectTransform* rectOf(SceneObject* o) { return o ? o->get<RectTransform>() : nullptr; }

bool vertical(SliderDirection d) {
    return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom;
}
bool reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}

}  // namespace

void Slider::setRange(float min, float max) {
    min_ = min, max_ = max;
    set(value_, true);
    // Needed even when the value stays: 5 sits at 0.5 in 0 to 10 but at 0.25 in 0 to 20.
    placeVisuals();
}

void Slider::setWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    set(value_, true);
}

void Slider::setDirection(SliderDirection direction) {
    direction_ = direction;
    placeVisuals();
}

float Slider::clampValue(float v) const {
    // The bounds are sorted because std::clamp needs low before high, so a range of 10 to 0 works;
    // there 2.5 normalizes to 0.75.
    v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    return wholeNumbers_ ? std::round(v) : v;
}

float Slider::normalizedValue() const { return max_ == min_ ? 0.f : (value_ - min_) / (max_ - min_); }

void Slider::set(float v, bool notify) {
    v = clampValue(v);
    if (v == value_) return;
    value_ = v;
    placeVisuals();
    // Comes last, so a listener already sees the new value and the moved handle.
    if (notify) onValueChanged.invoke(value_);
}

// At 0.3 a left-to-right fill spans 0 to 0.3 with the handle at 0.3; right-to-left it spans 0.7 to
// 1 with the handle at 0.7. Anchors count y upwards, so bottom-to-top needs no flip here. A part
// that is not wired is skipped.
void Slider::placeVisuals() {
    const float n = normalizedValue();
    const float lo = reversed(direction_) ? 1 - n : 0, hi = reversed(direction_) ? 1 : n;
    const float at = reversed(direction_) ? 1 - n : n;
    if (RectTransform* fill = rectOf(fillRect)) {
        if (vertical(direction_))
            fill->setAnchors({0, lo}, {1, hi});
        else
            fill->setAnchors({lo, 0}, {hi, 1});
    }
    if (RectTransform* handle = rectOf(handleRect)) {
        if (vertical(direction_))
            handle->setAnchors({0, at}, {1, at});
        else
            handle->setAnchors({at, 0}, {at, 1});
    }
}

// A part without a parent, or whose parent has no RectTransform, passes the choice on to the next
// candidate.
RectTransform* Slider::track() const {
    for (SceneObject* part : {handleRect, fillRect})
        if (part && part->parent())
            if (RectTransform* t = part->parent()->get<RectTransform>()) return t;
    return rectOf(object());
}

// Read in the track's unturned layout space, so a scaled or turned slider follows the pointer
// along its own length.
void Slider::setFromPointer(Vec2 screen) {
    RectTransform* t = track();
    const std::optional<Vec2> at = t ? t->toLayout(screen) : std::nullopt;
    if (!at) return;
    // With a handle grabbed 6 right of its centre, a pointer at 256 reads as 250; on a track
    // starting at 100 and 300 wide that is 0.5.
    const Vec2 p = *at - grabOffset_;
    const Rect r = t->layoutRect();
    float n = 0;
    // Layout y points down, so "bottom to top" counts from the rectangle's lower edge.
    if (vertical(direction_))
        n = r.h > 0 ? (r.y + r.h - p.y) / r.h : 0;
    else
        n = r.w > 0 ? (p.x - r.x) / r.w : 0;
    if (reversed(direction_)) n = 1 - n;
    // A pointer dragged past either end holds the value at that end.
    setNormalizedValue(std::clamp(n, 0.f, 1.f));
}

void Slider::onPointerDown(const PointerEvent& e) {
    Selectable::onPointerDown(e);
    if (!isInteractable()) return;
    // Cleared on each press, or a press on the track would be shifted by an earlier grab of the
    // handle.
    grabOffset_ = {};
    RectTransform* handle = rectOf(handleRect);
    RectTransform* t = track();
    const std::optional<Vec2> at = t ? t->toLayout(e.screen) : std::nullopt;
    if (handle && at && handle->lastCovers(e.screen)) {  // toLayout brought the layout up to date
        // The handle's layout rectangle lies in the same unturned space as its track's.
        const Rect h = handle->lastLayoutRect();
        // Returns without touching the value, so grabbing the handle off centre does not make it
        // jump.
        grabOffset_ = *at - Vec2{h.x + h.w / 2, h.y + h.h / 2};
        return;
    }
    setFromPointer(e.screen);
}

void Slider::onDrag(const PointerEvent& e) {
    if (isInteractable()) setFromPointer(e.screen);
}

void Slider::onEnable() {
    Selectable::onEnable();
    // fillRect and handleRect are plain fields, so wiring them moves nothing until the visuals are
    // next placed.
    placeVisuals();
}

void Slider::references(RefVisitor& v) {
    Selectable::references(v);
    v.ref("fillRect", fillRect);
    v.ref("handleRect", handleRect);
    v.value("value", value_);
    onValueChanged.references(v, "onValueChanged");
}

InvokeResult Slider::invoke(std::string_view operation, std::string_view argument) {
    if (operation != "setValue") return InvokeResult::UnknownOperation;
    // The whole argument must be one finite number: "0.5x" or "nan" move nothing.
    float v = 0;
    const char* end = argument.data() + argument.size();
    const auto [stop, error] = std::from_chars(argument.data(), end, v);
    if (argument.empty() || error != std::errc() || stop != end || !std::isfinite(v))
        return InvokeResult::BadArgument;
    // The value is still clamped and rounded, so Done does not mean that exactly this number was
    // stored.
    setValue(v);
    return InvokeResult::Done;
}

}  // namespace platform
