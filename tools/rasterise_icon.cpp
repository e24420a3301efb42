// Draws an SVG into a square PNG of the given side, for the desktop's icon sizes:
//   rasterise_icon IN.svg OUT.png SIDE
#include <librsvg/rsvg.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    // atoi yields 0 for text without a leading number, so "abc" is refused like 0 or -5, while
    // "64px" passes as 64.
    if (argc != 4 || std::atoi(argv[3]) < 1) {
        std::fprintf(stderr, "usage: rasterise_icon IN.svg OUT.png SIDE\n");
        return 2;
    }
    const int side = std::atoi(argv[3]);
    GError* error = nullptr;
    RsvgHandle* svg = rsvg_handle_new_from_file(argv[1], &error);
    if (!svg) {
        std::fprintf(stderr, "rasterise_icon: %s: %s\n", argv[1], error ? error->message : "unreadable");
        return 1;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    cairo_t* cr = cairo_create(surface);
    // The drawing is scaled to fit this square with its proportions kept, so a non-square SVG
    // leaves transparent margins.
    const RsvgRectangle viewport{0, 0, double(side), double(side)};
    const bool drawn = rsvg_handle_render_document(svg, cr, &viewport, &error);
    cairo_destroy(cr);
    // A failed drawing skips the write, so no output file is made and error holds the reason; when
    // only the write fails, error stays null and the message below ends without one.
    const bool written = drawn && cairo_surface_write_to_png(surface, argv[2]) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    g_object_unref(svg);
    if (!written) {
        std::fprintf(stderr, "rasterise_icon: could not draw %s into %s%s%s\n", argv[1], argv[2],
                     error ? ": " : "", error ? error->message : "");
        return 1;
    }
    return 0;
}
