#pragma once
// DerivedImages: the images the renderer makes from sprite images and keeps for the next frame:
// recoloured through a gradient map, multiplied by a tint, and resampled to the size they are shown at.
//
//   auto& cache = platform::DerivedImages::of(engine);
//   std::shared_ptr<const Image> hair = cache.recoloured(sprite.image, material->activeGradientMap());
//
// Entries are keyed by the identity of their inputs (the shared images themselves), so an entry is
// rebuilt exactly when a sprite gets another image or a material another strip; images are
// immutable once shared, so the same pointer always means the same pixels. An entry dies with any
// of its inputs (weak references), and when the cache grows past its byte budget the least recently
// used entries go. One cache serves each engine so the window and portrait cameras share work.
// Used from one thread, like the renderer that uses it; only makeWanted() hands work to others.
//
// A renderer that knows a frame's images before drawing them names the resamples with want() and
// then calls makeWanted(): when several are missing (the first frame of a scene), they are made at
// once by the caller and a few of the engine's pool threads, largest first, each by the very same
// resample, and the scaled() calls that follow find them. A frame that misses nothing does no more than the
// lookups.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/Image.hpp"

namespace platform {

class Engine;
class WorkPool;

class DerivedImages {
   public:
    explicit DerivedImages(Engine& engine);  // works with the engine's pool
    explicit DerivedImages(WorkPool& pool);
    DerivedImages();  // without a pool: each image is made where scaled() asks for it
    DerivedImages(const DerivedImages&) = delete;
    DerivedImages& operator=(const DerivedImages&) = delete;

    static DerivedImages& of(Engine& engine);  // the engine's cache

    std::shared_ptr<const Image> recoloured(const std::shared_ptr<const Image>& source,
                                            const std::shared_ptr<const Image>& gradientMap);
    // Premultiplied channels multiplied by the straight tint bytes (alpha included).
    std::shared_ptr<const Image> tinted(const std::shared_ptr<const Image>& source, Image::Rgba tint);
    // Resampled with a good filter to width x height, mirrored as asked.
    std::shared_ptr<const Image> scaled(const std::shared_ptr<const Image>& source, int width, int height,
                                        bool mirrorX, bool mirrorY);

    // Notes that scaled() will be asked for this; only what is missing and not yet noted is kept.
    void want(const std::shared_ptr<const Image>& source, int width, int height, bool mirrorX, bool mirrorY);
    // Makes and stores what was wanted, with the pool's threads when more than one is missing.
    void makeWanted();
    // Pool threads besides the caller's for makeWanted() (by default up to three, as the pool has);
    // with none, each image is made where scaled() asks for it.
    void setHelpers(std::size_t threads);

    // Builds so far, for tests that check work is not repeated.
    std::uint64_t recolourBuilds() const { return recolourBuilds_; }
    std::uint64_t scaleBuilds() const { return scaleBuilds_; }
    std::size_t bytes() const { return bytes_; }
    void setBudget(std::size_t bytes);
    void clear();

   private:
    enum class Kind : std::uint8_t { Recolour, Tint, Scale };
    struct Key {
        Kind kind;
        const Image* source;
        const Image* other;
        std::uint64_t parameter;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        std::weak_ptr<const Image> source, other;
        std::shared_ptr<const Image> value;
        std::uint64_t lastUse = 0;
    };

    struct Wanted {
        Key key;
        std::shared_ptr<const Image> source;
        int width = 0, height = 0;
        bool mirrorX = false, mirrorY = false;
        std::shared_ptr<const Image> value;
    };

    static Key scaleKey(const Image* source, int width, int height, bool mirrorX, bool mirrorY);
    std::shared_ptr<const Image> find(const Key& key);
    void store(const Key& key, const std::shared_ptr<const Image>& source,
               const std::shared_ptr<const Image>& other, std::shared_ptr<const Image> value);
    void trim();

    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::size_t bytes_ = 0;
    std::size_t budget_ = std::size_t(384) << 20;
    std::uint64_t tick_ = 0;
    std::uint64_t recolourBuilds_ = 0;
    std::uint64_t scaleBuilds_ = 0;
    std::vector<Wanted> wanted_;
    WorkPool* pool_ = nullptr;
    std::size_t helpers_ = 0;
};

}  // namespace platform
