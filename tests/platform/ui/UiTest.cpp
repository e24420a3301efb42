/*
 * Exercises the UI system end to end: rectangle layout, events, controls, labels, images, clipping
 * and transforms. The tests build elements on the fixture's canvas, then either read rectangles
 * and control state after simulated input and engine frames, or render the overlay into an
 * off-screen picture and check its pixels. Drawing and input need no common order: a picture shows
 * the scene as it stands when drawn, while pointer and key input is followed by an engine frame
 * before its effect is checked. Positions are given in 1080x1920 reference units for layout and in
 * 540x960 frame pixels for input and pixels, so most expected numbers are half of those an element
 * was built with.
 */
#include <cairo.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UiFixture.hpp"
#include "platform/core/Log.hpp"
#include "platform/render/GradientMap.hpp"
#include "platform/render/Image.hpp"
#include "platform/render/Material.hpp"
#include "platform/ui/RectClip.hpp"

using namespace platform;
using uitest::UiFixture;

namespace {

// Compares with a tolerance of 0.01 because the expected values come from float arithmetic, such
// as a scale of 720/1080. `what` goes into each failure message, so a table test shows which case
// broke.
void expectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(actual.w, expected.w, 0.01f) << what;
    EXPECT_NEAR(actual.h, expected.h, 0.01f) << what;
}

// Draws the UI alone into a transparent frame; `status` gets the cairo context's at the end.
Image drawUi(Engine& engine, int width, int height, cairo_status_t* status = nullptr) {
    // Cairo draws straight into this image's memory through the surface made below, so the image
    // has to outlive the surface and its bytes must not move before the surface is destroyed.
    Image image(width, height);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(image.bytes(), CAIRO_FORMAT_ARGB32, width,
                                                                   height, image.stride());
    cairo_t* cr = cairo_create(surface);
    UiRenderer ui(engine);
    ui.drawOverlay(cr, width, height);
    // A cairo context keeps the first error it meets and ignores later drawing, so one look at the
    // end covers the whole frame. It has to come before cairo_destroy, after which the context may
    // no longer be used.
    if (status) *status = cairo_status(cr);
    cairo_destroy(cr);
    // Flushing makes cairo finish any pending writes to the image's memory before its pixels are
    // read directly.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return image;
}

// Count and bounding box of the pixels that are not fully transparent; the four edges are
// inclusive. The box starts inside out, so the first inked pixel sets every edge. With no ink,
// count is 0 and the edges keep these start values, so check count before trusting them.
struct Ink {
    int count = 0;
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};

// Scans the part of `r` that lies inside the image, so a rectangle reaching past the frame is cut
// instead of read out of range. Coordinates are truncated to whole pixels and the right and bottom
// limits are exclusive: {0, 0, 540, 960} covers x 0 to 539 and y 0 to 959.
Ink inkIn(const Image& image, const Rect& r) {
    Ink ink;
    for (int y = std::max(0, int(r.y)); y < std::min(image.height(), int(r.y + r.h)); ++y)
        for (int x = std::max(0, int(r.x)); x < std::min(image.width(), int(r.x + r.w)); ++x)
            if (image.pixel(x, y).a > 0) {
                ++ink.count;
                ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

}  // namespace

// Each expected rectangle follows from anchors, pivot and size. For "bottom band" the anchors span
// 1080 x 480, and the size is added to that span: 1080 - 40 = 1040 wide, centred, so x is 20. For
// "top right" the pivot sits at (1080 - 10, 1920 - 20) = (1070, 1900), which puts the lower left
// corner at (970, 1850).
TEST_F(UiFixture, RectanglesFollowAnchorsPivotAndParent) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Rect canvasRect;  // canvas units, y up, 1080 x 1920
    };
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
        {"bottom band", {0, 0}, {1, 0.25f}, {0.5f, 0.5f}, {0, 0}, {-40, 0}, {20, 0, 1040, 480}},
        {"top right", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {970, 1850, 100, 50}},
    };
    for (const Case& c : cases) {
        auto* rect = scene->create(c.name, canvas)->add<RectTransform>();
        rect->setAnchors(c.anchorMin, c.anchorMax);
        rect->setPivot(c.pivot);
        rect->setAnchoredPosition(c.position);
        rect->setSizeDelta(c.size);
        expectRect(rect->canvasRect(), c.canvasRect, c.name);
        const Rect& e = c.canvasRect;  // frame: half size, y flipped
        // Canvas y grows upwards and frame y downwards, so the frame's top edge comes from the
        // canvas rectangle's upper edge. For "top right": 960 - (1850 + 50) / 2 = 10.
        expectRect(rect->screenRect(), {e.x / 2, 960 - (e.y + e.h) / 2, e.w / 2, e.h / 2}, c.name);
    }
    // A child anchors inside its parent's rectangle, not the canvas.
    SceneObject* band = scene->find("bottom band");
    auto* child = scene->create("child", band)->add<RectTransform>();
    child->setAnchors({0, 1}, {0, 1});
    child->setPivot({0, 1});
    child->setAnchoredPosition({10, -10});
    child->setSizeDelta({100, 100});
    // The band is {20, 0, 1040, 480}, so its top-left corner is (20, 480). The child's top-left
    // lies 10 right and 10 below that, at (30, 470), and a height of 100 puts its lower edge at
    // 370.
    expectRect(child->canvasRect(), {30, 370, 100, 100}, "child");
}

TEST_F(UiFixture, CanvasScaleFollowsTheFrameWidth) {
    auto* rect = scene->create("corner", canvas)->add<RectTransform>();
    rect->setAnchors({1, 1}, {1, 1});
    rect->setPivot({1, 1});
    rect->setAnchoredPosition({-10, -20});
    rect->setSizeDelta({100, 50});
    struct Case {
        int width, height;
        Rect screen;
    };
    // Width alone sets the scale, so a 1600-pixel-high frame is 1600 / k = 2400 canvas units tall.
    // The element's top edge is 20 units below that, at 2380, which gives the expected frame y of
    // 1600 - 2380 * k, about 13.3.
    const float k = 720.f / 1080.f;  // the 720-wide frame is wider for its height: the canvas grows taller
    const Case cases[] = {
        {540, 960, {485, 10, 50, 25}},
        {1080, 1920, {970, 20, 100, 50}},
        {720, 1600, {970 * k, 1600 - 2380 * k, 100 * k, 50 * k}},
    };
    for (const Case& c : cases) {
        // No engine frame runs between the new size and the check: the rectangle and the scale
        // have to follow the frame size as soon as they are read.
        input.setFrameSize(c.width, c.height);
        expectRect(rect->screenRect(), c.screen, std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_FLOAT_EQ(canvas->get<Canvas>()->scaleFactor(), c.width / 1080.f);
    }
}

// The padding reads left 20, right 30, top 40, bottom 50. The three active children take 100 + 200
// + 50 plus two gaps of 10, 370 in all. LowerRight ends them at x 1000 - 30 = 970, so A starts at
// 600, and at y 300 - 50 = 250, so A, 60 high, has its top at 190. MiddleCenter splits the spare
// 950 - 370 = 580, so A starts at 20 + 290 = 310.
TEST_F(UiFixture, HorizontalLayoutPlacesActiveChildrenInARow) {
    SceneObject* row = box("Row", 0, 0, 1000, 300);
    auto* layout = row->add<HorizontalLayout>();
    layout->setSpacing(10);
    layout->setPadding({20, 30, 40, 50});
    SceneObject* a = box("A", 0, 0, 100, 60, row);
    SceneObject* b = box("B", 0, 0, 200, 80, row);
    // An inactive child must take neither width nor a gap: counting its 500 units would shift D in
    // every case and the whole row in the centred and right-aligned ones.
    box("Hidden", 0, 0, 500, 10, row)->setActive(false);
    SceneObject* d = box("D", 0, 0, 50, 100, row);
    d->get<RectTransform>()->setPivot({0.5f, 0.5f});  // the layout places the rectangle, whatever the pivot

    struct Case {
        TextAlignment alignment;
        float x[3], top[3];  // reference pixels from the row's top-left corner, for A, B, D
    };
    const Case cases[] = {
        {TextAlignment::UpperLeft, {20, 130, 340}, {40, 40, 40}},
        {TextAlignment::MiddleCenter, {310, 420, 630}, {115, 105, 95}},
        {TextAlignment::LowerRight, {600, 710, 920}, {190, 170, 150}},
    };
    for (const Case& c : cases) {
        layout->setChildAlignment(c.alignment);
        const SceneObject* children[] = {a, b, d};
        for (int i = 0; i < 3; ++i) {
            // screenRect is in frame pixels at half scale, so doubling gives reference pixels. The
            // row starts at the canvas's top-left corner, so no offset needs subtracting.
            const Rect r = children[i]->get<RectTransform>()->screenRect();
            EXPECT_FLOAT_EQ(r.x * 2, c.x[i]) << children[i]->name() << " alignment " << int(c.alignment);
            EXPECT_FLOAT_EQ(r.y * 2, c.top[i]) << children[i]->name() << " alignment " << int(c.alignment);
        }
    }
}

// Pins down what happens when listeners edit the list while it is being invoked: a removed
// listener that has not run yet is skipped, and an added one first runs in the next invoke.
TEST(UiEvent, ListenersChangingTheListDuringInvokeTakeEffectSafely) {
    Event<int> event;
    std::vector<std::string> heard;
    // Declared before the first listener because that lambda captures it by reference; the real id
    // is stored further down, before the first invoke reads it.
    ListenerId second = 0;
    bool added = false;
    event.addListener([&](int v) {
        heard.push_back("first" + std::to_string(v));
        event.removeListener(second);  // not yet called in this invoke: it must not be
        // exchange returns the old value, so "late" is added during the first invoke only. Without
        // the guard each invoke would add another copy.
        if (!std::exchange(added, true))
            event.addListener([&](int w) { heard.push_back("late" + std::to_string(w)); });
    });
    second = event.addListener([&](int v) { heard.push_back("second" + std::to_string(v)); });
    event.invoke(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"first1"}));
    // The first listener removes `second` again although it is already gone, so this call also
    // covers removing an id that is no longer in the list.
    event.invoke(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"first1", "first2", "late2"}));

    Event<> cleared;
    int after = 0;
    // Empties the list from inside a running listener, itself included. The second listener must
    // then not run, and the count must drop to 0.
    cleared.addListener([&] { cleared.removeAllListeners(); });
    cleared.addListener([&] { ++after; });
    cleared.invoke();
    EXPECT_EQ(after, 0);
    EXPECT_EQ(cleared.listenerCount(), 0u);
}

// A listener added with a target object is re-aimed when the tree holding it is copied: a target
// inside the copied tree becomes its counterpart in the copy, while one outside stays the same
// object.
TEST_F(UiFixture, CopiedButtonAimsItsListenerAtTheCopiedTarget) {
    SceneObject* card = scene->create("Card");
    SceneObject* panel = scene->create("Panel", card);
    SceneObject* outside = scene->create("Outside");
    auto* original = card->add<Button>();
    original->onClick.addListener(panel, [](SceneObject* p) { p->setActive(false); });
    original->onClick.addListener(outside, [](SceneObject* o) { o->setName(o->name() + "!"); });

    SceneObject* copy = scene->instantiate(card);
    auto* copied = copy->get<Button>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->onClick.targets(), (std::vector<SceneObject*>{copy->child(0), outside}));
    // Only the copy's own panel may be switched off here. The original's panel is checked to be
    // still active before the original button is invoked, so a listener aimed at the wrong tree
    // shows up.
    copied->onClick.invoke();
    EXPECT_FALSE(copy->child(0)->activeSelf());
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(outside->name(), "Outside!");  // a target outside the copied tree stays shared
    original->onClick.invoke();
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(UiFixture, LabelsDrawKoreanJapaneseAndChineseWithRealGlyphs) {
    const char* texts[] = {"안녕하세요 옷장", "ワードローブを開く", "打开衣柜", "打開衣櫃", "Wardrobe"};
    for (const char* text : texts) {
        SceneObject* o = scene->create(text, canvas);
        auto* rect = o->add<RectTransform>();
        rect->setSizeDelta({1000, 200});  // centred on the canvas
        auto* label = o->add<Label>();
        label->setText(text);
        label->setFontSize(60);
        label->setAlignment(TextAlignment::MiddleCenter);
        label->setColor({1, 1, 1, 1});
        // A new sink for each text, so a message about one text can't be blamed on the next.
        ScopedMemorySink log;
        const Image frame = drawUi(engine, 540, 960);
        const Rect r = rect->screenRect();
        const Ink ink = inkIn(frame, r);
        EXPECT_GT(ink.count, 150) << text;
        // Equal counts for the whole frame and for the rectangle mean no ink fell outside. This
        // holds only while the label is the one thing drawn, which is why each label is switched
        // off at the end of its round.
        EXPECT_EQ(inkIn(frame, {0, 0, 540, 960}).count, ink.count) << text << ": ink outside the rectangle";
        EXPECT_NEAR((ink.left + ink.right) / 2.f, r.x + r.w / 2, 6) << text << ": not centred";
        EXPECT_NEAR((ink.top + ink.bottom) / 2.f, r.y + r.h / 2, 8) << text << ": not centred";
        // The ink count alone proves little, since the placeholder box drawn for a missing
        // character is ink too. The log tells real glyphs from boxes.
        EXPECT_FALSE(log->containsAny("no glyph")) << text;
        o->setActive(false);
    }
}

TEST_F(UiFixture, LabelReportsCharactersNoFontCanShow) {
    auto* label = scene->create("Odd", canvas)->add<Label>();
    label->object()->add<RectTransform>();
    label->setText("\xF4\x8F\xBF\xBD");  // U+10FFFD, private use: no font has it
    ScopedMemorySink log;
    // Two draws of unchanged text, so that a message logged per frame would give two lines and
    // fail the count below.
    drawUi(engine, 540, 960);
    drawUi(engine, 540, 960);
    EXPECT_TRUE(log->contains("no glyph", LogLevel::Error));
    EXPECT_EQ(log->lines().size(), 1u);  // once per text, not once per frame
    EXPECT_EQ(log->lines()[0].text.find("apt install"), std::string::npos) << "no font is meant to have it";
}

// A name far longer than a field shows (as a labels file can hold) still draws what fits, and the
// elements after it still draw: a text wider than cairo's largest image once put the frame's
// context in error, drew nothing more and leaked the pattern cairo made for the failed picture.
TEST_F(UiFixture, ALabelTooLongForOnePictureDrawsAndSoDoesWhatFollowsIt) {
    // The lengths step from an ordinary name to 1,048,576 letters. A cairo image surface can be at
    // most 32767 pixels wide, so a long enough text can't be kept as one picture of its full
    // width.
    struct Case {
        const char* what;
        std::size_t letters;
    };
    const Case cases[] = {
        {"a name a player types", 20},
        {"a name wider than the largest picture", 5000},
        {"a name of a megabyte", std::size_t(1) << 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* o = scene->create("Name", canvas);
        auto* rect = o->add<RectTransform>();
        rect->setSizeDelta({700, 76});  // centred on the canvas
        auto* label = o->add<Label>();
        label->setText(std::string(c.letters, 'W'));
        label->setFontSize(34);
        label->setFit(true);
        label->setColor({0, 0, 0, 1});
        SceneObject* after = box("After", 0, 1600, 200, 200);  // frame (0, 800) to (100, 900)
        cairo_status_t status = CAIRO_STATUS_SUCCESS;
        const Image frame = drawUi(engine, 540, 960, &status);
        // The status is checked apart from the pixels, since a context in error draws nothing more
        // without reporting it by itself.
        EXPECT_EQ(status, CAIRO_STATUS_SUCCESS) << cairo_status_to_string(status);
        EXPECT_GT(inkIn(frame, rect->screenRect()).count, 100) << "the name shows";
        EXPECT_EQ(frame.pixel(50, 850).a, 255) << "the element drawn after it shows";
        scene->destroy(o);
        scene->destroy(after);
        engine.frame();
    }
}

// The line names the characters' fonts from the boxes pango drew, not from the whole text.
TEST_F(UiFixture, LabelSaysWhichFontsToInstallForTheCharactersItCouldNotShow) {
    auto* label = scene->create("Ethiopic", canvas)->add<Label>();
    label->object()->add<RectTransform>();
    label->setText("Ab \xE1\x88\x80");  // U+1200, Ethiopic, after Latin letters every install shows
    ScopedMemorySink log;
    drawUi(engine, 540, 960);
    // Whether the character can be shown depends on the fonts of the machine running the test.
    // Where one has it there is nothing to report, so the test is skipped instead of failing.
    if (!log->containsAny("no glyph")) GTEST_SKIP() << "a font for Ethiopic is installed here";
    ASSERT_EQ(log->lines().size(), 1u);
    const std::string line = log->lines()[0].text;
    EXPECT_NE(line.find("(sudo apt install fonts-noto-core)"), std::string::npos) << line;
}

// Covers drawing order and group alpha together. The two nested groups multiply, 0.5 * 0.5 = 0.25,
// so the white inner box over the green cover gives red 255 * 0.25, about 64, with green still 255
// and full alpha.
TEST_F(UiFixture, DrawingLayersCanvasesChildrenAndGroupAlpha) {
    SceneObject* parent = box("Parent", 0, 0, 400, 400);
    parent->get<UiImage>()->setColor({0, 0, 1, 1});
    SceneObject* child = box("Child", 200, 0, 200, 200, parent);
    child->get<UiImage>()->setColor({1, 0, 0, 1});
    SceneObject* faded = box("Faded", 600, 0, 200, 200);
    faded->add<UiGroup>()->setAlpha(0.5f);
    // Turns off only this element's own image. Its child still draws and still takes its alpha, so
    // the sampled pixel shows the inner box alone.
    faded->get<UiImage>()->setDrawingEnabled(false);
    SceneObject* inner = box("Inner", 0, 0, 200, 200, faded);
    inner->add<UiGroup>()->setAlpha(0.5f);
    // A later canvas with a lower sort order draws first, under the fixture's canvas.
    SceneObject* under = scene->create("Under");
    under->add<Canvas>()->setSortOrder(-1);
    under->add<RectTransform>();
    box("Cover", 0, 0, 1080, 1920, under)->get<UiImage>()->setColor({0, 1, 0, 1});

    const Image frame = drawUi(engine, 540, 960);
    EXPECT_EQ(frame.pixel(150, 50), (Image::Rgba{255, 0, 0, 255}));  // the child over its parent
    EXPECT_EQ(frame.pixel(50, 150), (Image::Rgba{0, 0, 255, 255}));  // the parent outside the child
    const Image::Rgba fade = frame.pixel(350, 50);                   // white at a quarter over green
    EXPECT_EQ(fade.a, 255);
    EXPECT_NEAR(fade.r, 64, 2);
    EXPECT_NEAR(fade.g, 255, 1);
    EXPECT_EQ(frame.pixel(500, 500), (Image::Rgba{0, 255, 0, 255}));  // the low canvas alone
}

// Both boxes are 200 x 200 frame pixels and share a 2:1 sprite. The fitted one keeps the ratio and
// fills a 200 x 100 band, y 50 to 150, so y 20 is empty there; the stretched one is filled at the
// same height.
TEST_F(UiFixture, UiImageFitsOrStretchesItsSpriteAndRecoloursItThroughItsMaterial) {
    auto grey = std::make_shared<Image>(20, 10);  // 2:1
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) grey->setPixel(x, y, {128, 128, 128, 255});
    const Sprite sprite{grey, {10, 5}, 100, "grey"};
    auto* fitted = box("Fitted", 0, 0, 400, 400)->get<UiImage>();  // frame 0..200 square
    fitted->setSprite(sprite);
    fitted->setPreserveAspect(true);
    auto hair = Material::create("Hair", ShaderKind::GradientMap);
    // The map runs from black at 0 to red at 255, so the sprite's grey of 128 comes out as red of
    // about 128 with no green.
    hair->setTexture(kGradientMapTexture, makeGradientMap({{0, {0, 0, 0, 1}}, {255, {1, 0, 0, 1}}}));
    fitted->setMaterial(hair);
    auto* stretched = box("Stretched", 600, 0, 400, 400)->get<UiImage>();  // frame 300..500
    stretched->setSprite(sprite);
    stretched->setColor({0, 1, 0, 1});

    const Image frame = drawUi(engine, 540, 960);
    EXPECT_EQ(frame.pixel(100, 20).a, 0);  // above the fitted 200x100 band
    const Image::Rgba recoloured = frame.pixel(100, 100);
    EXPECT_NEAR(recoloured.r, 128, 3);
    EXPECT_EQ(recoloured.g, 0);
    EXPECT_EQ(recoloured.a, 255);
    const Image::Rgba tinted = frame.pixel(400, 20);  // stretched over the whole square
    // The colour multiplies the sprite: grey 128 times (0, 1, 0) leaves green 128 and removes the
    // red.
    EXPECT_EQ(tinted.r, 0);
    EXPECT_NEAR(tinted.g, 128, 1);
    EXPECT_EQ(tinted.a, 255);
}

// The track spans reference x 100 to 900, so a press at 100 + 0.74 * 800 = 692 means 7.4 on the 0
// to 10 range. Both taps land clear of the 40-wide handle, which stands at 100 and then at 660, so
// they test a press on the track and not a grab.
TEST_F(UiFixture, PressOnTheTrackSetsTheSliderAndDraggingTheHandleMovesIt) {
    SceneObject* o = box("Slider", 100, 100, 800, 80);
    auto* slider = o->add<Slider>();
    SceneObject* handle = scene->create("Handle", box("Area", 0, 0, 800, 80, o));
    handle->add<RectTransform>()->setSizeDelta({40, 0});
    handle->add<UiImage>();
    slider->handleRect = handle;
    slider->setRange(0, 10);
    slider->setWholeNumbers(true);
    std::vector<float> heard;
    slider->onValueChanged.addListener([&](float v) { heard.push_back(v); });

    tap({(100 + 0.74f * 800) / 2, 70});  // 7.4 rounds to 7
    EXPECT_FLOAT_EQ(slider->value(), 7);
    tap({(100 + 0.76f * 800) / 2, 70});
    EXPECT_FLOAT_EQ(slider->value(), 8);
    EXPECT_EQ(heard, (std::vector<float>{7, 8}));

    // Grab the handle 10 reference pixels right of its centre (740): the value stays put...
    slider->setWholeNumbers(false);
    input.pointerDown(0, {750 / 2.f, 70});
    engine.frame();
    EXPECT_FLOAT_EQ(slider->value(), 8);
    // ...and follows the pointer with that offset: the centre lands on 500, the middle of the track.
    for (int step = 1; step <= 6; ++step) {
        // Six steps of 40 take the pointer from 750 to 510. Less the grab offset of 10, the
        // handle's centre ends at 500, and (500 - 100) / 800 is half the range, which is 5.
        input.pointerMove(0, {(750 - 40.f * step) / 2, 70});
        engine.frame();
    }
    input.pointerUp(0, {510 / 2.f, 70});
    engine.frame();
    EXPECT_NEAR(slider->value(), 5, 1e-4f);
    // The slider places its handle through the anchors, which hold the value as a fraction of the
    // track.
    EXPECT_NEAR(handle->get<RectTransform>()->anchorMin().x, 0.5f, 1e-5f);
}

// Follows one field through two edits: the first ends with Return, the second when a press on
// empty space takes the selection away. Each must report its text exactly once.
TEST_F(UiFixture, InputFieldEndsItsEditOnReturnAndOnDeselect) {
    SceneObject* box1 = box("Field", 100, 100, 600, 100);
    auto* field = box1->add<InputField>();
    SceneObject* text = scene->create("Text", box1);
    text->add<RectTransform>();
    auto* label = text->add<Label>();
    field->textComponent = text;
    std::vector<std::string> ended;
    field->onEndEdit.addListener([&](const std::string& s) { ended.push_back(s); });

    tap(centre(box1));
    EXPECT_TRUE(field->isEditing());
    EXPECT_EQ(input.currentSelected(), box1);
    input.textInput("abc");
    // Text and Return are given before the same engine frame, so the edit has to end with the
    // letters typed just ahead of the key.
    input.keyDown("Return");
    engine.frame();
    EXPECT_EQ(ended, (std::vector<std::string>{"abc"}));
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(label->text(), "abc");

    input.textInput("x");  // not editing: ignored
    engine.frame();
    tap(centre(box1));  // still selected; a new press edits again
    input.textInput("日本");
    // Each of these two characters takes three bytes in UTF-8, so cutting a single byte would
    // leave broken text behind.
    input.keyDown("Backspace");  // removes one character, not one byte
    engine.frame();
    EXPECT_EQ(field->text(), "abc日");
    // The caret is a byte offset and not a character count: after "abc日" it is 3 + 3 = 6. A label
    // whose field is not being edited has -1.
    EXPECT_EQ(label->caret(), int(field->text().size()));
    tap({500, 900});  // empty space
    EXPECT_EQ(ended, (std::vector<std::string>{"abc", "abc日"}));
    EXPECT_EQ(input.currentSelected(), nullptr);
    EXPECT_EQ(label->caret(), -1);
}

// The limit of 3 includes the character already there, so only two of the six typed ones fit.
// Counted in bytes, the first character alone would use up the limit.
TEST_F(UiFixture, InputFieldLimitCountsCharactersAndEscapePutsTheTextBack) {
    SceneObject* o = box("Field", 100, 100, 600, 100);
    auto* field = o->add<InputField>();
    field->setText("猫");
    field->setCharacterLimit(3);
    std::vector<std::string> ended;
    field->onEndEdit.addListener([&](const std::string& s) { ended.push_back(s); });
    tap(centre(o));
    input.textInput("한국어입니다");
    engine.frame();
    EXPECT_EQ(field->text(), "猫한국");
    input.keyDown("Escape");
    engine.frame();
    EXPECT_EQ(field->text(), "猫");
    // Escape also ends the edit, so listeners hear once, with the text as it was before typing and
    // not with the discarded input.
    EXPECT_EQ(ended, (std::vector<std::string>{"猫"}));
}

// Turning one toggle on turns the group's current one off, and the log fixes the order: "0-" is
// heard before "2+". The second tap on the toggle that is on must neither turn it off nor notify
// again.
TEST_F(UiFixture, TogglesInAGroupKeepExactlyOneOn) {
    SceneObject* tabs = scene->create("Tabs", canvas);
    tabs->add<ToggleGroup>();
    Toggle* toggles[3];
    std::vector<std::string> heard;
    for (int i = 0; i < 3; ++i) {
        SceneObject* o = box("Tab" + std::to_string(i), 100 + 300.f * i, 100, 200, 100);
        toggles[i] = o->add<Toggle>();
        toggles[i]->group = tabs;
        // `i` is captured by value because the loop variable changes and ends before the listeners
        // run; `heard` is captured by reference and outlives the taps.
        toggles[i]->onValueChanged.addListener(
            [&heard, i](bool on) { heard.push_back(std::to_string(i) + (on ? "+" : "-")); });
    }
    toggles[0]->setIsOn(true);
    tap(centre(toggles[2]->object()));
    tap(centre(toggles[2]->object()));  // the one that is on stays on
    EXPECT_EQ(heard, (std::vector<std::string>{"0+", "0-", "2+"}));
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
}

TEST_F(UiFixture, ControlTintsShowPressedAndDisabledStates) {
    Button* b = button("B", 100, 100, 200, 200, nullptr);
    auto* image = b->object()->get<UiImage>();
    const Vec2 at = centre(b->object());
    input.pointerDown(0, at);
    engine.frame();
    EXPECT_EQ(image->transitionTint(), b->pressedColor());
    input.pointerUp(0, at);
    engine.frame();
    EXPECT_EQ(image->transitionTint(), b->normalColor());
    // Taken just before the field write, so the later comparison shows that the tint change alone
    // marks the picture as changed. Without a new revision, code that redraws only on a change
    // would keep the old colours.
    const auto before = engine.visualRevision();
    b->interactable = false;  // a plain field write still shows by the next frame
    engine.frame();
    EXPECT_EQ(image->transitionTint(), b->disabledColor());
    EXPECT_NE(engine.visualRevision(), before);
}

namespace {

// A 20 x 10 arrow: red on its left half, blue on its right, so a turn or a flip shows.
Sprite arrowSprite() {
    auto image = std::make_shared<Image>(20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            image->setPixel(x, y, x < 10 ? Image::Rgba{255, 0, 0, 255} : Image::Rgba{0, 0, 255, 255});
    return {image, {10, 5}, 100, "arrow"};
}

constexpr Image::Rgba kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255}, kClear{0, 0, 0, 0};

// Samples one pixel, dropping the fraction of the coordinates, and allows 3 levels per channel for
// rounding and filtering. The message carries the position, since a case may sample several
// points.
void expectPixel(const Image& frame, Vec2 at, Image::Rgba expected, const std::string& what) {
    const Image::Rgba got = frame.pixel(int(at.x), int(at.y));
    const std::string where =
        what + " at (" + std::to_string(int(at.x)) + ", " + std::to_string(int(at.y)) + ")";
    EXPECT_NEAR(got.r, expected.r, 3) << where;
    EXPECT_NEAR(got.g, expected.g, 3) << where;
    EXPECT_NEAR(got.b, expected.b, 3) << where;
    EXPECT_NEAR(got.a, expected.a, 3) << where;
}

}  // namespace

// Checks drawing and hit testing against the same sample points, so the two can't drift apart. A
// bar from frame x 50 to 450 scaled to 0.4 about its left edge ends at 50 + 160 = 210: x 200 is
// green and hit, x 220 is clear and missed. The same scale about the centre, 250, covers 170 to
// 330.
TEST_F(UiFixture, ScaledAndTurnedElementsDrawTurnedAndAreHitWhereTheyAreDrawn) {
    struct Sample {
        Vec2 at;             // frame pixels
        Image::Rgba colour;  // kClear: nothing drawn there, and a press there misses the element
    };
    struct Case {
        const char* name;
        Rect place;  // reference pixels from the canvas's top-left corner, before scale and turn
        Vec2 pivot, scale;
        float degrees;
        bool arrow;  // the arrow sprite, else a plain green fill
        std::vector<Sample> samples;
    };
    // Frame pixels are half the reference ones. The bars span frame x 50..450, y 50..100; the arrows
    // frame x 200..300, y 200..250 unturned.
    const Case cases[] = {
        {"a bar filled to 40 % from its left pivot",
         {100, 100, 800, 100},
         {0, 0.5f},
         {0.4f, 1},
         0,
         false,
         {{{60, 75}, kGreen}, {{200, 75}, kGreen}, {{220, 75}, kClear}, {{400, 75}, kClear}}},
        {"a bar scaled to 40 % about its centre",
         {100, 100, 800, 100},
         {0.5f, 0.5f},
         {0.4f, 1},
         0,
         false,
         {{{100, 75}, kClear}, {{180, 75}, kGreen}, {{320, 75}, kGreen}, {{340, 75}, kClear}}},
        {"a bar at 0 %",
         {100, 100, 800, 100},
         {0, 0.5f},
         {0, 1},
         0,
         false,
         {{{50, 75}, kClear}, {{100, 75}, kClear}}},
        {"an arrow turned 180° about its centre",
         {400, 400, 200, 100},
         {0.5f, 0.5f},
         {1, 1},
         180,
         true,
         {{{210, 225}, kBlue}, {{290, 225}, kRed}}},
        {"an arrow turned 180° about its lower left corner",
         {400, 400, 200, 100},
         {0, 0},
         {1, 1},
         180,
         true,
         {{{110, 275}, kBlue}, {{190, 275}, kRed}, {{250, 225}, kClear}}},
        {"an arrow turned 90° counter-clockwise",
         {400, 400, 200, 100},
         {0.5f, 0.5f},
         {1, 1},
         90,
         true,
         {{{250, 185}, kBlue}, {{250, 265}, kRed}, {{210, 225}, kClear}, {{290, 225}, kClear}}},
        {"an arrow flipped by a negative scale",
         {400, 400, 200, 100},
         {0.5f, 0.5f},
         {-1, 1},
         0,
         true,
         {{{210, 225}, kBlue}, {{290, 225}, kRed}}},
    };
    for (const Case& c : cases) {
        SceneObject* o = box(c.name, c.place.x, c.place.y, c.place.w, c.place.h);
        auto* rect = o->get<RectTransform>();
        rect->setPivot(c.pivot);  // the pivot stays where it lies on the unturned rectangle
        // Anchored positions place the pivot, so it is moved along with the pivot change to keep
        // the unscaled rectangle where `place` puts it. For pivot (0, 0) and place {400, 400, 200,
        // 100} this gives (400, -500), which is frame (200, 250); half a turn about that point
        // moves the arrow to x 100 to 200, y 250 to 300.
        rect->setAnchoredPosition(
            {c.place.x + c.pivot.x * c.place.w, -(c.place.y + (1 - c.pivot.y) * c.place.h)});
        o->setLocalScale(Vec3{c.scale.x, c.scale.y, 1});
        o->setRotation(c.degrees);
        auto* image = o->get<UiImage>();
        if (c.arrow)
            image->setSprite(arrowSprite());
        else
            image->setColor({0, 1, 0, 1});
        // A later element draws after it: a squashed one must not stop the drawing.
        SceneObject* after = box("After", 1000, 1800, 40, 40);

        const Image frame = drawUi(engine, 540, 960);
        for (const Sample& s : c.samples) {
            expectPixel(frame, s.at, s.colour, c.name);
            const bool drawn = s.colour.a != 0;
            // A hit is expected exactly where something is drawn, so clear samples also prove that
            // a press there misses the element.
            EXPECT_EQ(raycastUi(engine, s.at).element == o, drawn)
                << c.name << ": hit at (" << s.at.x << ", " << s.at.y << ")";
        }
        // The bar at 0 % has a scale that can't be inverted. Cairo puts a context in error when
        // given such a matrix, and everything after it in the frame would be lost.
        EXPECT_GT(frame.pixel(510, 910).a, 0) << c.name << ": drawing stopped";
        scene->destroy(o);
        scene->destroy(after);
    }
}

// The parent is transformed and only the child is measured. At half size about (250, 150) the
// child's corner (50, 50) moves to (150, 100) and its side shrinks to 50. Under half a turn its x
// range 50 to 150 becomes 350 to 450, and y 50 to 150 becomes 150 to 250.
TEST_F(UiFixture, AScaledOrTurnedParentCarriesItsChildrensRectanglesDrawingAndHits) {
    // The bubble spans frame x 50..450, y 50..250 unscaled, centre (250, 150); its choice sits in its
    // top-left corner, frame x 50..150, y 50..150.
    struct Case {
        const char* name;
        Vec2 scale;
        float degrees;
        Rect choice;    // frame pixels, as drawn
        Vec2 wasThere;  // a frame point the unscaled choice covered and this one does not
    };
    const Case cases[] = {
        {"the bubble opening at half size", {0.5f, 0.5f}, 0, {150, 100, 50, 50}, {75, 75}},
        {"the bubble turned upside down", {1, 1}, 180, {350, 150, 100, 100}, {100, 100}},
    };
    for (const Case& c : cases) {
        SceneObject* bubble = box("Bubble", 100, 100, 800, 400);
        auto* rect = bubble->get<RectTransform>();
        rect->setPivot({0.5f, 0.5f});
        rect->setAnchoredPosition({500, -300});
        bubble->get<UiImage>()->setColor({0, 0, 1, 1});
        int clicks = 0;
        Button* choice = button("Choice", 0, 0, 200, 200, &clicks, bubble);
        choice->object()->get<UiImage>()->setColor({1, 0, 0, 1});
        bubble->setLocalScale(Vec3{c.scale.x, c.scale.y, 1});
        bubble->setRotation(c.degrees);

        expectRect(choice->object()->get<RectTransform>()->screenRect(), c.choice, c.name);
        const Vec2 inside{c.choice.x + c.choice.w / 2, c.choice.y + c.choice.h / 2};
        const Image frame = drawUi(engine, 540, 960);
        expectPixel(frame, inside, kRed, c.name);
        // Compared with red and not with clear, because in the turned case the blue bubble still
        // covers this point; only the choice has left it.
        EXPECT_NE(frame.pixel(int(c.wasThere.x), int(c.wasThere.y)), kRed) << c.name;
        tap(c.wasThere);
        EXPECT_EQ(clicks, 0) << c.name;
        tap(inside);
        EXPECT_EQ(clicks, 1) << c.name;
        scene->destroy(bubble);
        engine.frame();
    }
}

// The label is first measured untransformed, and each case is expected as a change of that
// measurement, so the test doesn't depend on the exact size of the installed font.
TEST_F(UiFixture, LabelsInScaledOrTurnedElementsDrawTransformed) {
    SceneObject* holder = scene->create("Holder", canvas);
    holder->add<RectTransform>()->setSizeDelta({800, 200});  // centred: frame centre (270, 480)
    SceneObject* o = scene->create("Title", holder);
    o->add<RectTransform>()->setSizeDelta({800, 200});
    auto* label = o->add<Label>();
    label->setText("Wardrobe");
    label->setFontSize(80);
    label->setAlignment(TextAlignment::MiddleCenter);
    label->setColor({0, 0, 0, 1});
    const Ink flat = inkIn(drawUi(engine, 540, 960), {0, 0, 540, 960});
    const float flatW = float(flat.right - flat.left), flatH = float(flat.bottom - flat.top);
    // The turned case swaps width and height. That proves a turn only if the two clearly differ.
    ASSERT_GT(flatW, 2 * flatH);

    struct Case {
        const char* name;
        SceneObject* turned;
        Vec2 scale;
        float degrees;
        float width, height;  // of the ink, frame pixels
    };
    const Case cases[] = {
        {"its own element turned 90°", o, {1, 1}, 90, flatH, flatW},
        {"its parent at half size", holder, {0.5f, 0.5f}, 0, flatW / 2, flatH / 2},
        {"its parent stretched twice as tall", holder, {1, 2}, 0, flatW, flatH * 2},
    };
    for (const Case& c : cases) {
        c.turned->setLocalScale(Vec3{c.scale.x, c.scale.y, 1});
        c.turned->setRotation(c.degrees);
        const Ink ink = inkIn(drawUi(engine, 540, 960), {0, 0, 540, 960});
        EXPECT_NEAR(ink.right - ink.left, c.width, 4) << c.name;
        EXPECT_NEAR(ink.bottom - ink.top, c.height, 4) << c.name;
        EXPECT_NEAR((ink.left + ink.right) / 2.f, 270, 4) << c.name << ": not about the pivot";
        EXPECT_NEAR((ink.top + ink.bottom) / 2.f, 480, 4) << c.name << ": not about the pivot";
        // The cases share the same two objects, so each one is put back before the next; otherwise
        // the transforms would add up.
        c.turned->setLocalScale(Vec3{1, 1, 1});
        c.turned->setRotation(0);
    }
}

// A press has to be taken back into the slider's own unturned space. Turned 90°, the track runs up
// from frame y 680 to 280, so a press at y 380 is (680 - 380) / 400 = 0.75. At half width it spans
// x 200 to 400, and x 350 gives 0.75 again.
TEST_F(UiFixture, ATurnedOrScaledSliderFollowsThePointerAlongItsOwnTrack) {
    // The track spans frame x 100..500, y 460..500 unturned, centre (300, 480).
    struct Case {
        const char* name;
        Vec2 scale;
        float degrees;
        Vec2 press;  // frame pixels
        float value;
    };
    const Case cases[] = {
        {"upright, three quarters along", {1, 1}, 0, {400, 480}, 0.75f},
        {"turned 90°: its start at the bottom", {1, 1}, 90, {300, 380}, 0.75f},
        {"turned 90°: near its start", {1, 1}, 90, {300, 660}, 0.05f},
        {"at half width about its centre", {0.5f, 1}, 0, {350, 480}, 0.75f},
    };
    for (const Case& c : cases) {
        SceneObject* o = box("Slider", 200, 920, 800, 80);
        auto* rect = o->get<RectTransform>();
        rect->setPivot({0.5f, 0.5f});
        rect->setAnchoredPosition({600, -960});
        o->setLocalScale(Vec3{c.scale.x, c.scale.y, 1});
        o->setRotation(c.degrees);
        auto* slider = o->add<Slider>();
        tap(c.press);
        EXPECT_NEAR(slider->value(), c.value, 1e-3f) << c.name;
        scene->destroy(o);
        engine.frame();
    }
}

// A label keeps its shaped text as a picture while it stands still; after any change it must look
// as a label made that way from the start looks.
TEST_F(UiFixture, AKeptLabelPictureFollowsEveryChange) {
    using Change = void (*)(Label&);
    const std::pair<const char*, Change> changes[] = {
        {"text", [](Label& l) { l.setText("Shoes and socks"); }},
        {"colour",
         [](Label& l) {
             l.setColor({0.8f, 0.1f, 0.3f, 1});
         }},
        {"see-through",
         [](Label& l) {
             l.setColor({0.8f, 0.1f, 0.3f, 0.5f});
         }},
        {"size", [](Label& l) { l.setFontSize(72); }},
        {"bold", [](Label& l) { l.setBold(true); }},
        {"alignment", [](Label& l) { l.setAlignment(TextAlignment::UpperLeft); }},
        {"wrapped", [](Label& l) { l.setWrap(true); }},
        {"a whole pixel on",
         [](Label& l) {
             // Two reference units are one frame pixel at the fixture's scale of 0.5, so the
             // shaped text itself stays the same and only moves.
             l.object()->get<RectTransform>()->setAnchoredPosition({2, 0});
         }},
        {"half a pixel on",
         [](Label& l) {
             // This puts the label 1.5 frame pixels right and 0.5 up, so it stands between pixels
             // on both axes.
             l.object()->get<RectTransform>()->setAnchoredPosition({3, 1});
         }},
        {"resized",
         [](Label& l) {
             l.object()->get<RectTransform>()->setSizeDelta({300, 200});
         }},
    };
    auto make = [&](const char* name) {
        SceneObject* o = scene->create(name, canvas);
        o->add<RectTransform>()->setSizeDelta({600, 120});
        auto* label = o->add<Label>();
        label->setText("Wardrobe");
        label->setFontSize(60);
        label->setAlignment(TextAlignment::MiddleCenter);
        label->setColor({0, 0, 0, 1});
        return label;
    };
    Label* kept = make("Kept");
    // The label has to be drawn once before the first change, or there would be no kept picture
    // that could go stale.
    drawUi(engine, 540, 960);
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(changes[i].first);
        changes[i].second(*kept);
        const Image shown = drawUi(engine, 540, 960);
        // Hidden while the comparison label draws in the same place, so that the two don't overlap
        // in the expected picture.
        kept->object()->setActive(false);
        Label* fresh = make("Fresh");
        // Changes pile up on the kept label, so the fresh one receives every change up to and
        // including this one before its first draw.
        for (std::size_t j = 0; j <= i; ++j) changes[j].second(*fresh);
        const Image expected = drawUi(engine, 540, 960);
        EXPECT_GT(inkIn(expected, {0, 0, 540, 960}).count, 100);
        int differing = 0;
        for (int y = 0; y < 960; ++y)
            for (int x = 0; x < 540; ++x) differing += shown.pixel(x, y) != expected.pixel(x, y);
        // No tolerance: a kept picture has to match a newly made one in every pixel.
        EXPECT_EQ(differing, 0);
        scene->destroy(fresh->object());
        kept->object()->setActive(true);
        // Draws the kept label again in its present state, so that the next change starts from a
        // label that has just been shown.
        drawUi(engine, 540, 960);
    }
}

// The kept picture is placed by whole pixels; wherever the label stands between pixels it must
// show what pango draws there itself.
TEST_F(UiFixture, AKeptLabelBetweenPixelsDrawsAsPangoDrawsThere) {
    SceneObject* o = scene->create("Between", canvas);
    auto* rect = o->add<RectTransform>();
    rect->setAnchors({0, 1}, {0, 1});
    rect->setPivot({0, 1});
    rect->setSizeDelta({600, 120});
    auto* label = o->add<Label>();
    label->setText("Wardrobe ワードローブ");
    label->setFontSize(60);
    label->setColor({0.3f, 0.1f, 0.5f, 1});
    // In the frame these are 20, 20.3, 20.5, 20.7 and 21.6, so whole, half and other fractional
    // positions are covered.
    for (float x : {40.f, 40.6f, 41.f, 41.4f, 43.2f}) {  // reference pixels: half of them in the frame
        SCOPED_TRACE(x);
        rect->setAnchoredPosition({x, -x});
        const Image shown = drawUi(engine, 540, 960);

        Image expected(540, 960);
        cairo_surface_t* surface = cairo_image_surface_create_for_data(expected.bytes(), CAIRO_FORMAT_ARGB32,
                                                                       540, 960, expected.stride());
        cairo_t* cr = cairo_create(surface);
        PangoLayout* layout = pango_cairo_create_layout(cr);
        PangoFontDescription* font = pango_font_description_from_string(kDefaultFontFamilies);
        // The label's font size of 60 at a canvas scale of 0.5 is 30 pixels. The absolute size is
        // used so that the screen resolution doesn't enter into it.
        pango_font_description_set_absolute_size(font, 30.0 * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        pango_font_description_free(font);
        pango_layout_set_text(layout, label->text().c_str(), -1);
        PangoRectangle logical;
        pango_layout_get_pixel_extents(layout, nullptr, &logical);
        cairo_set_source_rgb(cr, 0.3, 0.1, 0.5);
        // Pango's logical box need not start at its origin, so its offset is taken away to bring
        // the box's top-left corner to the label's corner. The position is (x, -x) with y upwards,
        // hence x / 2 on both frame axes.
        cairo_move_to(cr, x / 2 - logical.x, x / 2 - logical.y);
        pango_cairo_show_layout(cr, layout);
        g_object_unref(layout);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);

        ASSERT_GT(inkIn(expected, {0, 0, 540, 960}).count, 100);
        int differing = 0;
        for (int y = 0; y < 960; ++y)
            for (int px = 0; px < 540; ++px) differing += shown.pixel(px, y) != expected.pixel(px, y);
        EXPECT_EQ(differing, 0);
    }
}

// The window covers frame 50 to 250 on both axes, and what its descendants draw is cut to it. The
// overhang spans frame x 200 to 400, so it shows at 225 and is gone at 275.
TEST_F(UiFixture, AWindowDrawsWhatItsStripLaysOutInsideItAndCutsTheRest) {
    // A page strip is one window wide; turned to its second page it lies left of the window while
    // that page lies inside it.
    SceneObject* window = box("Window", 100, 100, 400, 400);
    // The window's and the strip's own images are off, so a pixel that nothing else covers stays
    // fully transparent.
    window->get<UiImage>()->setDrawingEnabled(false);
    window->add<RectClip>();
    // The strip's own rectangle, frame x -150 to 50, lies wholly outside the window, yet its
    // second page at 50 to 250 has to show. Skipping an element's children because the element
    // itself is out of view would lose that page.
    SceneObject* strip = box("Strip", -400, 0, 400, 400, window);
    strip->get<UiImage>()->setDrawingEnabled(false);
    box("Page1", 0, 0, 400, 400, strip)->get<UiImage>()->setColor({0, 0, 1, 1});
    box("Page2", 400, 0, 400, 400, strip)->get<UiImage>()->setColor({1, 0, 0, 1});
    box("Overhang", 300, 0, 400, 200, window)->get<UiImage>()->setColor({0, 1, 0, 1});

    const Image frame = drawUi(engine, 540, 960);
    EXPECT_EQ(frame.pixel(150, 200), (Image::Rgba{255, 0, 0, 255}));  // the second page, in the window
    EXPECT_EQ(frame.pixel(25, 150).a, 0);                             // the first page, left of it
    EXPECT_EQ(frame.pixel(225, 75), (Image::Rgba{0, 255, 0, 255}));   // the overhang inside the window
    EXPECT_EQ(frame.pixel(275, 75).a, 0);                             // and cut at its edge
}
