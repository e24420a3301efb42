#include "platform/render/SvgLoader.hpp"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace platform {

namespace {

// Part of every art cache entry's key: a change to how art is drawn draws it all again.
constexpr std::uint32_t kRasteriserVersion = 1;

constexpr double kSvgUnitsPerWorldUnit = 100;
constexpr int kCoarseSide = 512;  // the measuring pass's longest side

struct HandleDeleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleDeleter>;

std::string takeMessage(GError* error) {
    std::string message = error && error->message ? error->message : "unknown error";
    if (error) g_error_free(error);
    return message;
}

Handle open(const std::filesystem::path& path, std::string& why) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        why = "no such file";
        return nullptr;
    }
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &error);
    if (!handle) why = takeMessage(error);
    return Handle(handle);
}

// Renders `viewport` (in cairo units) into an image of size w x h whose top-left is at (x0, y0).
bool render(RsvgHandle* handle, const RsvgRectangle& viewport, int x0, int y0, Image& out, std::string& why) {
    cairo_surface_t* surface = cairo_image_surface_create_for_data(out.bytes(), CAIRO_FORMAT_ARGB32,
                                                                   out.width(), out.height(), out.stride());
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, -x0, -y0);
    GError* error = nullptr;
    const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    if (!ok) why = takeMessage(error);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return ok;
}

struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Each row is scanned from the left to its first ink and from the right to its last, so only
// empty rows are read in full.
PixelBox alphaBounds(const Image& image) {
    PixelBox b{image.width(), image.height(), 0, 0};
    const int w = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const std::uint32_t* row = image.row(y);
        int first = 0;
        while (first < w && !(row[first] >> 24)) ++first;
        if (first == w) continue;
        int last = w - 1;
        while (!(row[last] >> 24)) --last;
        b = {std::min(b.x0, first), std::min(b.y0, y), std::max(b.x1, last + 1), y + 1};
    }
    return b;
}

Image crop(const Image& image, const PixelBox& b) {
    Image out(b.x1 - b.x0, b.y1 - b.y0);
    for (int y = b.y0; y < b.y1; ++y) std::copy(image.row(y) + b.x0, image.row(y) + b.x1, out.row(y - b.y0));
    return out;
}

PixelBox outerBox(const RsvgRectangle& r) {
    return {int(std::floor(r.x)), int(std::floor(r.y)), int(std::ceil(r.x + r.width)),
            int(std::ceil(r.y + r.height))};
}

// The part of the canvas worth rendering, in cairo pixels. librsvg's own ink geometry does not
// follow the viewport's scale in every version, so a large canvas is measured from a coarse
// rendering (antialiasing leaves some alpha for anything drawn) and widened by a coarse pixel.
PixelBox drawnArea(RsvgHandle* handle, const RsvgRectangle& viewport, std::string& why) {
    const PixelBox whole = outerBox(viewport);
    const int side = std::max(whole.x1 - whole.x0, whole.y1 - whole.y0);
    if (side <= kCoarseSide * 2) return whole;
    const double c = double(kCoarseSide) / side;
    const RsvgRectangle coarseViewport{viewport.x * c, viewport.y * c, viewport.width * c,
                                       viewport.height * c};
    const PixelBox area = outerBox(coarseViewport);
    Image coarse(area.x1 - area.x0, area.y1 - area.y0);
    if (!render(handle, coarseViewport, area.x0, area.y0, coarse, why)) return {};
    const PixelBox ink = alphaBounds(coarse);
    if (ink.empty()) return {};
    auto down = [c](int v) { return int(std::floor(v / c)); };
    auto up = [c](int v) { return int(std::ceil(v / c)); };
    return {std::max(whole.x0, down(area.x0 + ink.x0 - 1)), std::max(whole.y0, down(area.y0 + ink.y0 - 1)),
            std::min(whole.x1, up(area.x0 + ink.x1 + 1)), std::min(whole.y1, up(area.y0 + ink.y1 + 1))};
}

}  // namespace

std::string rasteriserVersion() {
    return "art " + std::to_string(kRasteriserVersion) + " librsvg " LIBRSVG_VERSION;
}

// Both rasterisers run on any thread: they report through `why` and log nothing.
std::optional<PlacedSprite> rasteriseBodyGrid(const std::filesystem::path& path, float pixelsPerUnit,
                                              std::string& why) {
    Handle handle = open(path, why);
    if (!handle) return std::nullopt;
    gboolean hasWidth = false, hasHeight = false, hasViewBox = false;
    RsvgLength width{}, height{};
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle.get(), &hasWidth, &width, &hasHeight, &height, &hasViewBox,
                                         &viewBox);
    if (!hasViewBox || viewBox.width <= 0 || viewBox.height <= 0) {
        why = "body-grid art needs a viewBox";
        return std::nullopt;
    }
    // Cairo units are SVG units times `scale`, so pixel (0, 0) sits at the SVG origin.
    const double scale = pixelsPerUnit / kSvgUnitsPerWorldUnit;
    const RsvgRectangle viewport{viewBox.x * scale, viewBox.y * scale, viewBox.width * scale,
                                 viewBox.height * scale};
    const PixelBox area = drawnArea(handle.get(), viewport, why);
    if (area.empty()) {
        if (why.empty()) why = "it draws nothing";
        return std::nullopt;
    }
    if (area.x1 - area.x0 > kMaxArtSide || area.y1 - area.y0 > kMaxArtSide) {
        why = "too large at " + std::to_string(pixelsPerUnit) + " pixels per unit";
        return std::nullopt;
    }
    Image canvas(area.x1 - area.x0, area.y1 - area.y0);
    if (!render(handle.get(), viewport, area.x0, area.y0, canvas, why)) return std::nullopt;
    const PixelBox drawn = alphaBounds(canvas);
    if (drawn.empty()) {
        why = "it draws nothing";
        return std::nullopt;
    }
    Image cropped = crop(canvas, drawn);
    cropped.findOpaque();
    auto image = std::make_shared<const Image>(std::move(cropped));
    const Vec2 pivot{image->width() / 2.f, image->height() / 2.f};
    const double cx = area.x0 + drawn.x0 + pivot.x, cy = area.y0 + drawn.y0 + pivot.y;  // cairo pixels
    const Vec2 placement{float(cx / scale / kSvgUnitsPerWorldUnit),
                         float(-cy / scale / kSvgUnitsPerWorldUnit)};
    return PlacedSprite{Sprite{image, pivot, pixelsPerUnit, path.stem().string()}, placement};
}

std::optional<Sprite> rasteriseSized(const std::filesystem::path& path, int widthPx, int heightPx,
                                     std::string& why) {
    if (widthPx < 1 || heightPx < 1 || widthPx > kMaxArtSide || heightPx > kMaxArtSide) {
        why = "asked for a size of " + std::to_string(widthPx) + "x" + std::to_string(heightPx);
        return std::nullopt;
    }
    Handle handle = open(path, why);
    if (!handle) return std::nullopt;
    auto image = std::make_shared<Image>(widthPx, heightPx);
    const RsvgRectangle viewport{0, 0, double(widthPx), double(heightPx)};  // librsvg fits and centres
    if (!render(handle.get(), viewport, 0, 0, *image, why)) return std::nullopt;
    image->findOpaque();
    return Sprite{std::move(image), {widthPx / 2.f, heightPx / 2.f}, 100, path.stem().string()};
}

}  // namespace platform
