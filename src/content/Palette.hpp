#pragma once
// The colours of the girl's recolourable pieces. Skin, hair and eyes are drawn in six greys
// (outline 0x3c, deep shadow 0x7a, shadow 0xa0, base 0xc8, light 0xe0, highlight 0xf6); each palette
// entry is a gradient map that gives those greys their colours.
#include <memory>

#include "platform/core/Math.hpp"
#include "platform/render/Image.hpp"

namespace content {

std::shared_ptr<const platform::Image> defaultSkinMap();
std::shared_ptr<const platform::Image> defaultHairMap();
std::shared_ptr<const platform::Image> defaultEyeMap();
// A garment's map from one base colour: shadows darken it, lights pale it towards white.
std::shared_ptr<const platform::Image> garmentMap(platform::Color base);

}  // namespace content
