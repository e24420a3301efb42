#pragma once
// The UI toolkit in one include: canvases and rectangles, graphics (UiImage, Label), controls
// (Button, Toggle, Slider, InputField), groups and rows, and the overlay that draws them. Pointer
// routing lives in Input.hpp, animation in Animator.hpp.
#include "platform/core/Event.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/HorizontalLayout.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/RectClip.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Selectable.hpp"
#include "platform/ui/ShapeAnchors.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/UiGraphic.hpp"
#include "platform/ui/UiGroup.hpp"
#include "platform/ui/UiImage.hpp"
#include "platform/ui/UiLayout.hpp"
#include "platform/ui/UiRaycast.hpp"
#include "platform/ui/UiRenderer.hpp"
#include "platform/ui/WrapLayout.hpp"
