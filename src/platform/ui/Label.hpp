#pragma once
// Label: text in a UI element's rectangle, shaped by pango and drawn through pangocairo.
//
//   auto* label = title->add<platform::Label>();
//   label->setText("ワードローブ");
//   label->setFontSize(56);                              // reference pixels, scaled with the canvas
//   label->setAlignment(platform::TextAlignment::MiddleCenter);
//   label->setWrap(true);                                // break lines at the rectangle's width
//   label->setFit(true);                                 // shrink the text until it fits the box
//   label->setLanguage("ja");                            // shape as Japanese (glyph forms, breaks)
//
// Fonts come from fontconfig through a family list: the first family that has a glyph for a
// character draws it, so one list covers Latin, Japanese, Korean and both Chinese scripts with the
// Noto CJK fonts. Without wrapping a line runs past the rectangle and is placed by the alignment.
// The language (a tag such as "ja", "ko", "zh-hans", "zh-hant"; empty for the locale's) picks the
// glyph forms a font has for it: one Han character is drawn differently in Japanese and Chinese.
// With fit on, text that would run past the box is drawn smaller, down to a third of its size;
// overflowed() tells whether the last drawing still ran past its box.
// When some characters have no glyph in any listed family, the label logs one error naming them
// (each text once): a missing font is a content bug to see, not a row of boxes to miss. Not a raycast
// target by default (turn it on to let the text itself catch the pointer). In a scaled or turned
// element the text is shaped unturned and then scaled and turned with the element. An input field shows its
// caret through setCaret(). Setters mark a visual change. Drawn straight (neither scaled nor turned),
// the shaped text is kept as a picture and blended again while nothing it depends on changes: shaping
// every label of a wardrobe anew each frame of a slide costs more than the rest of the interface.
#include <cairo.h>
#include <pango/pangocairo.h>

#include <string>

#include "platform/core/Behaviour.hpp"
#include "platform/render/Image.hpp"
#include "platform/ui/UiGraphic.hpp"

namespace platform {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

inline constexpr const char* kDefaultFontFamilies = "Noto Sans, Noto Sans CJK JP, DejaVu Sans";

class Label : public BehaviourOf<Label, UiGraphic> {
   public:
    Label();

    const std::string& text() const { return text_; }
    void setText(std::string text);
    float fontSize() const { return fontSize_; }
    void setFontSize(float referencePixels);
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment alignment);
    bool wrap() const { return wrap_; }
    void setWrap(bool wrap);
    bool bold() const { return bold_; }
    void setBold(bool bold);
    bool fit() const { return fit_; }
    void setFit(bool fit);
    const std::string& language() const { return language_; }
    void setLanguage(std::string tag);
    // The last drawing ran past its box (by more than a pixel), even after fitting.
    bool overflowed() const { return overflowed_; }
    const std::string& fontFamilies() const { return families_; }
    void setFontFamilies(std::string commaSeparated);
    // A caret before the character that starts at this byte of the text; -1 shows none.
    int caret() const { return caret_; }
    void setCaret(int byteIndex);

    void draw(cairo_t* cr, const UiDrawContext& context) override;
    // Drawn straight, the kept picture's box; through a scale or a turn, or with a caret, unknown.
    bool drawnBounds(cairo_t* cr, const UiDrawContext& context, const Affine& toFrame,
                     PixelBox& out) override;

   private:
    template <class T>
    bool change(T& field, T value);  // marks a visual change when the value is new
    void reportMissingGlyphs(PangoLayout* layout);
    // Shapes the text for drawing at the current matrix; the layout is left to the caller to free.
    PangoLayout* shape(cairo_t* cr, float pixels, const Rect& r);
    PangoLayout* shapeAt(cairo_t* cr, float pixels, const Rect& r) const;
    // Where the shaped block starts in r.
    void place(PangoLayout* layout, const Rect& r, double& x, double& y) const;
    void drawKept(cairo_t* cr, const UiDrawContext& context, float pixels, Color c, float alpha,
                  const cairo_matrix_t& user);
    // Shapes the text again when what it was shaped from changed.
    void keepLayout(cairo_t* cr, float pixels, const Rect& r);

    // What the kept layout was shaped from. A copy of the label shapes its own.
    struct Shaped {
        std::string text, families, language;
        bool bold = false, wrap = false, fit = false;
        TextAlignment alignment = TextAlignment::UpperLeft;
        float pixels = 0, width = 0, height = 0;  // the box only when it shapes the text
    };
    struct KeptLayout {
        PangoLayout* layout = nullptr;
        KeptLayout() = default;
        KeptLayout(const KeptLayout&) {}
        KeptLayout& operator=(const KeptLayout&) { return reset(), *this; }
        ~KeptLayout() { reset(); }
        void reset();
    };
    Shaped shaped_;
    KeptLayout kept_;
    // The colour the kept picture was drawn in, besides the layout; the picture's corner from the
    // text's origin.
    struct Painted {
        float r = -1, g = 0, b = 0;
        bool operator==(const Painted&) const = default;
    };
    Painted painted_;
    Image picture_;
    int pictureX_ = 0, pictureY_ = 0;

    std::string text_;
    float fontSize_ = 40;
    TextAlignment alignment_ = TextAlignment::UpperLeft;
    bool wrap_ = false;
    bool bold_ = false;
    bool fit_ = false;
    bool overflowed_ = false;
    std::string language_;
    std::string families_ = kDefaultFontFamilies;
    int caret_ = -1;
    std::string reportedText_;
};

}  // namespace platform
