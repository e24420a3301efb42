#include "platform/render/Compositor.hpp"

#include <algorithm>
#include <cmath>

#include "platform/render/CairoImage.hpp"
#include "platform/render/DerivedImages.hpp"
#include "platform/render/SpriteMask.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace platform {

namespace {

std::uint8_t toByte(float c) { return std::uint8_t(std::lround(std::clamp(c, 0.f, 1.f) * 255.f)); }

struct Box {
    float x0, y0, x1, y1;
};

Box pixelBox(const Affine& m, float w, float h) {
    const Vec2 c[] = {m.apply({0, 0}), m.apply({w, 0}), m.apply({0, h}), m.apply({w, h})};
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Vec2& p : c)
        b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    return b;
}

void clear(cairo_t* cr, Color c) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace

Compositor::Compositor() : ownCache_(std::make_unique<DerivedImages>()), cache_(ownCache_.get()) {}

Compositor::Compositor(DerivedImages& cache) : cache_(&cache) {}

Compositor::~Compositor() {
    for (cairo_surface_t* s : maskPool_) cairo_surface_destroy(s);
}

void Compositor::compose(cairo_surface_t* target, int width, int height, const Affine& worldToPixel,
                         const DrawList& list, Color background) {
    resetMasks(width, height);
    worldToPixel_ = worldToPixel;
    cairo_t* cr = cairo_create(target);
    // Whatever lies under an opaque picture that covers the whole frame would be painted only to be
    // painted over: a backdrop's wings behind the stage cost two full-frame blends otherwise, and the
    // clear another. That picture replaces the frame instead of blending into it.
    std::size_t first = list.items.size();
    while (first > 0 && !coversFrame(list.items[first - 1])) --first;
    if (first == 0) {
        clear(cr, background);
        for (const DrawItem& item : list.items) drawItem(cr, item, list);
    } else {
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        drawItem(cr, list.items[first - 1], list);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        for (std::size_t i = first; i < list.items.size(); ++i) drawItem(cr, list.items[i], list);
    }
    cairo_destroy(cr);
    cairo_surface_flush(target);
    if (lastSize_.size() > 8192) lastSize_.clear();  // stale keys only cost a resample decision
}

void Compositor::drawItem(cairo_t* cr, const DrawItem& item, const DrawList& list) {
    const SpriteRenderer& r = *item.renderer;
    const Sprite& sprite = r.sprite();
    const Affine m = worldToPixel_ * r.pixelToWorld();
    const Box box = pixelBox(m, float(sprite.image->width()), float(sprite.image->height()));
    if (box.x1 <= 0 || box.y1 <= 0 || box.x0 >= float(width_) || box.y0 >= float(height_)) return;

    cairo_surface_t* mask = nullptr;
    const MaskInteraction interaction = r.maskInteraction();
    if (interaction != MaskInteraction::None) {
        bool empty = false;
        mask = maskFor(item, list, interaction == MaskInteraction::VisibleOutsideMask, empty);
        if (empty && interaction == MaskInteraction::VisibleInsideMask) return;  // no mask, nothing inside
    }
    std::shared_ptr<const Image> image = sprite.image;
    if (r.material())
        if (auto strip = r.material()->activeGradientMap())
            image = cache_->recoloured(sprite.mapSource(), strip);
    const Color c = r.color();
    // Alpha is applied while painting when it can be, so a fade does not build a tinted copy a frame.
    const bool bakeAlpha = mask != nullptr;
    image = cache_->tinted(
        image, {toByte(c.r), toByte(c.g), toByte(c.b), bakeAlpha ? toByte(c.a) : std::uint8_t(255)});
    drawImage(cr, image, m, mask, bakeAlpha ? 1.0 : std::clamp(c.a, 0.f, 1.f));
}

bool Compositor::coversFrame(const DrawItem& item) const {
    const SpriteRenderer& r = *item.renderer;
    const Sprite& sprite = r.sprite();
    if (!sprite.image || !sprite.image->opaque() || r.maskInteraction() != MaskInteraction::None)
        return false;
    if (r.color().a < 1) return false;
    if (r.material() && r.material()->activeGradientMap()) return false;  // a map may bring alpha
    const Affine m = worldToPixel_ * r.pixelToWorld();
    if (m.b != 0 || m.c != 0) return false;  // turned: its corners leave gaps
    const Box box = pixelBox(m, float(sprite.image->width()), float(sprite.image->height()));
    constexpr float kSlack = 1e-3f;
    return box.x0 <= kSlack && box.y0 <= kSlack && box.x1 >= float(width_) - kSlack &&
           box.y1 >= float(height_) - kSlack;
}

bool Compositor::wantsResample(const Image& image, int width, int height, bool mirrorX, bool mirrorY) {
    // Far larger than the target (a close zoom) is cheaper drawn directly than copied whole.
    if (double(width) * height > 4.0 * width_ * height_ + 65536.0) return false;
    const std::uint64_t size = std::uint64_t(std::uint32_t(width)) << 32 |
                               std::uint64_t(std::uint32_t(height)) << 2 | std::uint64_t(mirrorX) << 1 |
                               std::uint64_t(mirrorY);
    auto [it, first] = lastSize_.try_emplace(&image, size);
    const bool steady = first || it->second == size;
    it->second = size;
    return steady;
}

void Compositor::drawImage(cairo_t* cr, const std::shared_ptr<const Image>& image, const Affine& m,
                           cairo_surface_t* mask, double alpha) {
    if (alpha <= 0) return;
    const float w = float(image->width()), h = float(image->height());
    const float tolerance = 1e-4f * (std::fabs(m.a) + std::fabs(m.d));
    std::shared_ptr<const Image> shown = image;
    cairo_surface_t* surface = nullptr;
    if (std::fabs(m.b) <= tolerance && std::fabs(m.c) <= tolerance) {
        const int sw = int(std::lround(std::fabs(m.a) * w)), sh = int(std::lround(std::fabs(m.d) * h));
        if (sw < 1 || sh < 1) return;
        const bool mirrorX = m.a < 0, mirrorY = m.d < 0;
        if (wantsResample(*image, sw, sh, mirrorX, mirrorY)) {
            shown = cache_->scaled(image, sw, sh, mirrorX, mirrorY);
            surface = sourceSurface(*shown);
            const double left = mirrorX ? m.tx + m.a * w : m.tx, top = mirrorY ? m.ty + m.d * h : m.ty;
            cairo_set_source_surface(cr, surface, std::lround(left), std::lround(top));
        }
    }
    if (!surface) {
        surface = sourceSurface(*image);
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
        const Affine inv = m.inverse();  // pattern matrices map target pixels to image pixels
        cairo_matrix_t matrix{inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty};
        cairo_pattern_set_matrix(pattern, &matrix);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
        cairo_set_source(cr, pattern);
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
    if (width != width_ || height != height_) {
        for (cairo_surface_t* s : maskPool_) cairo_surface_destroy(s);
        maskPool_.clear();
        width_ = width, height_ = height;
    }
    masksInUse_ = 0;
    maskSets_.clear();
}

cairo_surface_t* Compositor::takeMaskSurface() {
    if (masksInUse_ == maskPool_.size())
        maskPool_.push_back(cairo_image_surface_create(CAIRO_FORMAT_A8, width_, height_));
    return maskPool_[masksInUse_++];
}

cairo_surface_t* Compositor::maskFor(const DrawItem& item, const DrawList& list, bool outside, bool& empty) {
    scratch_.clear();
    for (std::uint32_t i = 0; i < list.masks.size(); ++i)
        if (list.masks[i]->actsOn(item.layer, item.order)) scratch_.push_back(i);
    empty = scratch_.empty();
    if (empty) return nullptr;
    for (const MaskSet& set : maskSets_)
        if (set.outside == outside && set.masks == scratch_) return set.surface;

    cairo_surface_t* surface = takeMaskSurface();
    cairo_t* cr = cairo_create(surface);
    clear(cr, {0, 0, 0, outside ? 1.f : 0.f});
    // Inside: the union of the masks' alpha. Outside: full coverage with the masks cut away.
    if (outside) cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    for (std::uint32_t i : scratch_) {
        const SpriteMask& mask = *list.masks[i];
        drawImage(cr, mask.sprite().image, worldToPixel_ * mask.pixelToWorld(), nullptr, 1.0);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    maskSets_.push_back({scratch_, outside, surface});
    return surface;
}

}  // namespace platform
