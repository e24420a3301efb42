#pragma once
// The colours of the girl's recolourable pieces. Skin, hair and eyes are drawn in six greys
// (outline 0x3c, deep shadow 0x7a, shadow 0xa0, base 0xc8, light 0xe0, highlight 0xf6); each palette
// entry is a gradient map that gives those greys their colours.
#include <memory>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/render/Image.hpp"

namespace content {

using ColourMap = std::shared_ptr<const platform::Image>;

ColourMap defaultSkinMap();
ColourMap defaultHairMap();
ColourMap defaultEyeMap();
// A garment's map from one base colour: shadows darken it, lights pale it towards white.
ColourMap garmentMap(platform::Color base);

// The palette's choices in button order. Saved looks keep these numbers, so new colours go at the end.
// Hair colours are numbered from 1 (the fifth, the default map, is the starting colour); eyes and
// skin from 0.
std::vector<ColourMap> hairColours();
std::vector<ColourMap> eyeColours();
std::vector<ColourMap> skinColours();

}  // namespace content
