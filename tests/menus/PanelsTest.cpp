// The wardrobe panel, the side panel and the palette, the overlays and the small show/hide
// behaviours: what each operation leaves shown, flagged and logged.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "menus/BGpatternscript.hpp"
#include "menus/CheckifAnimationEnded.hpp"
#include "menus/CloseWhenOutsideUI.hpp"
#include "menus/FullScreenScript.hpp"
#include "menus/HideThis.hpp"
#include "menus/HideUIimage.hpp"
#include "menus/InvertedToggleEvent.hpp"
#include "menus/NeverShowAgain.hpp"
#include "menus/OnAwakeMask.hpp"
#include "menus/PanelOpener.hpp"
#include "menus/PanelSideOpener.hpp"
#include "menus/ShowThis.hpp"
#include "menus/SpriteScript.hpp"
#include "menus/ToggleTrueFalse.hpp"
#include "stage/MoveSystem.hpp"
#include "support/StageFixture.hpp"

using namespace stagetest;

namespace {

// Shared stage for the panel tests. The panel and the girl get animators that carry bool flags
// only, so the tests compare the state an operation asks for and not an animation that has played
// out.
struct Panels : StageFixture {
    SceneObject *panel = nullptr, *girlView = nullptr, *arrow = nullptr, *deleteBar = nullptr;
    game::PanelOpener* opener = nullptr;
    platform::Animator *panelAnimator = nullptr, *girlAnimator = nullptr;

    // The hook has to be in place before open(), because buildPanel() needs the fixture's canvas,
    // girl, bubble and holder, and the tests use the animators it creates straight after set-up.
    void SetUp() override {
        StageFixture::SetUp();
        beforeLoad = [this] { buildPanel(); };
        open();
    }

    void buildPanel() {
        panel = scene->create("WardrobePanel", canvas);
        panelAnimator = panel->add<platform::Animator>();
        // The flag names must match the ones the opener sets, as closed() and down() read these
        // same names back.
        panelAnimator->addBool("ClosePanel");
        girlAnimator = girl->add<platform::Animator>();
        girlAnimator->addBool("isDown");
        arrow = scene->create("Arrow", canvas);
        deleteBar = scene->create("DeleteBar", canvas);
        SceneObject* o = scene->create("PanelOpener");
        opener = o->add<game::PanelOpener>();
        opener->Panel = panel;
        opener->Girl = girl;
        opener->ArrowIMG = arrow;
        opener->Bubble = bubble;
        // Only the HideDelBTN test looks at this object; the other operations are not checked
        // against it.
        opener->ObjectToHide = deleteBar;
        opener->ScriptHolder = holder;
    }

    // The sense is inverted against "open": a true flag means the panel is away, and for the girl
    // it means she is lowered. In the usual state the two agree, but the table below also starts
    // from states where they differ.
    bool closed() const { return panelAnimator->getBool("ClosePanel"); }
    bool down() const { return girlAnimator->getBool("isDown"); }
};

using Op = std::function<void(game::PanelOpener&)>;
// The operations are held as values so that a table row can list a sequence of them, and so that
// the same operation can be run on the fixture's opener or on a copy of it.
const Op kToggle = [](game::PanelOpener& p) { p.OpenPanel(); };
const Op kClose = [](game::PanelOpener& p) { p.CloseThisPanel(); };
const Op kOpen = [](game::PanelOpener& p) { p.OpenThisPanel(); };
const Op kCloseIfOpen = [](game::PanelOpener& p) { p.ClosePanel(); };

// One row gives the flags before the operations, the operations in order, and what must hold
// afterwards. The arrow is in degrees, counted from the 0 that each row starts with.
struct PanelCase {
    const char* name;
    bool startClosed, startDown;
    std::vector<Op> ops;
    bool closed, down;
    float arrow;
    bool registryClosed;
};

}  // namespace

TEST_F(Panels, OperationsLeaveThePanelTheGirlTheArrowAndTheRegistryInStep) {
    // The arrow turns by half a turn when the panel changes state; it is not set to an angle that
    // belongs to the state. That is why opening a closed panel ends at 180 here: the row starts at
    // 0 and gets one half turn. Two toggles make two half turns and read 0 again, and closing a
    // closed panel leaves 0 because nothing moved.
    const PanelCase cases[] = {
        {"a toggle closes an open panel", false, false, {kToggle}, true, true, 180, true},
        {"two toggles give everything back", false, false, {kToggle, kToggle}, false, false, 0, false},
        {"closing an open panel", false, false, {kClose}, true, true, 180, true},
        {"closing a closed panel only lowers the girl", true, false, {kClose}, true, true, 0, true},
        {"opening a closed panel", true, true, {kOpen}, false, false, 180, false},
        {"opening an open panel raises a lowered girl", false, true, {kOpen}, false, false, 0, false},
        {"ClosePanel on an open panel closes it", false, false, {kCloseIfOpen}, true, true, 180, true},
        {"ClosePanel on a closed panel changes nothing", true, true, {kCloseIfOpen}, true, true, 0, true},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one stage, so each has to put back every value that an earlier row may
        // have changed. The registry's flag is set to agree with the panel's, which is the state
        // the operations expect to find.
        panelAnimator->setBool("ClosePanel", c.startClosed);
        girlAnimator->setBool("isDown", c.startDown);
        arrow->setRotation(0);
        registry->MainPanelClosed = c.startClosed;
        // The bubble is opened again for each row, otherwise the check at the end would pass on
        // the closing done by an earlier row.
        bubbleAnimator->setBool("isOpen", true);
        for (const Op& op : c.ops) op(*opener);
        EXPECT_EQ(closed(), c.closed);
        EXPECT_EQ(down(), c.down);
        EXPECT_FLOAT_EQ(arrow->rotation(), c.arrow);
        EXPECT_EQ(registry->MainPanelClosed, c.registryClosed);
        EXPECT_FALSE(bubbleAnimator->getBool("isOpen")) << "every operation closes the colour bubble";
    }
}

// The line names the flag's value after the toggle. The panel starts open, so the first toggle
// logs True and the second False; as the two texts differ, the second check cannot be met by the
// first line.
TEST_F(Panels, ATogglesLogLineSaysTheNewState) {
    opener->OpenPanel();
    EXPECT_TRUE(logged("ClosePanelTrue"));
    opener->OpenPanel();
    EXPECT_TRUE(logged("ClosePanelFalse"));
}

TEST_F(Panels, UnsetReferencesSkipTheirStepsOnly) {
    // The two bools are what must still happen with that one reference missing. The panel's own
    // row is the only one where both are false: without a panel the operation stops before it
    // reaches the bubble, while a missing girl, arrow or registry costs just its own step.
    struct Case {
        const char* name;
        std::function<void(game::PanelOpener&)> unset;
        bool panelMoves, bubbleCloses;
    };
    const Case cases[] = {
        {"no panel: nothing at all", [](game::PanelOpener& o) { o.Panel = nullptr; }, false, false},
        {"no girl", [](game::PanelOpener& o) { o.Girl = nullptr; }, true, true},
        {"no arrow", [](game::PanelOpener& o) { o.ArrowIMG = nullptr; }, true, true},
        {"no bubble", [](game::PanelOpener& o) { o.Bubble = nullptr; }, true, false},
        {"no registry", [](game::PanelOpener& o) { o.ScriptHolder = nullptr; }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The copy points at the same panel and bubble as the fixture's opener, so closed() and
        // the bubble's flag still show what it does, while the reference cleared next stays set in
        // the original.
        game::PanelOpener o = *opener;  // a fresh copy with every reference set
        c.unset(o);
        // Each of these three closes an open panel, so one expectation serves them all.
        // OpenThisPanel is left out because the panel starts open here and opening it would move
        // nothing.
        for (const Op& op : {kToggle, kClose, kCloseIfOpen}) {
            panelAnimator->setBool("ClosePanel", false);
            bubbleAnimator->setBool("isOpen", true);
            op(o);
            EXPECT_EQ(closed(), c.panelMoves);
            EXPECT_EQ(!bubbleAnimator->getBool("isOpen"), c.bubbleCloses);
        }
    }
}

// The second call carries no expectation; it passes by returning without using the null reference.
TEST_F(Panels, HideDelBTNHidesItsObject) {
    opener->HideDelBTN();
    EXPECT_FALSE(deleteBar->activeSelf());
    opener->ObjectToHide = nullptr;
    opener->HideDelBTN();  // nothing to hide: nothing happens
}

TEST_F(Panels, SidePanelAndPaletteFollowTheirOperations) {
    SceneObject* side = scene->create("SidePanel", canvas);
    // The two flags have opposite senses: Open true means the side panel is out, ClosePalette true
    // means the palette is folded. Both start true, so the stage begins with the side panel out
    // and the palette folded.
    side->add<platform::Animator>()->addBool("Open", true);
    SceneObject* paletteCanvas = scene->create("PaletteCanvas", canvas);
    SceneObject* palette = scene->create("ColourPalette", paletteCanvas);
    palette->add<platform::Animator>()->addBool("ClosePalette", true);
    // The opener is a plain local object and not a component in the scene, so nothing but the
    // direct calls below acts on the panel and the palette.
    game::PanelSideOpener s;
    s.SidePanel = side;
    s.ColourPalette = palette;
    s.ColourCanvas = paletteCanvas;
    using S = game::PanelSideOpener;
    using SideOp = std::function<void(S&)>;
    const SideOp close = [](S&x) { x.CloseSidePanel(); }, open = [](S&x) { x.OpenSidePanel(); },
                 toggle = [](S&x) { x.ToggleSidePanel(); }, fold = [](S&x) { x.OpenCloseColourPalette(); },
                 closePalette = [](S&x) { x.CloseColourPalette(); };
    // usesPalette is an expected result, not an input: it says whether the palette's canvas must
    // be on after the operations.
    struct Case {
        const char* name;
        std::vector<SideOp> ops;
        bool usesPalette;
        bool sideOpen, paletteClosed;
    };
    // Folding twice takes ClosePalette from true to false and back to true, yet the canvas stays
    // on, since folding the palette does not hide the canvas it sits on. The side panel's
    // operations must leave that canvas off.
    const Case cases[] = {
        {"close the side panel", {close}, false, false, true},
        {"and open it again", {close, open}, false, true, true},
        {"the handle toggles it", {toggle}, false, false, true},
        {"the palette button unfolds the folded palette", {fold}, true, true, false},
        {"and folds it again", {fold, fold}, true, true, true},
        {"closing folds an open palette", {fold, closePalette}, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        side->get<platform::Animator>()->setBool("Open", true);
        palette->get<platform::Animator>()->setBool("ClosePalette", true);
        // Switched off for each row, so that a canvas found on afterwards was turned on by the
        // row's own operations.
        paletteCanvas->setActive(false);
        for (const SideOp& op : c.ops) op(s);
        EXPECT_EQ(s.sidePanelOpen(), c.sideOpen);
        EXPECT_EQ(s.paletteClosed(), c.paletteClosed);
        EXPECT_EQ(paletteCanvas->activeSelf(), c.usesPalette) << "the palette's canvas shows when it is used";
    }
}

// The component sits on the very object it hides, so its first frame cannot come until the first
// tap has shown it. If that frame put the remembered state back to closed, the second tap would
// open again and the second entry would be true instead of false.
TEST_F(Panels, AToggleOnTheOverlayItShowsOpensAndClosesWithOneTapEach) {
    SceneObject* overlay = scene->create("Overlay", canvas);
    auto* toggle = overlay->add<game::ToggleTrueFalse>();
    toggle->ObjectToToggle = overlay;
    overlay->setActive(false);
    std::vector<bool> shown;
    for (int tap = 0; tap < 4; ++tap) {
        toggle->ToggleOpen();
        frames(1);  // the toggle's first frame runs after the first opening
        shown.push_back(overlay->activeSelf());
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false}));
}

// Here the toggle lives on another object, so it keeps running while the overlay is hidden and its
// remembered state can fall behind what is on the screen.
TEST_F(Panels, AToggleFollowsAnOverlayClosedByOtherMeans) {
    SceneObject* overlay = scene->create("Overlay", canvas);
    SceneObject* gear = scene->create("Gear", canvas);
    auto* toggle = gear->add<game::ToggleTrueFalse>();
    toggle->ObjectToToggle = overlay;
    overlay->setActive(false);
    toggle->ToggleOpen();  // before its first frame: it starts from closed
    EXPECT_TRUE(overlay->activeSelf());
    frames(1);
    // The overlay is switched off without telling the toggle. If the next tap went by the
    // remembered state alone, it would close an overlay that is already hidden, and the user would
    // have to tap twice.
    overlay->setActive(false);  // a tap outside closed it
    toggle->ToggleOpen();
    EXPECT_TRUE(overlay->activeSelf()) << "one tap opens it again";
    EXPECT_TRUE(toggle->OpenUI);
    toggle->ClosethisUI();
    EXPECT_FALSE(overlay->activeSelf());
}

namespace {

// Adds a full-screen view with a backdrop and a picture to the panel stage. The closer on the
// backdrop is given the picture and the view, so it can tell a tap on the picture from one beside
// it and switch the whole view off.
struct Overlay : Panels {
    SceneObject *view = nullptr, *backdrop = nullptr, *picture = nullptr;
    void SetUp() override {
        Panels::SetUp();
        view = scene->create("FullScreenView", canvas);
        // Anchors at opposite corners with no extra size stretch the view over its parent; the
        // backdrop gets the same, so it covers the area around the picture.
        view->add<platform::RectTransform>()->setAnchors({0, 0}, {1, 1});
        view->get<platform::RectTransform>()->setSizeDelta({0, 0});
        backdrop = scene->create("Backdrop", view);
        backdrop->add<platform::RectTransform>()->setAnchors({0, 0}, {1, 1});
        backdrop->get<platform::RectTransform>()->setSizeDelta({0, 0});
        backdrop->add<platform::UiImage>();
        picture = scene->create("Picture", view);
        auto* r = picture->add<platform::RectTransform>();
        r->setSizeDelta({600, 600});
        picture->add<platform::UiImage>();
        auto* seen = picture->add<game::FullScreenScript>();
        seen->ScreenshotCanvas = view;
        auto* closer = backdrop->add<game::CloseWhenOutsideUI>();
        closer->goWithFullScreenScriptInIt = picture;
        closer->ScreenshotCanvas = view;
        // The frame runs with the view already hidden, so each test opens it from a settled,
        // closed state.
        view->setActive(false);
        frames(1);
    }
};

}  // namespace

TEST_F(Overlay, ATapOutsideThePictureClosesTheViewAndOneOnItDoesNot) {
    struct Case {
        const char* name;
        // Either a touch, here number 1, or the mouse. The difference matters because a touch can
        // arrive with no hover before it, while the mouse may have entered and left the picture
        // first.
        int pointer;
        bool onPicture, hoverFirst;
        bool closes;
    };
    const Case cases[] = {
        {"a first touch outside, nothing hovered before", 1, false, false, true},
        {"a touch on the picture", 1, true, false, false},
        {"the mouse outside after hovering the picture", platform::Input::kMouse, false, true, true},
        {"the mouse on the picture", platform::Input::kMouse, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A row can end with the mouse over the picture, and that hover must not carry over into
        // the next one.
        input.pointerMove(platform::Input::kMouse, {5, 5});  // the mouse rests on the stage
        frames(1);
        view->setActive(true);
        // Gives the behaviours in the view a frame while shown before the tap arrives.
        frames(1);
        // Hovering first and then tapping outside checks that an earlier visit to the picture is
        // forgotten once the mouse has left it.
        if (c.hoverFirst) {
            input.pointerMove(platform::Input::kMouse, centre(picture));
            frames(1);
        }
        tap(c.onPicture ? centre(picture) : Vec2{20, 900}, c.pointer);
        EXPECT_EQ(!view->activeSelf(), c.closes);
        // Rows whose tap must not close the view leave it open, so it is hidden here before the
        // next row shows it again.
        view->setActive(false);
    }
}

TEST_F(Panels, SmallShowAndHideBehaviours) {
    SceneObject* masked = scene->create("Masked", canvas);
    // The object is off while the mask is added, so its references can be filled in before it
    // first wakes. Waking shows both masks and hides the third object; switching off takes back
    // the masks only.
    masked->setActive(false);
    SceneObject* maskA = scene->create("MaskA", canvas);
    SceneObject* maskB = scene->create("MaskB", canvas);
    SceneObject* hidden = scene->create("Hidden", canvas);
    maskA->setActive(false);
    maskB->setActive(false);
    auto* mask = masked->add<game::OnAwakeMask>();
    mask->MaskToShow = maskA;
    mask->MaskToShow2 = maskB;
    mask->ObjToHide = hidden;
    masked->setActive(true);
    EXPECT_TRUE(maskA->activeSelf() && maskB->activeSelf());
    EXPECT_FALSE(hidden->activeSelf());
    masked->setActive(false);
    EXPECT_FALSE(maskA->activeSelf() || maskB->activeSelf());
    EXPECT_FALSE(hidden->activeSelf()) << "what the mask hid stays hidden";

    SceneObject* hint = scene->create("Hint", canvas);
    hint->setActive(false);
    // The flag has to be set while the object is off. The check follows setActive(true) with no
    // frame between, so the hint must hide itself during that very call.
    hint->add<game::NeverShowAgain>()->ThisHasBeenShownBefore = true;
    hint->setActive(true);
    EXPECT_FALSE(hint->activeSelf());

    SceneObject* seenOnce = scene->create("SeenOnce", canvas);
    // No frame runs before the check: adding the component to an active object is enough to hide
    // it.
    seenOnce->add<game::HideThis>();
    EXPECT_FALSE(seenOnce->activeSelf());
    SceneObject* later = scene->create("Later", canvas);
    later->add<game::ShowThis>();
    later->setActive(false);
    EXPECT_FALSE(later->activeSelf()) << "ShowThis acts before its first frame only";

    SceneObject* card = scene->create("Card", canvas);
    auto* own = card->add<platform::UiImage>();
    // The child and its image exist before the behaviour is added, because the check comes at
    // once, without a frame. Images are disabled on the card itself and below it, while the
    // objects stay as they are.
    auto* inner = scene->create("Inner", card)->add<platform::UiImage>();
    card->add<game::HideUIimage>();
    EXPECT_FALSE(own->enabled());
    EXPECT_FALSE(inner->enabled());

    auto* sprite = scene->create("Sprite", girl)->add<platform::SpriteRenderer>();
    auto* spriteScript = sprite->object()->add<game::SpriteScript>();
    // Only the renderer is switched, not its object, so the script stays reachable to turn the
    // sprite on again.
    spriteScript->TurnSpriteOff();
    EXPECT_FALSE(sprite->enabled());
    spriteScript->TurnSpriteOn();
    EXPECT_TRUE(sprite->enabled());
}

TEST_F(Panels, AnInvertedToggleRaisesTheNegatedValue) {
    SceneObject* o = scene->create("Mute", canvas);
    auto* toggle = o->add<platform::Toggle>();
    auto* inverted = o->add<game::InvertedToggleEvent>();
    std::vector<bool> heard;
    // Listening starts before the first frame, so an event raised by the start itself would show
    // up as an extra entry in front of the two expected ones.
    inverted->onValueChangedInverse.addListener([&](bool v) { heard.push_back(v); });
    frames(1);
    toggle->setIsOn(true);
    toggle->setIsOn(false);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST_F(Panels, AnimationFlagsAreRaisedAndLoweredByEvents) {
    SceneObject* o = scene->create("Flagged", canvas);
    auto* ended = o->add<game::CheckifAnimationEnded>();
    // One flag method is called by its name, as an event on the stage would do it, and Done shows
    // that the name was found; the other is called directly.
    EXPECT_EQ(ended->invoke("TriggerboolClosed", ""), platform::InvokeResult::Done);
    EXPECT_TRUE(ended->AnimationEnded);
    ended->TriggerboolOpen();
    EXPECT_FALSE(ended->AnimationEnded);
}

TEST_F(Panels, TheBackgroundPatternLiesInTheScreenPlaneAndRepeats) {
    SceneObject* templ = scene->create("Heart", nullptr);
    templ->setActive(false);
    // Each call lays a pattern of its own at the same place. The settings go in before the frame,
    // since that is when the copies are made.
    auto lay = [&](float gridX, float gridY, int seed) {
        SceneObject* bg = scene->create("Pattern");
        bg->setLocalPosition(Vec3{-4, 3, 5});
        auto* p = bg->add<game::BGpatternscript>();
        p->PatternTemplate = templ;
        p->gridX = gridX, p->gridY = gridY, p->spacing = 2, p->seed = seed;
        frames(1);
        return bg;
    };
    SceneObject* a = lay(3, 2, 7);
    ASSERT_EQ(a->childCount(), 6u);
    // A set compares the places without regard to order. With spacing 2 from the corner (-4, 3),
    // column 2 of row 1 lies at -4 + 2*2 = 0 and 3 + 1*2 = 5; two copies on one place would leave
    // the set short of six.
    std::set<std::pair<float, float>> places;
    for (SceneObject* c : a->children()) {
        places.insert({c->position().x, c->position().y});
        EXPECT_FLOAT_EQ(c->position().z, 5) << "every copy lies in the pattern's plane";
        // The template is switched off, so each copy has to be switched on by the script.
        EXPECT_TRUE(c->activeSelf());
    }
    EXPECT_EQ(places,
              (std::set<std::pair<float, float>>{{-4, 3}, {-2, 3}, {0, 3}, {-4, 5}, {-2, 5}, {0, 5}}));
    SceneObject* b = lay(3, 2, 7);
    for (std::size_t i = 0; i < a->childCount(); ++i)
        EXPECT_FLOAT_EQ(a->child(i)->rotation(), b->child(i)->rotation())
            << "the same seed lays the same turns";
    // Without this, a script that gave every copy one fixed turn would pass the seed check as
    // well.
    EXPECT_NE(a->child(0)->rotation(), a->child(1)->rotation());
    // A grid with no columns or no rows is accepted and lays nothing.
    EXPECT_EQ(lay(0, 4, 7)->childCount(), 0u);
    EXPECT_EQ(lay(4, 0, 7)->childCount(), 0u);
}

TEST_F(Panels, CarryingAnOlderItemSlidesTheWardrobePanelAwayUntilItIsLetGo) {
    // The registry holds the opener's object, not the component; the carried item finds the
    // wardrobe panel through it.
    registry->PanelOpener = opener->object();
    auto* scarf = addItem("Scarf", registry->AccessoryCategory, {.olderDrag = true});
    scarf->TurnItemOn();
    auto* carried = copyOf(scarf)->get<game::MoveSystem>();
    ASSERT_NE(carried, nullptr);
    // The drag is set by hand instead of being played with a pointer; the next frame then sees an
    // item on the move.
    carried->moving = true;
    frames(1);
    EXPECT_TRUE(closed()) << "the panel behind the registry's opener slides away";
    // No frame follows the release, so the panel must be called back within this call.
    carried->onPointerUp({});
    EXPECT_FALSE(closed()) << "and comes back when the item is let go";
}
