// The colour bubble: which choices it shows, how they fade in and out, when they take touches and
// which touches close it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "colour/ChangeShirtColourScript.hpp"
#include "support/StageFixture.hpp"

using namespace stagetest;
using game::BTN_Instantiate;

namespace {

// Three garments of one category. The tee and the blouse have colour choices, while the vest has
// none, so putting the vest on is how tests close the bubble through the wardrobe.
struct Bubble : StageFixture {
    BTN_Instantiate *tee = nullptr, *blouse = nullptr, *vest = nullptr;
    SceneObject *teeColours = nullptr, *blouseColours = nullptr, *teePick = nullptr;

    void SetUp() override {
        // The base fixture goes first, because the registry and the scene used below come from it.
        StageFixture::SetUp();
        open();
        tee = addItem("Tee", registry->TopCategory);
        blouse = addItem("Blouse", registry->TopCategory);
        vest = addItem("Vest", registry->TopCategory);
        teeColours = addColourChoices(tee);
        blouseColours = addColourChoices(blouse);
        // Set on the two garments that were given choices and left alone on the vest.
        tee->ExtraShirtColour = blouse->ExtraShirtColour = true;
        teePick = teeColours->child(0);
        engine.frame();
    }

    platform::UiGroup* group() const { return teeColours->get<platform::UiGroup>(); }
    float alpha() const { return group()->alpha(); }
    // A touch on the colour would reach it and be taken.
    bool takesTouches() const { return reachable(teePick) && accepts(teePick); }
    // Asks for both the animator's flag and the tee's own choices. The flag alone would also be
    // true while the blouse's colours were showing.
    bool isOpen() const { return bubbleAnimator->getBool("isOpen") && teeColours->activeInHierarchy(); }
};

// One frame of a fade as seen after the frame ran.
struct Sample {
    // Seconds on the engine's clock since the garment was tapped, so the expected alpha follows
    // from game time and not from how long the test takes.
    double elapsed;
    float alpha;
    bool touches;
};

}  // namespace

// Opening has to tidy up as well as show. The blouse's choices are on although nothing names them,
// and must go off, while the title, handed over through ObjectToShow, must come back on.
TEST_F(Bubble, OpeningShowsOnlyTheGarmentsChoices) {
    SceneObject* title = scene->create("BubbleTitle", bubble);
    title->setActive(false);
    bubble->get<game::HideItems>()->ObjectToShow = title;
    blouseColours->setActive(true);  // left over from an earlier garment

    tee->TurnItemOn();
    EXPECT_EQ(bubbleControl->ThingToFade, teeColours);
    EXPECT_TRUE(teeColours->activeSelf());
    EXPECT_FALSE(blouseColours->activeSelf());
    EXPECT_TRUE(title->activeSelf());
    EXPECT_TRUE(bubbleAnimator->getBool("isOpen"));
}

TEST_F(Bubble, WithoutAPanelNothingOpens) {
    blouseColours->setActive(true);
    // With Panel null, TurnchildImageOn() must change nothing at all. The tee's choices stay off
    // although ThingToFade names them, and the blouse's leftover choices are not even cleared
    // away.
    bubbleControl->Panel = nullptr;
    bubbleControl->ThingToFade = teeColours;
    bubbleControl->TurnchildImageOn();
    EXPECT_FALSE(teeColours->activeSelf());
    EXPECT_TRUE(blouseColours->activeSelf());
    EXPECT_FALSE(bubbleAnimator->getBool("isOpen"));
}

TEST_F(Bubble, ChoicesFadeInAndOnlyThenTakeTouches) {
    const double opened = engine.time();
    tee->TurnItemOn();
    std::vector<Sample> samples;
    // The forty frames have to outlast the 0.4 second fade, since the last sample is expected to
    // be fully opaque and taking touches.
    for (int i = 0; i < 40; ++i) {
        engine.frame();
        samples.push_back({engine.time() - opened, alpha(), takesTouches()});
    }
    for (const Sample& s : samples) {
        SCOPED_TRACE(testing::Message() << "at " << s.elapsed << " s");
        // Alpha rises in a straight line and stops at 1: after 0.1 seconds it is 0.25, after 0.2
        // seconds 0.5, and from 0.4 seconds on 1.
        EXPECT_NEAR(s.alpha, std::min(s.elapsed / 0.4, 1.0), 1e-4);
        // The small margin leaves out a frame that lands on 0.4 seconds give or take rounding,
        // where either answer is accepted.
        if (s.elapsed < 0.4 - 1e-6) {
            EXPECT_FALSE(s.touches);
        }
        // Checked in one direction only: taking touches requires full alpha, but full alpha may be
        // reached a little before touches are taken.
        if (s.touches) {
            EXPECT_EQ(s.alpha, 1.0f);
        }
    }
    EXPECT_EQ(samples.back().alpha, 1.0f);
    // Without this, choices that never took touches would pass the loop above.
    EXPECT_TRUE(samples.back().touches);
    EXPECT_TRUE(isOpen());
}

TEST_F(Bubble, ClosingHidesTheChoicesAtOnceWhileTheyFadeOut) {
    tee->TurnItemOn();
    // Lets the fade in finish, so that the fade out starts from an alpha of 1 as the formula below
    // assumes.
    frames(40);
    ASSERT_TRUE(takesTouches());

    const double closed = engine.time();
    // The vest has no colours, so putting it on closes the bubble. The checks that follow run
    // before another frame passes: the choices must be gone for touches at once, not when the fade
    // ends.
    vest->TurnItemOn();
    EXPECT_FALSE(bubbleAnimator->getBool("isOpen"));
    EXPECT_FALSE(teeColours->activeSelf());
    EXPECT_FALSE(group()->blocksRaycasts());
    EXPECT_FALSE(group()->interactable());
    for (int i = 0; i < 25; ++i) {
        engine.frame();
        const double elapsed = engine.time() - closed;
        // Falls in a straight line over 0.25 seconds: after 0.1 seconds alpha is 0.6. The group
        // can still be read and faded although its object is already switched off.
        EXPECT_NEAR(alpha(), std::max(1.0 - elapsed / 0.25, 0.0), 1e-4) << "at " << elapsed << " s";
    }
    EXPECT_EQ(alpha(), 0.0f);
}

TEST_F(Bubble, OpeningTwiceEndsOpenAndTakingTouches) {
    tee->TurnItemOn();
    // Ten frames leave the first fade unfinished, so the second opening interrupts it. Alpha
    // starts again from 0, and nothing left of the first fade may keep the bubble from ending open
    // and taking touches.
    frames(10);
    tee->TurnItemOn();
    EXPECT_EQ(alpha(), 0.0f) << "a second fade starts";
    frames(40);
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(alpha(), 1.0f);
    EXPECT_TRUE(takesTouches());
}

TEST_F(Bubble, ClosingNeedsThePanelsAnimator) {
    tee->TurnItemOn();
    frames(40);
    // Panel now points at a different control. The close must then do nothing, neither hiding the
    // choices nor clearing the real animator's flag, so the two do not come apart.
    bubbleControl->Panel = elsewhere;
    bubbleControl->TurnchildImageOff();
    EXPECT_TRUE(teeColours->activeSelf());
    EXPECT_TRUE(bubbleAnimator->getBool("isOpen"));
}

namespace {

enum class Where { OnAColour, InsideTheBubble, OnTheStage, OnAnotherControl };

struct TouchCase {
    const char* name;
    Where where;
    // Either kMouse or a finger's number. The same pointer opens the bubble, makes the pick and
    // does the touch under test.
    int pointer;
    bool staysOpen;
    bool afterAPick = false;  // a colour was picked (which closes the bubble) and the bubble reopened
};

struct BubbleTouch : Bubble, ::testing::WithParamInterface<TouchCase> {
    // Turns the named place into a screen position when it is needed, as the controls exist only
    // once the fixture has been set up. The point for OnTheStage must have no interface element
    // under it, which the test asserts before using it.
    Vec2 point(Where w) const {
        switch (w) {
            case Where::OnAColour:
                return centre(teePick);
            case Where::InsideTheBubble:
                return {450, 200};
            case Where::OnTheStage:
                return {100, 400};
            case Where::OnAnotherControl:
                return centre(elsewhere);
        }
        return {};
    }
};

}  // namespace

TEST_P(BubbleTouch, TouchesInsideKeepItOpenAndTouchesElsewhereCloseIt) {
    const TouchCase& c = GetParam();
    // This tap itself lands outside the bubble. It must not count as a touch elsewhere that closes
    // what it has just opened, which the assertion after the fade makes sure of.
    tapOn(tee->object(), c.pointer);  // the wardrobe button opens the bubble
    frames(40);
    ASSERT_TRUE(isOpen());
    if (c.afterAPick) {
        auto* colour = teePick->add<game::ChangeShirtColourScript>();
        colour->ScriptHolder = holder;
        colour->ColourNumber = 1;
        // The pick is wired to the button and made by a tap, so it passes through the input like a
        // player's touch, instead of being a direct call that the bubble's touch handling would
        // not see.
        teePick->get<platform::Button>()->onClick.addListener([colour] { colour->ChangeShirtColour(); });
        tapOn(teePick, c.pointer);
        ASSERT_FALSE(isOpen()) << "picking a colour closes the bubble";
        tapOn(tee->object(), c.pointer);  // the worn garment offers its colours again
        frames(40);
        ASSERT_TRUE(isOpen());
    }
    ASSERT_TRUE(input.uiElementAt(point(Where::OnTheStage)) == nullptr);

    tap(point(c.where), c.pointer);
    EXPECT_EQ(isOpen(), c.staysOpen);
    // A bubble that had stopped listening to touches would also stay open, so the cases that
    // expect it to stay get one more touch that must close it.
    if (c.staysOpen) {
        tap(point(Where::OnTheStage), c.pointer);
        EXPECT_FALSE(isOpen()) << "a later touch on the stage still closes it";
    }
}

// Each place is tried with mouse and finger. After a pick, the case of touching a colour is left
// out: by then the colour's button carries the picking listener, so a tap on it closes the bubble
// by itself.
INSTANTIATE_TEST_SUITE_P(
    Bubble, BubbleTouch,
    ::testing::Values(
        TouchCase{"MouseOnAColour", Where::OnAColour, platform::Input::kMouse, true},
        TouchCase{"MouseInside", Where::InsideTheBubble, platform::Input::kMouse, true},
        TouchCase{"MouseOnTheStage", Where::OnTheStage, platform::Input::kMouse, false},
        TouchCase{"MouseOnAnotherControl", Where::OnAnotherControl, platform::Input::kMouse, false},
        TouchCase{"FingerOnAColour", Where::OnAColour, 1, true},
        TouchCase{"FingerInside", Where::InsideTheBubble, 1, true},
        TouchCase{"FingerOnTheStage", Where::OnTheStage, 1, false},
        TouchCase{"FingerOnAnotherControl", Where::OnAnotherControl, 1, false},
        TouchCase{"MouseInsideAfterAPick", Where::InsideTheBubble, platform::Input::kMouse, true, true},
        TouchCase{"MouseOnTheStageAfterAPick", Where::OnTheStage, platform::Input::kMouse, false, true},
        TouchCase{"MouseOnAnotherControlAfterAPick", Where::OnAnotherControl, platform::Input::kMouse, false,
                  true},
        TouchCase{"FingerInsideAfterAPick", Where::InsideTheBubble, 1, true, true},
        TouchCase{"FingerOnTheStageAfterAPick", Where::OnTheStage, 1, false, true},
        TouchCase{"FingerOnAnotherControlAfterAPick", Where::OnAnotherControl, 1, false, true}),
    [](const ::testing::TestParamInfo<TouchCase>& param) { return std::string(param.param.name); });

namespace {

// The bubble with its ways off: a take-off button in the tee's card, and a card that holds one
// alone for a pose item, the balloon in her right hand.
struct WayOff : Bubble {
    BTN_Instantiate* balloon = nullptr;
    SceneObject *teeOff = nullptr, *alone = nullptr, *aloneOff = nullptr;

    // The tee's way off lies in the same card as its colours, while the balloon has no colours and
    // relies on the card given to TakeOffOnly. The balloon's right-hand pose flag is what makes it
    // a pose item.
    void SetUp() override {
        Bubble::SetUp();
        teeOff = takeOffButton(teeColours);
        alone = card("TakeOffOnly");
        aloneOff = takeOffButton(alone);
        bubbleControl->TakeOffOnly = alone;
        balloon = addItem("Balloon", registry->AccessoryClothesEtcCategory, {.layer = "Arms"});
        balloon->ThisHasCustomPoseAndHandsRight = true;
        engine.frame();
    }

    // With equal anchors the size is fixed and the position is measured from that point of the
    // parent. With anchors {0, 0} and {1, 1} and no size of its own, the rectangle fills its
    // parent, which is how card() covers the bubble.
    SceneObject* rect(const std::string& name, SceneObject* parent, Vec2 min, Vec2 max, Vec2 at, Vec2 size) {
        SceneObject* o = scene->create(name, parent);
        auto* r = o->add<platform::RectTransform>();
        r->setAnchors(min, max);
        r->setAnchoredPosition(at);
        r->setSizeDelta(size);
        o->add<platform::UiImage>();
        return o;
    }
    SceneObject* card(const std::string& name) {
        SceneObject* o = rect(name, bubble, {0, 0}, {1, 1}, {}, {});
        // Starts switched off, so a test that finds it active knows that the bubble showed it.
        o->setActive(false);
        o->add<platform::UiGroup>();
        o->add<game::UIPointerHandle>();
        return o;
    }
    // Beside the tee's colour, in the bubble's lower half.
    SceneObject* takeOffButton(SceneObject* in) {
        SceneObject* b = rect("TakeOffBTN", in, {0, 0}, {0, 0}, {250, 100}, {100, 100});
        b->add<platform::Button>()->onClick.addListener(
            bubble, [](SceneObject* self) { self->get<game::UnderBubbles>()->TakeOffOffered(); });
        // The list is how the bubble control finds the buttons to show or hide when it offers
        // colours. A button left out of it would not follow the item on offer.
        bubbleControl->TakeOffChoices.push_back(b);
        return b;
    }
    SceneObject* shownCard() const {
        // The animator's flag is asked first, so a card that is still active in a closed bubble
        // does not count as shown.
        if (!bubbleAnimator->getBool("isOpen")) return nullptr;
        for (SceneObject* c : {teeColours, blouseColours, alone})
            if (c->activeInHierarchy()) return c;
        return nullptr;
    }
};

}  // namespace

namespace {

// Cases are built before any fixture exists, so they name its fields by pointers to members, which
// the test resolves with this->*. The lambdas capture nothing, which lets them convert to the
// plain function pointer in taps.
struct OfferCase {
    const char* name;
    void (*taps)(WayOff&);
    SceneObject* WayOff::*card;         // the card shown, or none
    bool takeOff;                       // with its take-off button
    BTN_Instantiate* WayOff::*offered;  // whose item it takes off, or none
};

struct Offers : WayOff, ::testing::WithParamInterface<OfferCase> {};

}  // namespace

TEST_P(Offers, TheBubbleOffersAWayOffForWhatASecondTapKeepsOn) {
    const OfferCase& c = GetParam();
    c.taps(*this);
    EXPECT_EQ(shownCard(), c.card ? this->*c.card : nullptr);
    if (c.card) {
        EXPECT_EQ((this->*c.card)->findChild("TakeOffBTN")->activeSelf(), c.takeOff);
    }
    // When nothing is on offer, OfferedFor is left unchecked, as the card and its button already
    // show whether there is something to tap.
    if (c.offered) {
        EXPECT_EQ(bubbleControl->OfferedFor, (this->*c.offered)->object());
    }
}

INSTANTIATE_TEST_SUITE_P(
    WayOff, Offers,
    ::testing::Values(OfferCase{"AGarmentWithColours", [](WayOff& f) { f.tee->TurnItemOn(); },
                                &WayOff::teeColours, true, &WayOff::tee},
                      OfferCase{"AWornGarmentWithColoursTappedAgain",
                                [](WayOff& f) {
                                    f.tee->TurnItemOn();
                                    f.tee->TurnItemOn();
                                },
                                &WayOff::teeColours, true, &WayOff::tee},
                      OfferCase{"APoseItemPutOnHasNothingToOfferYet",
                                [](WayOff& f) { f.balloon->TurnItemOn(); }, nullptr, false, nullptr},
                      OfferCase{"AWornPoseItemTappedAgainGetsTheWayOffAlone",
                                [](WayOff& f) {
                                    // The first tap puts the balloon on and shows no card. The
                                    // second finds it worn and, instead of taking it off, offers
                                    // the card with the way off alone.
                                    f.balloon->TurnItemOn();
                                    f.balloon->TurnItemOn();
                                },
                                &WayOff::alone, true, &WayOff::balloon},
                      OfferCase{"AWornPoseItemPressedAgainByALoad",
                                [](WayOff& f) {
                                    // The same two presses as in the case before, but the second
                                    // is marked as coming from a load, which must not open the
                                    // bubble. The flag is raised only around that press.
                                    f.balloon->TurnItemOn();
                                    f.registry->JustPressedLoad = true;
                                    f.balloon->TurnItemOn();
                                    f.registry->JustPressedLoad = false;
                                },
                                nullptr, false, nullptr},
                      OfferCase{"ColoursOfAButtonThatCannotTakeItsItemOff",
                                [](WayOff& f) { f.bubbleControl->offerColours(f.teeColours, nullptr); },
                                &WayOff::teeColours, false, nullptr}),
    [](const ::testing::TestParamInfo<OfferCase>& param) { return std::string(param.param.name); });

namespace {

struct TakeOffCase {
    const char* name;
    BTN_Instantiate* WayOff::*item;
    // One tap is enough for the tee, whose card opens as it is put on. The balloon needs two,
    // since its card comes only when it is tapped while worn.
    int taps;  // on its wardrobe button, before the way off is tapped
    SceneObject* WayOff::*takeOff;
};

struct TakesOff : WayOff, ::testing::WithParamInterface<TakeOffCase> {};

}  // namespace

TEST_P(TakesOff, ItsTapTakesTheItemOffAsATakeOffTapAndClosesTheBubble) {
    const TakeOffCase& c = GetParam();
    BTN_Instantiate* item = this->*c.item;
    for (int i = 0; i < c.taps; ++i) tapOn(item->object());
    frames(40);
    ASSERT_TRUE(isWorn(copyOf(item)));
    // The way off must run the same bookkeeping as other wardrobe taps, so the tap is made inside
    // the function that bookkeepingRan() watches.
    EXPECT_TRUE(bookkeepingRan([&] { tapOn(this->*c.takeOff); }));
    EXPECT_FALSE(isWorn(copyOf(item)));
    // The worn copy is not removed but switched off, so copyOf() still finds it afterwards.
    EXPECT_FALSE(copyOf(item)->activeSelf());
    EXPECT_EQ(shownCard(), nullptr) << "the bubble closes";
    // These three matter for the balloon: its custom hand and pose must be undone with it, or her
    // own right arm would stay hidden. For the tee they must simply hold.
    EXPECT_TRUE(registry->CustomHands.empty());
    EXPECT_FALSE(registry->CustomPoseAndHandsRight);
    EXPECT_TRUE(registry->ArmRight->activeSelf()) << "her own arm shows";
}

INSTANTIATE_TEST_SUITE_P(
    WayOff, TakesOff,
    ::testing::Values(TakeOffCase{"AGarmentWithColours", &WayOff::tee, 1, &WayOff::teeOff},
                      TakeOffCase{"APoseItemInHerHand", &WayOff::balloon, 2, &WayOff::aloneOff}),
    [](const ::testing::TestParamInfo<TakeOffCase>& param) { return std::string(param.param.name); });

TEST_F(WayOff, AnItemNoLongerWornIsLeftAsItIs) {
    tee->TurnItemOn();
    frames(40);
    vest->TurnItemOn();  // takes the tee off, as an undo by key might while the bubble stays
    const auto before = worn();
    // Set by hand to name an item that is no longer worn. TakeOffOffered() has to check this for
    // itself: treating the tee as worn would run the bookkeeping or change the outfit.
    bubbleControl->OfferedFor = tee->object();
    EXPECT_FALSE(bookkeepingRan([&] { bubbleControl->TakeOffOffered(); }));
    EXPECT_EQ(worn(), before);
}
