#pragma once
// Slider: a value between a minimum and a maximum, set by dragging its handle or pressing its track.
//
//   auto* slider = row->add<platform::Slider>();
//   slider->fillRect = fill;          // anchored from the track's start to the value
//   slider->handleRect = knob;        // anchored at the value; its parent is the track it slides on
//   slider->setRange(0, 10);  slider->setWholeNumbers(true);
//   slider->onValueChanged.addListener([](float v) { ... });
//
// The track is the handle's parent rectangle (else the fill's parent, else the slider's own), as last
// laid out. A press on the track moves the value there at once; a press on the handle keeps the
// handle where it is under the pointer and drags from there. Values are clamped to the range and
// rounded when whole numbers are asked for; listeners hear only real changes. fillRect and
// handleRect are wired references.
#include "platform/core/Behaviour.hpp"
#include "platform/core/Event.hpp"
#include "platform/ui/Selectable.hpp"

namespace platform {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public BehaviourOf<Slider, Selectable> {
   public:
    Event<float> onValueChanged;
    SceneObject* fillRect = nullptr;
    SceneObject* handleRect = nullptr;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void setRange(float min, float max);
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool whole);
    SliderDirection direction() const { return direction_; }
    void setDirection(SliderDirection direction);

    float value() const { return value_; }
    void setValue(float v) { set(v, true); }
    void setValueWithoutNotify(float v) { set(v, false); }
    float normalizedValue() const;
    void setNormalizedValue(float n) { setValue(min_ + (max_ - min_) * n); }

    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    bool wantsUiDrag() const override { return true; }
    void onEnable() override;
    void references(RefVisitor& v) override;
    InvokeResult invoke(std::string_view operation, std::string_view argument) override;

   private:
    void set(float v, bool notify);
    float clampValue(float v) const;
    RectTransform* track() const;
    void setFromPointer(Vec2 screen);
    void placeVisuals();

    float min_ = 0, max_ = 1, value_ = 0;
    bool wholeNumbers_ = false;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    Vec2 grabOffset_;  // pointer to handle centre, while dragging the handle
};

}  // namespace platform
