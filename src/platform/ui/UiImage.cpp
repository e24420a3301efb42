/*
 * Paints a sprite or a plain colour into a rectangle through cairo. showSprite() works out which
 * image to show and at what pixel size; wantSpriteInRect() passes that resample to the cache ahead
 * of drawing, and drawSpriteInRect() fetches it and paints. Both rely on that one function, so
 * they agree only if given the same arguments and the same cairo matrix. UiImage supplies the
 * sprite, material, fitted rectangle and colour, and fills the rectangle itself when it has no
 * sprite image.
 */
#include "platform/ui/UiImage.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.hpp"
#include "platform/render/CairoImage.hpp"
#include "platform/render/DerivedImages.hpp"

namespace platform {

namespace {

std::uint8_t toByte(float c) { return std::uint8_t(std::lround(std::clamp(c, 0.f, 1.f) * 255.f)); }

}  // namespace

namespace {

// How drawSpriteInRect() shows a sprite: the image before resampling and the frame-pixel size it is
// resampled to; wantSpriteInRect() names the same resample ahead.
struct SpriteShown {
    std::shared_ptr<const Image> image;
    Rect shown;
    int width = 0, height = 0;
    bool alongAxes = false, mirrorX = false, mirrorY = false;
    float alpha = 1;
    // Reads image, so call it only after showSprite() returned true; the pointer is null until
    // then.
    bool resample() const {
        return width != image->width() || height != image->height() || mirrorX || mirrorY;
    }
};

bool showSprite(cairo_t* cr, DerivedImages& cache, const Sprite& sprite, const Material* material,
                const Rect& dest, Color tint, float alpha, SpriteShown& out) {
    alpha = std::clamp(alpha * tint.a, 0.f, 1.f);
    // Checked before any cache call, so a sprite that would not show causes no recolouring or
    // tinting.
    if (!sprite.image || sprite.image->empty() || dest.w <= 0 || dest.h <= 0 || alpha <= 0) return false;
    std::shared_ptr<const Image> image = sprite.image;
    if (material)
        if (auto strip = material->activeGradientMap()) image = cache.recoloured(sprite.mapSource(), strip);
    // The tint's alpha is already folded into alpha above, so the cached copy gets 255 here;
    // otherwise it would be applied twice. A white tint skips the copy.
    if (tint.r < 1 || tint.g < 1 || tint.b < 1)
        image = cache.tinted(image, {toByte(tint.r), toByte(tint.g), toByte(tint.b), 255});

    // Scaled once to the size it is shown at and kept: the wardrobe's many icons then cost a copy a frame.
    // An element scaled or mirrored along the axes (a pulsing arrow, one turned half round) is shown
    // the same way at its size in frame pixels; only a turn by another angle needs filtering.
    cairo_matrix_t user;
    cairo_get_matrix(cr, &user);
    const bool alongAxes = user.xy == 0 && user.yx == 0;
    Rect shown = dest;
    bool mirrorX = false, mirrorY = false;
    if (alongAxes) {
        // Maps both edges and sorts them, since a negative scale swaps them: with user.xx -2,
        // user.x0 100, dest.x 10 and dest.w 30 the edges are 80 and 20, so shown starts at 20, is
        // 60 wide, and mirrorX is set.
        const double x0 = user.xx * dest.x + user.x0, x1 = user.xx * (dest.x + dest.w) + user.x0;
        const double y0 = user.yy * dest.y + user.y0, y1 = user.yy * (dest.y + dest.h) + user.y0;
        shown = {float(std::min(x0, x1)), float(std::min(y0, y1)), float(std::fabs(x1 - x0)),
                 float(std::fabs(y1 - y0))};
        mirrorX = user.xx < 0, mirrorY = user.yy < 0;
    }
    // A side under half a pixel rounds to 0 and nothing is drawn.
    const int w = static_cast<int>(std::lround(shown.w)), h = static_cast<int>(std::lround(shown.h));
    if (w < 1 || h < 1) return false;
    out = {std::move(image), shown, w, h, alongAxes, mirrorX, mirrorY, alpha};
    return true;
}

}  // namespace

void wantSpriteInRect(cairo_t* cr, DerivedImages& cache, const Sprite& sprite, const Material* material,
                      const Rect& dest, Color tint, float alpha) {
    SpriteShown s;
    if (showSprite(cr, cache, sprite, material, dest, tint, alpha, s) && s.resample())
        cache.want(s.image, s.width, s.height, s.mirrorX, s.mirrorY);
}

void drawSpriteInRect(cairo_t* cr, DerivedImages& cache, const Sprite& sprite, const Material* material,
                      const Rect& dest, Color tint, float alpha) {
    SpriteShown s;
    if (!showSprite(cr, cache, sprite, material, dest, tint, alpha, s)) return;
    std::shared_ptr<const Image> image =
        s.resample() ? cache.scaled(s.image, s.width, s.height, s.mirrorX, s.mirrorY) : s.image;
    const Rect& shown = s.shown;
    const bool alongAxes = s.alongAxes;
    alpha = s.alpha;
    const double x = std::round(shown.x), y = std::round(shown.y);
    cairo_surface_t* surface = sourceSurface(*image);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    // Pattern matrices map user space to image pixels.
    cairo_matrix_t m;
    // Without the shift the image's top-left pixel would sit at the user-space origin instead of
    // at x, y.
    cairo_matrix_init_translate(&m, -x, -y);
    cairo_pattern_set_matrix(pattern, &m);
    // Along the axes the image already has its final pixel size and lands on whole pixels, so no
    // filtering is needed; a turned one is resampled by cairo through the matrix.
    cairo_pattern_set_filter(pattern, alongAxes ? CAIRO_FILTER_FAST : CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_NONE);
    cairo_save(cr);
    // shown is in frame pixels in this case, so the matrix that produced it must not apply again.
    if (alongAxes) cairo_identity_matrix(cr);
    cairo_rectangle(cr, x, y, image->width(), image->height());
    cairo_clip(cr);
    cairo_set_source(cr, pattern);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(surface);
}

void UiImage::setSprite(Sprite sprite) {
    if (sprite.image == sprite_.image && sprite.name == sprite_.name) return;
    sprite_ = std::move(sprite);
    markVisualChange();
}

void UiImage::setMaterial(std::shared_ptr<Material> material) {
    if (material == material_) return;
    material_ = std::move(material);
    if (material_ && engine()) material_->shownBy(engine()->revisionToken());
    markVisualChange();
}

void UiImage::setPreserveAspect(bool preserve) {
    if (preserve == preserveAspect_) return;
    preserveAspect_ = preserve;
    markVisualChange();
}

Rect UiImage::imageRect(const Rect& rect) const {
    if (!preserveAspect_ || !sprite_.image || sprite_.image->empty() || rect.w <= 0 || rect.h <= 0)
        return rect;
    // An image of 200 by 100 (aspect 2) in a rectangle of 300 by 100 (aspect 3) becomes 200 wide,
    // moved 50 to the right; in a rectangle of smaller aspect it takes the full width and is
    // centred vertically.
    const float imageAspect = float(sprite_.image->width()) / float(sprite_.image->height());
    if (rect.w / rect.h > imageAspect) {
        const float w = rect.h * imageAspect;
        return {rect.x + (rect.w - w) / 2, rect.y, w, rect.h};
    }
    const float h = rect.w / imageAspect;
    return {rect.x, rect.y + (rect.h - h) / 2, rect.w, h};
}

std::shared_ptr<const void> UiImage::sharedLook() const {
    return material_ ? material_->activeGradientMap() : nullptr;
}

void UiImage::wantImages(cairo_t* cr, const UiDrawContext& context) {
    if (!sprite_.image || sprite_.image->empty() || !engine()) return;
    wantSpriteInRect(cr, DerivedImages::of(*engine()), sprite_, material_.get(), imageRect(context.rect),
                     shownColor(), context.alpha);
}

void UiImage::draw(cairo_t* cr, const UiDrawContext& context) {
    const Color c = shownColor();
    if (sprite_.image && !sprite_.image->empty()) {
        // With a sprite but no engine there is no cache to draw from, so nothing is painted, not
        // even the colour.
        if (!engine()) return;
        drawSpriteInRect(cr, DerivedImages::of(*engine()), sprite_, material_.get(), imageRect(context.rect),
                         c, context.alpha);
        return;
    }
    const Rect& r = context.rect;
    if (r.w <= 0 || r.h <= 0) return;
    cairo_rectangle(cr, r.x, r.y, r.w, r.h);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, std::clamp(c.a * context.alpha, 0.f, 1.f));
    cairo_fill(cr);
}

}  // namespace platform
