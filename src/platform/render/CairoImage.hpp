#pragma once
// An Image as a cairo source surface over its own pixels. An image known to be opaque is handed over
// as RGB24, which cairo copies instead of blending: a full-screen backdrop then costs a copy a frame.
#include <cairo.h>

#include "platform/render/Image.hpp"

namespace platform {

inline cairo_surface_t* sourceSurface(const Image& image) {
    // cairo only reads a source surface; the const_cast is for its C signature.
    return cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.data())),
        image.opaque() ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, image.width(), image.height(),
        image.stride());
}

}  // namespace platform
