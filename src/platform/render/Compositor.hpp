#pragma once
// Compositor: draws a sorted DrawList into a cairo image surface through a world-to-pixel transform.
// The Renderer uses one for the window frame and a Camera one for its own target image.
//
//   platform::Compositor compositor(platform::DerivedImages::of(engine));
//   compositor.compose(surface, width, height, camera.worldToScreenMatrix(), list, background);
//
//   compositor.prepare(width, height, matrix, list);   // or in two halves, drawing only what changed:
//   compositor.findDamage(damage);                     // what differs from the last preparation
//   compositor.draw(surface, background, &damage);     // over the pixels the surface still holds
//
// Each sprite goes through recolouring (its material's gradient map), its tint, and, when it is
// shown unrotated, resampling to the size it covers on screen with a good filter; the results stay
// in the engine's DerivedImages (a compositor made without one keeps its own), so a still scene
// recomposes with plain pixel copies. A sprite whose on-screen size changed since the last composition (it is
// being scaled) is drawn directly with a bilinear filter instead, so an animation does not fill the cache
// with sizes seen once; compose() draws a still, every sprite as at rest. Masks are drawn once per
// composition for each distinct set of masks that applies (an A8 surface each, kept from one composition to
// the next while the target size stays) and applied with cairo_mask. prepare() settles every one of those
// choices, so two preparations that record the same image, place and choices for a sprite draw it the same;
// findDamage() compares them. The list given to prepare() must outlive the draw() that follows it.
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/render/Damage.hpp"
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

    // Clears `target` (ARGB32, width x height) to `background`, then draws the items back to front,
    // each as at rest: a picture composed on its own does not depend on the one composed before it.
    void compose(cairo_surface_t* target, int width, int height, const Affine& worldToPixel,
                 const DrawList& list, Color background);

    void prepare(int width, int height, const Affine& worldToPixel, const DrawList& list);
    // Adds the pixels whose drawing differs between the last two preparations; whole when the size,
    // the view or the background changed.
    void findDamage(Damage& damage, Color background);
    // Draws the last preparation; without a damage (or a whole one) clears to `background` first,
    // otherwise draws only inside the damage, over what the target holds there.
    void draw(cairo_surface_t* target, Color background, const Damage* damage);

   private:
    // How a sprite or a mask is drawn, settled by prepare().
    struct Placed {
        const void* key = nullptr;
        PixelBox box;  // empty when it draws nothing
        Affine m;
        std::shared_ptr<const Image> image;  // as drawn: recoloured, tinted, resampled
        bool resampled = false;
        int x = 0, y = 0;  // the resampled image's corner
        friend bool operator==(const Placed&, const Placed&) = default;
    };
    struct Shown : Placed {
        const DrawItem* item = nullptr;
        float alpha = 1;
        bool masked = false;  // applied through the mask of the masks that act on it
        bool outside = false;
        bool covers = false;  // an opaque picture over the whole frame
    };
    struct MaskShown : Placed {
        std::uint64_t stamp = 0;  // its layer and order range
    };
    struct MaskSet {
        std::vector<std::uint32_t> masks;  // indexes into the prepared masks
        bool outside = false;
        cairo_surface_t* surface = nullptr;
    };

    Placed place(const void* key, const std::shared_ptr<const Image>& image, const Affine& m);
    Shown prepareItem(const DrawItem& item);
    void wantScaled(const Placed& placed);
    void takeScaled(Placed& placed);
    void drawItem(cairo_t* cr, const Shown& shown, const Damage* damage);
    void drawPlaced(cairo_t* cr, const Placed& placed, cairo_surface_t* mask, double alpha);
    // An opaque, unmasked, untinted-alpha picture over the whole frame: nothing under it shows.
    bool coversFrame(const DrawItem& item) const;
    bool wantsResample(const Image& image, int width, int height, bool mirrorX, bool mirrorY);
    cairo_surface_t* maskFor(const Shown& shown, const Damage* damage);
    cairo_surface_t* takeMaskSurface();
    void resetMasks(int width, int height);

    int width_ = 0, height_ = 0;
    Affine worldToPixel_;
    std::vector<Shown> shown_, shownBefore_;
    std::vector<MaskShown> masks_, masksBefore_;
    int widthBefore_ = 0, heightBefore_ = 0;
    Affine worldToPixelBefore_;
    Color backgroundDrawn_{-1, -1, -1, -1};
    const DrawList* list_ = nullptr;
    SequenceDiff diff_;
    std::vector<cairo_surface_t*> maskPool_;
    std::size_t masksInUse_ = 0;
    std::vector<MaskSet> maskSets_;
    std::vector<std::uint32_t> scratch_;
    // Last on-screen size each image was asked for: a change means it is being animated.
    std::unordered_map<const Image*, std::uint64_t> lastSize_;
    bool still_ = false;  // preparing for compose(): every sprite is drawn as at rest
    std::unique_ptr<DerivedImages> ownCache_;
    DerivedImages* cache_ = nullptr;
};

}  // namespace platform
