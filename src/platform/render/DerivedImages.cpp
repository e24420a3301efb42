#include "platform/render/DerivedImages.hpp"

#include <cairo.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/core/WorkPool.hpp"
#include "platform/render/GradientMap.hpp"

namespace platform {

namespace {

std::size_t imageBytes(const Image& image) {
    return std::size_t(image.stride()) * std::size_t(image.height());
}

// Pixels are premultiplied, so each colour channel is scaled by its own factor and by the tint's
// alpha. mul() rounds to the nearest: 200 by 128 is 25727 / 255, which gives 100.
Image tint(const Image& source, Image::Rgba t) {
    Image out(source.width(), source.height());
    const std::uint32_t* in = source.data();
    std::uint32_t* dst = out.data();
    auto mul = [](std::uint32_t c, std::uint32_t f) { return (c * f + 127) / 255; };
    const std::size_t count = std::size_t(source.width()) * std::size_t(source.height());
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t w = in[i];
        if (w == 0) continue;
        const std::uint32_t a = mul(w >> 24, t.a);
        const std::uint32_t r = mul(mul(w >> 16 & 0xFF, t.r), t.a);
        const std::uint32_t g = mul(mul(w >> 8 & 0xFF, t.g), t.a);
        const std::uint32_t b = mul(mul(w & 0xFF, t.b), t.a);
        // Premultiplied colour must not exceed alpha, so a source pixel with alpha 100 and red 120
        // under a white tint comes out with red 100.
        dst[i] = a << 24 | std::min(r, a) << 16 | std::min(g, a) << 8 | std::min(b, a);
    }
    return out;
}

// Both surfaces wrap existing pixel memory, so nothing is copied into them, and each call makes
// its own pair. This lets pool threads run it side by side, even on the same source.
Image resample(const Image& source, int width, int height, bool mirrorX, bool mirrorY) {
    Image out(width, height);
    cairo_surface_t* dst =
        cairo_image_surface_create_for_data(out.bytes(), CAIRO_FORMAT_ARGB32, width, height, out.stride());
    // cairo only reads a source surface; the const_cast is for its C signature.
    cairo_surface_t* src = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(source.data())), CAIRO_FORMAT_ARGB32,
        source.width(), source.height(), source.stride());
    cairo_t* cr = cairo_create(dst);
    // A mirrored axis starts at the far edge and runs back: 100 pixels mirrored into 50 use a
    // scale of -0.5, so x = 0 lands at 50 and x = 100 at 0.
    cairo_translate(cr, mirrorX ? width : 0, mirrorY ? height : 0);
    cairo_scale(cr, (mirrorX ? -1.0 : 1.0) * width / source.width(),
                (mirrorY ? -1.0 : 1.0) * height / source.height());
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // Edges sample the edge pixels, not transparency: an opaque picture stays opaque to its border.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(src);
    cairo_surface_flush(dst);
    cairo_surface_destroy(dst);
    return out;
}

// Derived images never change once made, so their opacity is found once, here.
std::shared_ptr<const Image> finished(Image image) {
    image.findOpaque();
    return std::make_shared<const Image>(std::move(image));
}

std::uint64_t packRgba(Image::Rgba c) {
    return std::uint64_t(c.r) << 24 | std::uint64_t(c.g) << 16 | std::uint64_t(c.b) << 8 | c.a;
}

}  // namespace

DerivedImages& DerivedImages::of(Engine& engine) { return engine.part<DerivedImages>(); }

DerivedImages::DerivedImages(Engine& engine) : DerivedImages(engine.workPool()) {}

DerivedImages::DerivedImages(WorkPool& pool)
    : pool_(&pool), helpers_(std::min<std::size_t>(pool.size(), 3)) {}

DerivedImages::DerivedImages() = default;

// Shared by want() and scaled(), so a picture made ahead is found again. A size of 100 x 50
// mirrored in x gives 100 in the high half and 50 * 4 + 2 = 202 in the low one.
DerivedImages::Key DerivedImages::scaleKey(const Image* source, int width, int height, bool mirrorX,
                                           bool mirrorY) {
    const std::uint64_t parameter = std::uint64_t(std::uint32_t(width)) << 32 |
                                    std::uint64_t(std::uint32_t(height)) << 2 | std::uint64_t(mirrorX) << 1 |
                                    std::uint64_t(mirrorY);
    return Key{Kind::Scale, source, nullptr, parameter};
}

std::size_t DerivedImages::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>()(k.source);
    h = h * 1000003u ^ std::hash<const void*>()(k.other);
    h = h * 1000003u ^ std::hash<std::uint64_t>()(k.parameter);
    return h * 31u + std::size_t(k.kind);
}

// A hit also refreshes lastUse, which trim() sorts by. The second input is tested for expiry just
// when the key has one, because an empty weak pointer counts as expired.
std::shared_ptr<const Image> DerivedImages::find(const Key& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    // An expired input means the pointer in the key may now name a different image.
    if (it->second.source.expired() || (key.other && it->second.other.expired())) {
        bytes_ -= imageBytes(*it->second.value);
        entries_.erase(it);
        return nullptr;
    }
    it->second.lastUse = ++tick_;
    return it->second.value;
}

// Expects a key that find() has just missed: replacing a live entry would leave the old value's
// bytes in the total. Trimming can drop even the new entry when it exceeds the budget alone, but
// callers that return the image hold their own pointer.
void DerivedImages::store(const Key& key, const std::shared_ptr<const Image>& source,
                          const std::shared_ptr<const Image>& other, std::shared_ptr<const Image> value) {
    bytes_ += imageBytes(*value);
    entries_[key] = Entry{source, other, std::move(value), ++tick_};
    if (bytes_ > budget_) trim();
}

// Drops entries with a lost input first, then, if still over budget, the least recently used.
void DerivedImages::trim() {
    std::erase_if(entries_, [this](const auto& kv) {
        const bool dead = kv.second.source.expired() || (kv.first.other && kv.second.other.expired());
        if (dead) bytes_ -= imageBytes(*kv.second.value);
        return dead;
    });
    if (bytes_ <= budget_) return;
    std::vector<std::pair<std::uint64_t, Key>> byAge;
    for (const auto& [key, entry] : entries_) byAge.emplace_back(entry.lastUse, key);
    std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Down to three quarters, so a full cache does not trim on every store.
    for (const auto& [use, key] : byAge) {
        if (bytes_ <= budget_ / 4 * 3) break;
        auto it = entries_.find(key);
        bytes_ -= imageBytes(*it->second.value);
        entries_.erase(it);
    }
}

std::shared_ptr<const Image> DerivedImages::recoloured(const std::shared_ptr<const Image>& source,
                                                       const std::shared_ptr<const Image>& gradientMap) {
    if (!source || !gradientMap) return source;
    const Key key{Kind::Recolour, source.get(), gradientMap.get(), 0};
    if (auto hit = find(key)) return hit;
    ++recolourBuilds_;
    auto value = finished(applyGradientMap(*source, *gradientMap));
    store(key, source, gradientMap, value);
    return value;
}

// A white tint at full alpha changes nothing, so the source itself is returned and takes no cache
// space.
std::shared_ptr<const Image> DerivedImages::tinted(const std::shared_ptr<const Image>& source,
                                                   Image::Rgba t) {
    if (!source || t == Image::Rgba{255, 255, 255, 255}) return source;
    const Key key{Kind::Tint, source.get(), nullptr, packRgba(t)};
    if (auto hit = find(key)) return hit;
    auto value = finished(tint(*source, t));
    store(key, source, nullptr, value);
    return value;
}

std::shared_ptr<const Image> DerivedImages::scaled(const std::shared_ptr<const Image>& source, int width,
                                                   int height, bool mirrorX, bool mirrorY) {
    if (!source || source->empty() || width < 1 || height < 1) return nullptr;
    if (width == source->width() && height == source->height() && !mirrorX && !mirrorY) return source;
    const Key key = scaleKey(source.get(), width, height, mirrorX, mirrorY);
    if (auto hit = find(key)) return hit;
    ++scaleBuilds_;
    auto value = finished(resample(*source, width, height, mirrorX, mirrorY));
    store(key, source, nullptr, value);
    return value;
}

// Skips what scaled() would answer without building. Two sprites that show one image at the same
// size and mirroring queue it once.
void DerivedImages::want(const std::shared_ptr<const Image>& source, int width, int height, bool mirrorX,
                         bool mirrorY) {
    if (!source || source->empty() || width < 1 || height < 1) return;
    if (width == source->width() && height == source->height() && !mirrorX && !mirrorY) return;
    const Key key = scaleKey(source.get(), width, height, mirrorX, mirrorY);
    if (find(key)) return;
    for (const Wanted& w : wanted_)
        if (w.key == key) return;
    wanted_.push_back({key, source, width, height, mirrorX, mirrorY, nullptr});
}

void DerivedImages::makeWanted() {
    if (wanted_.empty()) return;
    // One miss is made where scaled() asks for it, as before: a pool is worth waking for several.
    if (wanted_.size() == 1 || helpers_ == 0 || !pool_) return wanted_.clear();
    // Largest first, so the longest job does not start last and keep the others waiting.
    auto cost = [](const Wanted& w) {
        return std::size_t(w.source->width()) * std::size_t(w.source->height()) +
               std::size_t(w.width) * std::size_t(w.height);
    };
    std::sort(wanted_.begin(), wanted_.end(),
              [&](const Wanted& a, const Wanted& b) { return cost(a) > cost(b); });
    pool_->run(
        wanted_.size(),
        [this](std::size_t i) {
            Wanted& w = wanted_[i];
            // A job that fails leaves its image to be made by scaled() on the spot.
            try {
                w.value = finished(resample(*w.source, w.width, w.height, w.mirrorX, w.mirrorY));
            } catch (...) {
                w.value = nullptr;
            }
        },
        helpers_);
    for (Wanted& w : wanted_) {
        if (!w.value || find(w.key)) continue;  // failed, or made meanwhile
        ++scaleBuilds_;
        store(w.key, w.source, nullptr, std::move(w.value));
    }
    wanted_.clear();
}

void DerivedImages::setHelpers(std::size_t threads) { helpers_ = threads; }

void DerivedImages::setBudget(std::size_t bytes) {
    budget_ = bytes;
    if (bytes_ > budget_) trim();
}

// Images still held elsewhere live on through their shared pointers.
void DerivedImages::clear() {
    entries_.clear();
    wanted_.clear();
    bytes_ = 0;
}

}  // namespace platform
