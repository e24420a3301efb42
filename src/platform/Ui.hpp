#pragma once
// The UI toolkit in one include: canvases and rectangles, graphics (UiImage, Label), controls
// (Button, Toggle, Slider, InputField), groups and rows, and the overlay that draws them. Pointer
// routing lives in Input.hpp, animation in Animator.hpp.
#include "platform/Button.hpp"
#include "platform/Canvas.hpp"
#include "platform/Event.hpp"
#include "platform/HorizontalLayout.hpp"
#include "platform/InputField.hpp"
#include "platform/Label.hpp"
#include "platform/RectTransform.hpp"
#include "platform/Selectable.hpp"
#include "platform/Slider.hpp"
#include "platform/Toggle.hpp"
#include "platform/UiGraphic.hpp"
#include "platform/UiGroup.hpp"
#include "platform/UiImage.hpp"
#include "platform/UiLayout.hpp"
#include "platform/UiRaycast.hpp"
#include "platform/UiRenderer.hpp"
