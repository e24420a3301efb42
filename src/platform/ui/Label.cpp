#include "platform/ui/Label.hpp"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/FontHints.hpp"

namespace platform {

namespace {

// Fractions of the free space left of and above the text.
float horizontalShare(TextAlignment a) { return float(int(a) % 3) / 2.f; }
float verticalShare(TextAlignment a) { return float(int(a) / 3) / 2.f; }

PangoAlignment pangoAlignment(TextAlignment a) {
    switch (int(a) % 3) {
        case 0:
            return PANGO_ALIGN_LEFT;
        case 1:
            return PANGO_ALIGN_CENTER;
        default:
            return PANGO_ALIGN_RIGHT;
    }
}

}  // namespace

Label::Label() {
    setColor({0.2f, 0.2f, 0.2f, 1});
    setRaycastTarget(false);
}

template <class T>
bool Label::change(T& field, T value) {
    if (field == value) return false;
    field = std::move(value);
    markVisualChange();
    return true;
}

void Label::setText(std::string text) { change(text_, std::move(text)); }
void Label::setFontSize(float referencePixels) { change(fontSize_, std::max(0.f, referencePixels)); }
void Label::setAlignment(TextAlignment alignment) { change(alignment_, alignment); }
void Label::setWrap(bool wrap) { change(wrap_, wrap); }
void Label::setBold(bool bold) { change(bold_, bold); }
void Label::setFit(bool fit) { change(fit_, fit); }
void Label::setLanguage(std::string tag) { change(language_, std::move(tag)); }
void Label::setFontFamilies(std::string commaSeparated) { change(families_, std::move(commaSeparated)); }
void Label::setCaret(int byteIndex) { change(caret_, std::max(-1, byteIndex)); }

void Label::KeptLayout::reset() {
    if (layout) g_object_unref(layout);
    layout = nullptr;
}

PangoLayout* Label::shape(cairo_t* cr, float pixels, const Rect& r) {
    PangoLayout* layout = shapeAt(cr, pixels, r);
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    auto over = [&r](const PangoRectangle& l) {
        return float(l.width) > r.w + 1 || float(l.height) > r.h + 1;
    };
    // Each try scales by how far the text ran over; a few tries settle it, as hinting moves the
    // measure a little at each size.
    float size = pixels;
    for (int tries = 0; fit_ && over(logical) && tries < 6 && size > pixels / 3; ++tries) {
        const float wide = logical.width > 0 ? r.w / float(logical.width) : 1.f;
        const float tall = logical.height > 0 ? r.h / float(logical.height) : 1.f;
        // Wrapped text gains lines as it shrinks less than it gains room, so it is shrunk by the
        // square root of its height's excess.
        const float by = wrap_ ? std::sqrt(std::min(1.f, tall)) : std::min({1.f, wide, tall});
        size = std::max(pixels / 3, size * std::min(by, 0.97f));
        g_object_unref(layout);
        layout = shapeAt(cr, size, r);
        pango_layout_get_pixel_extents(layout, nullptr, &logical);
    }
    overflowed_ = !text_.empty() && r.w > 0 && r.h > 0 && over(logical);
    return layout;
}

PangoLayout* Label::shapeAt(cairo_t* cr, float pixels, const Rect& r) const {
    // Shaped as if unturned and then drawn through the element's matrix: pango measures hinted
    // advances along the device axes, which pulls the letters apart under a stretch or a turn.
    cairo_matrix_t user;
    cairo_get_matrix(cr, &user);
    cairo_identity_matrix(cr);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    cairo_set_matrix(cr, &user);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, families_.c_str());
    pango_font_description_set_weight(font, bold_ ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(font, double(pixels) * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, text_.c_str(), int(text_.size()));
    pango_layout_set_alignment(layout, pangoAlignment(alignment_));
    if (!language_.empty()) {
        PangoAttrList* attributes = pango_attr_list_new();
        pango_attr_list_insert(attributes,
                               pango_attr_language_new(pango_language_from_string(language_.c_str())));
        pango_layout_set_attributes(layout, attributes);
        pango_attr_list_unref(attributes);
    }
    if (wrap_) {
        pango_layout_set_width(layout, int(r.w * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    return layout;
}

void Label::place(PangoLayout* layout, const Rect& r, double& x, double& y) const {
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    // With a wrap width pango places the lines itself; otherwise the block is placed here.
    x = wrap_ ? r.x : r.x + (r.w - logical.width) * horizontalShare(alignment_) - logical.x;
    y = r.y + (r.h - logical.height) * verticalShare(alignment_) - logical.y;
}

void Label::draw(cairo_t* cr, const UiDrawContext& context) {
    const float pixels = fontSize_ * context.scale;
    const Color c = shownColor();
    const float alpha = std::clamp(c.a * context.alpha, 0.f, 1.f);
    if (pixels <= 0 || alpha <= 0 || (text_.empty() && caret_ < 0)) return;
    const Rect& r = context.rect;

    cairo_matrix_t user;
    cairo_get_matrix(cr, &user);
    if (user.xx == 1 && user.yy == 1 && user.xy == 0 && user.yx == 0 && caret_ < 0)
        return drawKept(cr, context, pixels, c, alpha, user);

    PangoLayout* layout = shape(cr, pixels, r);
    double x = 0, y = 0;
    place(layout, r, x, y);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    if (caret_ >= 0) {
        PangoRectangle at;
        pango_layout_get_cursor_pos(layout, std::min(caret_, int(text_.size())), &at, nullptr);
        const double width = std::max(1.0, 3.0 * context.scale);
        cairo_rectangle(cr, x + at.x / double(PANGO_SCALE), y + at.y / double(PANGO_SCALE), width,
                        at.height / double(PANGO_SCALE));
        cairo_fill(cr);
    }
    reportMissingGlyphs(layout);
    g_object_unref(layout);
}

void Label::keepLayout(cairo_t* cr, float pixels, const Rect& r) {
    const bool boxed = wrap_ || fit_;
    const float width = boxed ? r.w : 0.f, height = fit_ ? r.h : 0.f;
    // Compared field by field: copying the strings to compare would cost each label a copy a frame.
    const Shaped& s = shaped_;
    if (kept_.layout && s.text == text_ && s.families == families_ && s.language == language_ &&
        s.bold == bold_ && s.wrap == wrap_ && s.fit == fit_ && s.alignment == alignment_ &&
        s.pixels == pixels && s.width == width && s.height == height)
        return;
    Shaped now{text_, families_, language_, bold_, wrap_, fit_, alignment_, pixels, width, height};
    kept_.reset();
    kept_.layout = shape(cr, pixels, r);
    shaped_ = std::move(now);
    painted_ = {};
    reportMissingGlyphs(kept_.layout);
}

bool Label::drawnBounds(cairo_t* cr, const UiDrawContext& context, const Affine& toFrame, PixelBox& out) {
    const float pixels = fontSize_ * context.scale;
    const float alpha = std::clamp(shownColor().a * context.alpha, 0.f, 1.f);
    if (pixels <= 0 || alpha <= 0 || (text_.empty() && caret_ < 0)) return out = {}, true;
    if (!(toFrame == Affine{}) || caret_ >= 0) return false;
    const Rect& r = context.rect;
    keepLayout(cr, pixels, r);
    // As drawKept() places the picture: a pixel around the ink, at the rounded origin.
    double x = 0, y = 0;
    place(kept_.layout, r, x, y);
    PangoRectangle ink;
    pango_layout_get_pixel_extents(kept_.layout, &ink, nullptr);
    if (ink.width <= 0 || ink.height <= 0) return out = {}, true;
    const float left = float(std::lround(x) + ink.x - 1), top = float(std::lround(y) + ink.y - 1);
    out = {left, top, left + float(ink.width + 2), top + float(ink.height + 2)};
    return true;
}

void Label::drawKept(cairo_t* cr, const UiDrawContext& context, float pixels, Color c, float alpha,
                     const cairo_matrix_t& user) {
    const Rect& r = context.rect;
    keepLayout(cr, pixels, r);
    // cairo puts each glyph at the whole pixel nearest its origin, and pango's hinted advances are
    // whole pixels, so the text drawn at any origin is the text drawn at the rounded origin: one
    // picture serves a label wherever a slide carries it.
    double x = 0, y = 0;
    place(kept_.layout, r, x, y);
    const long originX = std::lround(x + user.x0), originY = std::lround(y + user.y0);
    PangoRectangle ink;
    pango_layout_get_pixel_extents(kept_.layout, &ink, nullptr);
    // A pixel to spare around the ink for antialiasing.
    const int w = ink.width > 0 ? ink.width + 2 : 0, h = ink.height > 0 ? ink.height + 2 : 0;
    // cairo takes no image wider or taller than this: a surface past it is one in error, which
    // draws nothing, puts the frame's context in error (nothing after it draws either) and makes
    // cairo leak the pattern it wraps it in. Such text (a name a megabyte long) is drawn as it is
    // shaped, clipped to the frame, and kept as no picture.
    constexpr int kMostPictureSide = 32767;
    if (w > kMostPictureSide || h > kMostPictureSide) {
        picture_ = Image();
        painted_ = {};
        cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
        cairo_move_to(cr, x, y);
        pango_cairo_show_layout(cr, kept_.layout);
        return;
    }
    const Painted paint{c.r, c.g, c.b};
    if (!(paint == painted_)) {
        if (w != picture_.width() || h != picture_.height())
            picture_ = Image(w, h);
        else if (!picture_.empty())
            std::memset(picture_.bytes(), 0, std::size_t(picture_.stride()) * std::size_t(h));
        if (!picture_.empty()) {
            cairo_surface_t* surface =
                cairo_image_surface_create_for_data(picture_.bytes(), CAIRO_FORMAT_ARGB32, picture_.width(),
                                                    picture_.height(), picture_.stride());
            cairo_t* pc = cairo_create(surface);
            cairo_set_source_rgb(pc, c.r, c.g, c.b);
            cairo_move_to(pc, 1 - ink.x, 1 - ink.y);
            pango_cairo_show_layout(pc, kept_.layout);
            cairo_destroy(pc);
            cairo_surface_flush(surface);
            cairo_surface_destroy(surface);
        }
        pictureX_ = ink.x - 1, pictureY_ = ink.y - 1;
        painted_ = paint;
    }
    if (picture_.empty()) return;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        picture_.bytes(), CAIRO_FORMAT_ARGB32, picture_.width(), picture_.height(), picture_.stride());
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, surface, double(originX + pictureX_), double(originY + pictureY_));
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    cairo_surface_destroy(surface);
}

namespace {

// The characters pango drew as boxes: an unknown glyph carries its character in its id.
std::vector<char32_t> unknownCharacters(PangoLayout* layout) {
    std::vector<char32_t> found;
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    do {
        const PangoGlyphItem* run = pango_layout_iter_get_run_readonly(it);
        if (!run) continue;
        for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
            const PangoGlyph glyph = run->glyphs->glyphs[i].glyph;
            if ((glyph & PANGO_GLYPH_UNKNOWN_FLAG) && glyph != PANGO_GLYPH_EMPTY)
                found.push_back(static_cast<char32_t>(glyph & ~PANGO_GLYPH_UNKNOWN_FLAG));
        }
    } while (pango_layout_iter_next_run(it));
    pango_layout_iter_free(it);
    return found;
}

}  // namespace

void Label::reportMissingGlyphs(PangoLayout* layout) {
    const int count = pango_layout_get_unknown_glyphs_count(layout);
    if (count == 0 || reportedText_ == text_) return;
    reportedText_ = text_;
    Log::error("Label '" + (object() ? object()->path() : std::string("?")) + "': " + std::to_string(count) +
               " characters of \"" + text_ + "\" have no glyph in the fonts \"" + families_ + "\"" +
               missingGlyphFix(unknownCharacters(layout)));
}

}  // namespace platform
