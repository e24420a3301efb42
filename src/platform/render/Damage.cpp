/*
 * Gathers changed boxes in a cairo region, tells whether a drawing meets it and clips to it.
 * reset() has to come first, since add() drops boxes while there is no region. Marking and testing
 * widen a box through the same pixels(), so they agree. markOutOfOrder() serves SequenceDiff by
 * finding the entries that changed places.
 */
#include "platform/render/Damage.hpp"

#include <cmath>

namespace platform {

Damage::~Damage() {
    if (region_) cairo_region_destroy(region_);
}

void Damage::reset(int width, int height) {
    width_ = width, height_ = height;
    whole_ = false;
    if (region_) cairo_region_destroy(region_);
    region_ = cairo_region_create();
}

bool Damage::empty() const { return !whole_ && (!region_ || cairo_region_is_empty(region_)); }

cairo_rectangle_int_t Damage::pixels(const PixelBox& box) const {
    // A filter may soften a pixel past a drawing's edge, and positions round to whole pixels: a
    // pixel to spare on each side keeps every touched pixel inside.
    const int x0 = std::max(0, int(std::floor(box.x0)) - 1), y0 = std::max(0, int(std::floor(box.y0)) - 1);
    // A box from 10.2 to 20.6 gives 9 to 22. One beyond the frame ends with x1 below x0, which
    // becomes a width of 0.
    const int x1 = std::min(width_, int(std::ceil(box.x1)) + 1),
              y1 = std::min(height_, int(std::ceil(box.y1)) + 1);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void Damage::add(const PixelBox& box) {
    if (whole_ || box.empty() || !region_) return;
    // An infinite coordinate has no int value for pixels() to convert to, so the whole frame is
    // marked.
    if (!std::isfinite(box.x0) || !std::isfinite(box.y0) || !std::isfinite(box.x1) || !std::isfinite(box.y1))
        return setWhole();
    const cairo_rectangle_int_t r = pixels(box);
    if (r.width > 0 && r.height > 0) cairo_region_union_rectangle(region_, &r);
}

bool Damage::touches(const PixelBox& box) const {
    if (whole_) return !box.empty();
    if (box.empty() || !region_) return false;
    const cairo_rectangle_int_t r = pixels(box);
    if (r.width <= 0 || r.height <= 0) return false;
    return cairo_region_contains_rectangle(region_, &r) != CAIRO_REGION_OVERLAP_OUT;
}

// The region's rectangles do not overlap, so their areas add up: one of 100 x 100 in a 200 x 200
// frame gives 0.25.
double Damage::share() const {
    if (whole_) return 1;
    if (!region_ || width_ <= 0 || height_ <= 0) return 0;
    double area = 0;
    for (int i = 0, n = cairo_region_num_rectangles(region_); i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(region_, i, &r);
        area += double(r.width) * r.height;
    }
    return area / (double(width_) * height_);
}

// An empty region leaves an empty path, and clipping to that lets nothing be drawn.
void Damage::clip(cairo_t* cr) const {
    if (whole_ || !region_) return;
    for (int i = 0, n = cairo_region_num_rectangles(region_); i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(region_, i, &r);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    }
    cairo_clip(cr);
}

void SequenceDiff::markOutOfOrder() {
    // Patience sorting: tails_[k] is the index (into order_) ending the best run of length k + 1.
    const std::size_t n = order_.size();
    moved_.assign(n, true);
    tails_.clear();
    previous_.assign(n, UINT32_MAX);
    for (std::uint32_t i = 0; i < n; ++i) {
        auto at = std::lower_bound(tails_.begin(), tails_.end(), order_[i],
                                   [this](std::uint32_t t, std::uint32_t v) { return order_[t] < v; });
        if (at != tails_.begin()) previous_[i] = *(at - 1);
        if (at == tails_.end())
            tails_.push_back(i);
        else
            *at = i;
    }
    // For order_ {0, 2, 3, 1}, tails_ ends as {0, 3, 2}; walking back from 2 keeps entries 2, 1
    // and 0 in place and leaves entry 3 moved.
    for (std::uint32_t i = tails_.empty() ? UINT32_MAX : tails_.back(); i != UINT32_MAX; i = previous_[i])
        moved_[i] = false;
}

}  // namespace platform
