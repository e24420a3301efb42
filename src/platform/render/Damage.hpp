#pragma once
// Damage: the part of a frame whose pixels must be drawn again, as a set of whole-pixel rectangles,
// or the whole frame.
//
//   platform::Damage damage;
//   damage.reset(width, height);             // nothing damaged yet
//   damage.add({x0, y0, x1, y1});            // frame pixels; rounded out and cut to the frame
//   if (damage.touches(box)) ... draw it ... // everything the damage meets must be drawn again
//   damage.clip(cr);                         // confines drawing to the damaged pixels
//
// A composition that knows what changed draws only the damage over the last frame's pixels; one
// that cannot tell marks the damage whole. Rectangles are whole pixels so that a clipped drawing sets
// each pixel exactly as an unclipped one would. SequenceDiff finds the damage between two lists of
// drawn things (keyed by identity, in drawing order): what came, went, changed or changed places.
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace platform {

// A box in frame pixels: x0 <= x1, y0 <= y1 for anything drawn; an empty box covers nothing.
struct PixelBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return !(x1 > x0 && y1 > y0); }
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

class Damage {
   public:
    Damage() = default;
    Damage(const Damage&) = delete;
    Damage& operator=(const Damage&) = delete;
    ~Damage();

    void reset(int width, int height);
    void setWhole() { whole_ = true; }
    bool whole() const { return whole_; }
    bool empty() const;
    void add(const PixelBox& box);
    bool touches(const PixelBox& box) const;
    // The damaged share of the frame, 0 to 1.
    double share() const;
    // Clips cr (identity matrix) to the damaged pixels; nothing when whole.
    void clip(cairo_t* cr) const;
    int width() const { return width_; }
    int height() const { return height_; }

   private:
    cairo_rectangle_int_t pixels(const PixelBox& box) const;
    cairo_region_t* region_ = nullptr;
    int width_ = 0, height_ = 0;
    bool whole_ = false;
};

// Compares the records drawn last time with those drawn now. Each record has `key` (what it is: the
// same thing in both lists has the same key, and a key is in a list once) and `box` (where it
// draws); `same(before, now)` says whether it draws the same pixels. Damaged: the boxes of what
// came or went, both boxes of what changed, and both boxes of what changed places with what it
// overlaps (everything off the longest run kept in order).
class SequenceDiff {
   public:
    template <class Record, class Same>
    void compare(std::span<const Record> before, std::span<const Record> now, Same same, Damage& damage) {
        // A sorted vector rather than a hash map: no allocation a frame once it has grown.
        index_.clear();
        for (std::uint32_t i = 0; i < before.size(); ++i) index_.push_back({before[i].key, i});
        std::sort(index_.begin(), index_.end());
        matched_.assign(before.size(), false);
        order_.clear();
        pairs_.clear();
        for (std::uint32_t j = 0; j < now.size(); ++j) {
            auto it = std::lower_bound(index_.begin(), index_.end(), std::pair{now[j].key, std::uint32_t(0)});
            if (it == index_.end() || it->first != now[j].key) {
                damage.add(now[j].box);
                continue;
            }
            const Record& old = before[it->second];
            matched_[it->second] = true;
            if (!same(old, now[j])) {
                damage.add(old.box), damage.add(now[j].box);
                continue;
            }
            order_.push_back(it->second);
            pairs_.push_back(j);
        }
        for (std::uint32_t i = 0; i < before.size(); ++i)
            if (!matched_[i]) damage.add(before[i].box);
        markOutOfOrder();
        for (std::size_t k = 0; k < order_.size(); ++k)
            if (moved_[k]) damage.add(before[order_[k]].box), damage.add(now[pairs_[k]].box);
    }

   private:
    // Sets moved_ for every entry of order_ off one longest increasing run.
    void markOutOfOrder();
    std::vector<std::pair<const void*, std::uint32_t>> index_;
    std::vector<bool> matched_;
    std::vector<std::uint32_t> order_, pairs_;
    std::vector<bool> moved_;
    std::vector<std::uint32_t> tails_, previous_;
};

}  // namespace platform
