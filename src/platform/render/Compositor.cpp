/*
 * Paints a list of sprites, with their masks, into a cairo surface. prepare() turns each sprite
 * and mask into an image with a place in pixels and keeps the previous result; findDamage()
 * compares the two; draw() paints the new one, whole or inside the damage. compose() does it in
 * one go without damage. The calls must come in that order, because findDamage() needs the
 * background of the last draw(), which the next draw() overwrites. The draw list is kept by
 * pointer, so it must live until draw() is done.
 */
#include "platform/render/Compositor.hpp"

#include <algorithm>
#include <cmath>

#include "platform/render/CairoImage.hpp"
#include "platform/render/DerivedImages.hpp"
#include "platform/render/SpriteMask.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace platform {

namespace {

// Clamping comes first because the cast would wrap: 1.2 gives 306, which a byte holds as 50.
std::uint8_t toByte(float c) { return std::uint8_t(std::lround(std::clamp(c, 0.f, 1.f) * 255.f)); }

// All four corners are needed, since a turned or mirrored image may have any of them outermost:
// scale -1 with tx 100 and width 40 spans 60 to 100.
PixelBox pixelBox(const Affine& m, float w, float h) {
    const Vec2 c[] = {m.apply({0, 0}), m.apply({w, 0}), m.apply({0, h}), m.apply({w, h})};
    PixelBox b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Vec2& p : c)
        b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    return b;
}

// SOURCE replaces what is there, alpha included, where the default operator would blend. Save and
// restore keep the caller's operator and source.
void clear(cairo_t* cr, Color c) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace

Compositor::Compositor() : ownCache_(std::make_unique<DerivedImages>()), cache_(ownCache_.get()) {}

// The cache is borrowed, so it must outlive this object.
Compositor::Compositor(DerivedImages& cache) : cache_(&cache) {}

Compositor::~Compositor() {
    for (cairo_surface_t* s : maskPool_) cairo_surface_destroy(s);
}

void Compositor::compose(cairo_surface_t* target, int width, int height, const Affine& worldToPixel,
                         const DrawList& list, Color background) {
    // A picture drawn whole on its own (a portrait, a photo) is a still: what the last one showed
    // is no animation, and the same scene must give the same pixels whatever was drawn before it.
    still_ = true;
    // wantsResample() reads still_ during this call, so the flag is put back before drawing
    // starts.
    prepare(width, height, worldToPixel, list);
    still_ = false;
    draw(target, background, nullptr);
}

void Compositor::prepare(int width, int height, const Affine& worldToPixel, const DrawList& list) {
    // Saved before resetMasks() stores the new size. Changes are measured from one prepare() to
    // the next, so a prepared frame that is not drawn would drop out of the following damage.
    widthBefore_ = width_, heightBefore_ = height_, worldToPixelBefore_ = worldToPixel_;
    shownBefore_.swap(shown_), masksBefore_.swap(masks_);
    shown_.clear(), masks_.clear();
    resetMasks(width, height);
    worldToPixel_ = worldToPixel;
    list_ = &list;
    // Each mask gets an entry, even one with nothing to show, because maskFor() uses the same
    // index into masks_ and into the list.
    for (const SpriteMask* mask : list.masks) {
        MaskShown m;
        static_cast<Placed&>(m) = place(mask, mask->sprite().image, worldToPixel_ * mask->pixelToWorld());
        m.stamp = mask->visualStamp();
        masks_.push_back(std::move(m));
    }
    for (const DrawItem& item : list.items) shown_.push_back(prepareItem(item));
    // The resamples are made together, so a frame that misses many makes them on a few threads.
    for (const Placed& p : masks_) wantScaled(p);
    for (const Placed& p : shown_) wantScaled(p);
    cache_->makeWanted();
    // Taking replaces the source image by its resample, so it has to wait until the wanted ones
    // have been made.
    for (Placed& p : masks_) takeScaled(p);
    for (Placed& p : shown_) takeScaled(p);
    if (lastSize_.size() > 8192) lastSize_.clear();  // stale keys only cost a resample decision
}

// Early returns give an entry without an image, which drawItem() skips; key and item are set first
// so that the entry can still be identified.
Compositor::Shown Compositor::prepareItem(const DrawItem& item) {
    const SpriteRenderer& r = *item.renderer;
    const Sprite& sprite = r.sprite();
    Shown shown;
    shown.key = &r;
    shown.item = &item;
    const Affine m = worldToPixel_ * r.pixelToWorld();
    const PixelBox box = pixelBox(m, float(sprite.image->width()), float(sprite.image->height()));
    // A box that merely touches the frame's edge covers no pixel of it and counts as outside.
    if (box.x1 <= 0 || box.y1 <= 0 || box.x0 >= float(width_) || box.y0 >= float(height_)) return shown;

    const MaskInteraction interaction = r.maskInteraction();
    if (interaction != MaskInteraction::None) {
        shown.masked = std::any_of(list_->masks.begin(), list_->masks.end(), [&](const SpriteMask* mask) {
            return mask->actsOn(item.layer, item.order);
        });
        // A sprite shown outside masks that has none acting on it goes on unmasked, since nothing
        // cuts it.
        shown.outside = interaction == MaskInteraction::VisibleOutsideMask;
        if (!shown.masked && !shown.outside) return shown;  // no mask, nothing inside
    }
    std::shared_ptr<const Image> image = sprite.image;
    if (r.material())
        if (auto strip = r.material()->activeGradientMap())
            image = cache_->recoloured(sprite.mapSource(), strip);
    const Color c = r.color();
    // Alpha is applied while painting when it can be, so a fade does not build a tinted copy a frame.
    const bool bakeAlpha = shown.masked;
    // Masked painting in drawPlaced() takes no alpha, so it must be in the pixels then. At alpha
    // 0.5 a masked sprite is tinted with 128 and painted at 1; an unmasked one is tinted with 255
    // and painted at 0.5.
    image = cache_->tinted(
        image, {toByte(c.r), toByte(c.g), toByte(c.b), bakeAlpha ? toByte(c.a) : std::uint8_t(255)});
    shown.alpha = bakeAlpha ? 1.f : std::clamp(c.a, 0.f, 1.f);
    if (shown.alpha <= 0) return shown;
    static_cast<Placed&>(shown) = place(&r, image, m);
    shown.covers = coversFrame(item);
    return shown;
}

// Chooses between two ways of drawing: a copy resampled to whole pixels at a whole position, or
// the original image through its matrix. A result without an image means there is nothing to draw.
Compositor::Placed Compositor::place(const void* key, const std::shared_ptr<const Image>& image,
                                     const Affine& m) {
    Placed placed;
    placed.key = key;
    placed.m = m;
    if (!image || image->empty()) return placed;
    const float w = float(image->width()), h = float(image->height());
    // Relative to the scale: at scale 1 the limit is 0.0002, a drift of 0.2 pixels across an image
    // 1000 wide, so rounding noise does not count as a turn.
    const float tolerance = 1e-4f * (std::fabs(m.a) + std::fabs(m.d));
    if (std::fabs(m.b) <= tolerance && std::fabs(m.c) <= tolerance) {
        const int sw = int(std::lround(std::fabs(m.a) * w)), sh = int(std::lround(std::fabs(m.d) * h));
        if (sw < 1 || sh < 1) return placed;
        const bool mirrorX = m.a < 0, mirrorY = m.d < 0;
        if (wantsResample(*image, sw, sh, mirrorX, mirrorY)) {
            // Until takeScaled(), the image to be resampled.
            placed.image = image;
            placed.resampled = true;
            // When mirrored, tx is the right edge: with tx 100, scale -0.5 and width 80 the left
            // edge is 60.
            placed.x = int(std::lround(mirrorX ? m.tx + m.a * w : m.tx));
            placed.y = int(std::lround(mirrorY ? m.ty + m.d * h : m.ty));
            placed.box = {float(placed.x), float(placed.y), float(placed.x + sw), float(placed.y + sh)};
            return placed;
        }
    }
    placed.image = image;
    placed.box = pixelBox(m, w, h);
    return placed;
}

// The box of a resampled image has whole-number edges, so their difference is the exact size.
// takeScaled() must ask with the same arguments to get what was ordered here.
void Compositor::wantScaled(const Placed& placed) {
    if (!placed.resampled) return;
    cache_->want(placed.image, int(placed.box.x1 - placed.box.x0), int(placed.box.y1 - placed.box.y0),
                 placed.m.a < 0, placed.m.d < 0);
}

// Call once per prepared entry; a second call would resample the resample.
void Compositor::takeScaled(Placed& placed) {
    if (!placed.resampled) return;
    placed.image = cache_->scaled(placed.image, int(placed.box.x1 - placed.box.x0),
                                  int(placed.box.y1 - placed.box.y0), placed.m.a < 0, placed.m.d < 0);
}

void Compositor::findDamage(Damage& damage, Color background) {
    // A change of size, view or background can alter any pixel, so comparing entries would gain
    // nothing.
    if (width_ != widthBefore_ || height_ != heightBefore_ || !(worldToPixel_ == worldToPixelBefore_) ||
        !(background == backgroundDrawn_))
        return damage.setWhole();
    // Masks are compared on their own because a sprite that has not changed still looks different
    // when a mask over it moves.
    diff_.compare(
        std::span<const MaskShown>(masksBefore_), std::span<const MaskShown>(masks_),
        [](const MaskShown& a, const MaskShown& b) {
            return static_cast<const Placed&>(a) == static_cast<const Placed&>(b) && a.stamp == b.stamp;
        },
        damage);
    diff_.compare(
        std::span<const Shown>(shownBefore_), std::span<const Shown>(shown_),
        [](const Shown& a, const Shown& b) {
            // Unmasked sprites have their alpha applied while painting, so a fade does not show in
            // the image and is compared separately.
            return static_cast<const Placed&>(a) == static_cast<const Placed&>(b) && a.alpha == b.alpha &&
                   a.masked == b.masked && a.outside == b.outside;
        },
        damage);
}

void Compositor::draw(cairo_surface_t* target, Color background, const Damage* damage) {
    if (damage && damage->whole()) damage = nullptr;
    backgroundDrawn_ = background;
    // Masks are shared within one draw only: their surfaces hold valid pixels just inside that
    // draw's damage.
    masksInUse_ = 0;
    maskSets_.clear();
    cairo_t* cr = cairo_create(target);
    if (damage) damage->clip(cr);
    // Whatever lies under an opaque picture that covers the whole frame would be painted only to be
    // painted over: a backdrop's wings behind the stage cost two full-frame blends otherwise, and the
    // clear another. That picture replaces the frame instead of blending into it.
    std::size_t first = shown_.size();
    while (first > 0 && !shown_[first - 1].covers) --first;
    // `first` is one past the topmost covering picture. If the third of five covers the frame,
    // first is 3: the third replaces the frame and the last two blend over it.
    if (first == 0) {
        clear(cr, background);
        for (const Shown& shown : shown_) drawItem(cr, shown, damage);
    } else {
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        drawItem(cr, shown_[first - 1], damage);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        for (std::size_t i = first; i < shown_.size(); ++i) drawItem(cr, shown_[i], damage);
    }
    cairo_destroy(cr);
    cairo_surface_flush(target);
}

void Compositor::drawItem(cairo_t* cr, const Shown& shown, const Damage* damage) {
    if (!shown.image || shown.box.empty()) return;
    // Tested before maskFor(), so no mask is built for a sprite that will not be painted.
    if (damage && !damage->touches(shown.box)) return;
    cairo_surface_t* mask = shown.masked ? maskFor(shown, damage) : nullptr;
    drawPlaced(cr, shown, mask, shown.alpha);
}

// True only if nothing beneath could show through, since draw() then skips the clear and
// everything below. A tint does not matter here, but alpha does.
bool Compositor::coversFrame(const DrawItem& item) const {
    const SpriteRenderer& r = *item.renderer;
    const Sprite& sprite = r.sprite();
    if (!sprite.image || !sprite.image->opaque() || r.maskInteraction() != MaskInteraction::None)
        return false;
    if (r.color().a < 1) return false;
    if (r.material() && r.material()->activeGradientMap()) return false;  // a map may bring alpha
    const Affine m = worldToPixel_ * r.pixelToWorld();
    if (m.b != 0 || m.c != 0) return false;  // turned: its corners leave gaps
    const PixelBox box = pixelBox(m, float(sprite.image->width()), float(sprite.image->height()));
    // Allows for rounding in the matrices: in a frame 540 wide, a right edge at 539.9995 still
    // counts as covering.
    constexpr float kSlack = 1e-3f;
    return box.x0 <= kSlack && box.y0 <= kSlack && box.x1 >= float(width_) - kSlack &&
           box.y1 >= float(height_) - kSlack;
}

bool Compositor::wantsResample(const Image& image, int width, int height, bool mirrorX, bool mirrorY) {
    // Far larger than the target (a close zoom) is cheaper drawn directly than copied whole.
    if (double(width) * height > 4.0 * width_ * height_ + 65536.0) return false;
    if (still_) return true;
    // Packs width, height and the two mirror bits into one number, so a flip counts as a change of
    // size too.
    const std::uint64_t size = std::uint64_t(std::uint32_t(width)) << 32 |
                               std::uint64_t(std::uint32_t(height)) << 2 | std::uint64_t(mirrorX) << 1 |
                               std::uint64_t(mirrorY);
    // An image whose size keeps changing is drawn directly, as each copy would serve a single
    // frame. Widths 100, 101, 102, 102 in successive frames give yes, no, no, yes.
    auto [it, first] = lastSize_.try_emplace(&image, size);
    const bool steady = first || it->second == size;
    it->second = size;
    return steady;
}

// Paints with the operator set on the context, which draw() and maskFor() rely on to replace,
// blend or cut away.
void Compositor::drawPlaced(cairo_t* cr, const Placed& placed, cairo_surface_t* mask, double alpha) {
    if (alpha <= 0 || !placed.image || placed.box.empty()) return;
    cairo_surface_t* surface = sourceSurface(*placed.image);
    if (placed.resampled) {
        cairo_set_source_surface(cr, surface, placed.x, placed.y);
    } else {
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
        const Affine inv = placed.m.inverse();  // pattern matrices map target pixels to image pixels
        // The values must follow cairo_matrix_t's field order: xx, yx, xy, yy, x0, y0.
        cairo_matrix_t matrix{inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty};
        cairo_pattern_set_matrix(pattern, &matrix);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
        cairo_set_source(cr, pattern);
        // The context holds its own reference to the pattern, so ours can go at once.
        cairo_pattern_destroy(pattern);
    }
    if (mask)
        cairo_mask_surface(cr, mask, 0, 0);
    else if (alpha < 1)
        cairo_paint_with_alpha(cr, alpha);
    else
        cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);  // lets go of the surface before it is destroyed
    cairo_surface_destroy(surface);
}

void Compositor::resetMasks(int width, int height) {
    // Pooled masks are as large as the frame, so a new size makes them all useless.
    if (width != width_ || height != height_) {
        for (cairo_surface_t* s : maskPool_) cairo_surface_destroy(s);
        maskPool_.clear();
        width_ = width, height_ = height;
    }
    masksInUse_ = 0;
    maskSets_.clear();
}

// The pool grows to the most masks one draw has needed. A reused surface still holds old pixels,
// so the caller must clear it.
cairo_surface_t* Compositor::takeMaskSurface() {
    if (masksInUse_ == maskPool_.size())
        maskPool_.push_back(cairo_image_surface_create(CAIRO_FORMAT_A8, width_, height_));
    return maskPool_[masksInUse_++];
}

cairo_surface_t* Compositor::maskFor(const Shown& shown, const Damage* damage) {
    scratch_.clear();
    // Indices are gathered in ascending order, so equal sets of masks compare equal below and
    // sprites under the same masks share one surface.
    for (std::uint32_t i = 0; i < list_->masks.size(); ++i)
        if (list_->masks[i]->actsOn(shown.item->layer, shown.item->order)) scratch_.push_back(i);
    if (scratch_.empty()) return nullptr;
    for (const MaskSet& set : maskSets_)
        if (set.outside == shown.outside && set.masks == scratch_) return set.surface;

    cairo_surface_t* surface = takeMaskSurface();
    cairo_t* cr = cairo_create(surface);
    // Kept from earlier compositions: only the pixels this one draws are read, so only those are drawn.
    if (damage) damage->clip(cr);
    clear(cr, {0, 0, 0, shown.outside ? 1.f : 0.f});
    // Inside: the union of the masks' alpha. Outside: full coverage with the masks cut away.
    if (shown.outside) cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    // Blending over, two masks of alpha 0.5 join to 0.75; cutting away, a mask of alpha 0.25
    // leaves 0.75 of the coverage.
    for (std::uint32_t i : scratch_) drawPlaced(cr, masks_[i], nullptr, 1.0);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    // Stores a copy of the indices, as scratch_ is refilled for the next sprite.
    maskSets_.push_back({scratch_, shown.outside, surface});
    return surface;
}

}  // namespace platform
