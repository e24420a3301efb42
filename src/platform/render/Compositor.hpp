#pragma once
// Compositor: draws a sorted DrawList into a cairo image surface through a world-to-pixel transform.
// The Renderer uses one for the window frame and a Camera one for its own target image.
//
//   platform::Compositor compositor(platform::DerivedImages::of(engine));
//   compositor.compose(surface, width, height, camera.worldToScreenMatrix(), list, background);
//
// Each sprite goes through recolouring (its material's gradient map), its tint, and, when it is
// shown unrotated, resampling to the size it covers on screen with a good filter; the results stay
// in the engine's DerivedImages (a compositor made without one keeps its own), so a still scene
// recomposes with plain pixel copies. A sprite whose on-screen size changed since the last composition (it is
// being scaled) is drawn directly with a bilinear filter instead, so an animation does not fill the cache
// with sizes seen once. Masks are drawn once per composition for each distinct set of masks that applies (an
// A8 surface each, kept from one composition to the next while the target size stays) and applied with
// cairo_mask.
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/render/DrawList.hpp"
#include "platform/render/Image.hpp"

namespace platform {

class DerivedImages;

class Compositor {
   public:
    Compositor();
    explicit Compositor(DerivedImages& cache);
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;
    ~Compositor();

    // Clears `target` (ARGB32, width x height) to `background`, then draws the items back to front.
    void compose(cairo_surface_t* target, int width, int height, const Affine& worldToPixel,
                 const DrawList& list, Color background);

   private:
    struct MaskSet {
        std::vector<std::uint32_t> masks;  // indexes into the list's masks
        bool outside = false;
        cairo_surface_t* surface = nullptr;
    };

    void drawItem(cairo_t* cr, const DrawItem& item, const DrawList& list);
    void drawImage(cairo_t* cr, const std::shared_ptr<const Image>& image, const Affine& pixelToTarget,
                   cairo_surface_t* mask, double alpha);
    // An opaque, unmasked, untinted-alpha picture over the whole frame: nothing under it shows.
    bool coversFrame(const DrawItem& item) const;
    bool wantsResample(const Image& image, int width, int height, bool mirrorX, bool mirrorY);
    cairo_surface_t* maskFor(const DrawItem& item, const DrawList& list, bool outside, bool& empty);
    cairo_surface_t* takeMaskSurface();
    void resetMasks(int width, int height);

    int width_ = 0, height_ = 0;
    Affine worldToPixel_;
    std::vector<cairo_surface_t*> maskPool_;
    std::size_t masksInUse_ = 0;
    std::vector<MaskSet> maskSets_;
    std::vector<std::uint32_t> scratch_;
    // Last on-screen size each image was asked for: a change means it is being animated.
    std::unordered_map<const Image*, std::uint64_t> lastSize_;
    std::unique_ptr<DerivedImages> ownCache_;
    DerivedImages* cache_ = nullptr;
};

}  // namespace platform
