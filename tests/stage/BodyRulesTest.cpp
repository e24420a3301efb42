// The body rules: the legs, the eye cover, poses, arm resets and which forearm masks cut a long
// sleeve, from the registry's side and from the wardrobe button's.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/StageFixture.hpp"

using namespace stagetest;
using game::ActiveItems;
using game::BTN_Instantiate;
using platform::MaskInteraction;

namespace {

// Sets pose flags, arms and sleeve masks by hand, calls one rule of the registry or of a wardrobe
// button, and compares what is left. A long sleeve has a mask object per forearm, and its sprite
// is cut while it draws outside the masks; most rules turn on the mask of the side that has a hand
// or arm to show and set the cut with it. The flags and the lists CustomHands and CustomNoHands
// live in the shared registry, so table tests put them back before each case. Arms and sleeves
// start from values that differ from the expected ones where a change must show.
constexpr auto kNone = MaskInteraction::None;
constexpr auto kOutside = MaskInteraction::VisibleOutsideMask;
constexpr auto kInside = MaskInteraction::VisibleInsideMask;  // never set by the rules: marks "untouched"

// Four garments in four holders, so all are worn at once. Sweater, coat and trousers have long
// sleeves and the vest has none; the trousers stand for a long-sleeved item that many of the
// button rules pass over. The four extra arms are two to give to garments or poses and two that
// merely have to be hidden.
struct BodyRules : StageFixture {
    BTN_Instantiate *sweater = nullptr, *coat = nullptr, *vest = nullptr, *trousers = nullptr;
    SceneObject *newLeft = nullptr, *newRight = nullptr, *otherLeft = nullptr, *otherRight = nullptr;

    void SetUp() override {
        StageFixture::SetUp();
        open();
        sweater = addItem("Sweater", registry->TopCategory);
        coat = addItem("Coat", registry->JacketCategory);
        vest = addItem("Vest", registry->DressCategory);
        trousers = addItem("Trousers", registry->PantsCategory, {.layer = "Pants"});
        // Has to come before the taps below, as the copies are made from what the buttons hold at
        // that moment.
        for (BTN_Instantiate* b : {sweater, coat, trousers}) addLongSleeves(b);
        for (BTN_Instantiate* b : {trousers, sweater, coat, vest}) b->TurnItemOn();
        newLeft = addArm("NewArmLeft", true);
        newRight = addArm("NewArmRight", false);
        otherLeft = addArm("OtherLeft", true);
        otherRight = addArm("OtherRight", false);
        engine.frame();
    }

    static game::DragandDrop* drag(BTN_Instantiate* b) { return copyOf(b)->get<game::DragandDrop>(); }
    static platform::SpriteRenderer* sprite(SceneObject* o) { return o->get<platform::SpriteRenderer>(); }
    // The right forearm comes first, then the left, then the sprite's cut, so {false, true,
    // kOutside} means only the left mask is on. Both masks are dereferenced, so this is for
    // long-sleeved items and not for the vest.
    static Sleeve sleeve(BTN_Instantiate* b) {
        auto* d = drag(b);
        return {d->RightForearmMask->activeSelf(), d->LeftForearmMask->activeSelf(),
                sprite(copyOf(b))->maskInteraction()};
    }
    // Writes the same three values that sleeve() reads, to give a case a known start.
    static void setSleeve(BTN_Instantiate* b, Sleeve s) {
        drag(b)->RightForearmMask->setActive(s.right);
        drag(b)->LeftForearmMask->setActive(s.left);
        sprite(copyOf(b))->setMaskInteraction(s.interaction);
    }
    // ArmLeft, ArmRight, the new left and right arms, the other left and right arms.
    std::vector<bool> arms() const {
        std::vector<bool> out;
        for (SceneObject* a :
             {registry->ArmLeft, registry->ArmRight, newLeft, newRight, otherLeft, otherRight})
            out.push_back(a->activeSelf());
        return out;
    }
    // Uses the order of arms(). A shorter list leaves the remaining arms alone; more than six
    // entries would run past the array.
    void setArms(const std::vector<bool>& on) {
        SceneObject* all[] = {registry->ArmLeft, registry->ArmRight, newLeft,
                              newRight,          otherLeft,          otherRight};
        for (std::size_t i = 0; i < on.size(); ++i) all[i]->setActive(on[i]);
    }
    // Clears the registry's flags and both lists, but not the arms or the masks, which the tests
    // set separately.
    void clearPoseFlags() {
        registry->CustomPoseButNoHandsLeft = registry->CustomPoseButNoHandsRight = false;
        registry->CustomPoseAndHandsLeft = registry->CustomPoseAndHandsRight = false;
        registry->CustomArmLeft = registry->CustomArmRight = false;
        registry->CustomNoHands.clear();
        registry->CustomHands.clear();
    }
};

}  // namespace

TEST_F(BodyRules, TheBaseLegsAreCutOnlyWhileTheyAreHidden) {
    // Hidden, shown and hidden again, so that the cut is also seen to come back after it was
    // lifted.
    for (bool hidden : {true, false, true}) {
        SCOPED_TRACE(hidden);
        registry->BaseLegsHidden = hidden;
        // The rules do not set this value, so a sprite that was skipped would still show it.
        sprite(registry->BaseBody)->setMaskInteraction(kInside);
        registry->CheckBaseLegs();
        EXPECT_EQ(sprite(registry->BaseBody)->maskInteraction(), hidden ? kOutside : kNone);
    }
}

TEST_F(BodyRules, TheEyeCoverCutsEveryEyeAndEyebrowPieceButNotTheMouth) {
    SceneObject* eyes = addChild("Eyes", registry->EyeCategory);
    // A second object in the eye holder, to show that the rule goes through the holder's children
    // and does not stop at the first.
    SceneObject* spare = addChild("SpareEyes", registry->EyeCategory);
    SceneObject* brows = addChild("Brows", registry->EyeBrowCategory);
    SceneObject* mouth = addChild("Mouth", registry->MouthCategory);
    // The mouth keeps this marker in both rounds, which shows that it is not written at all, not
    // merely left uncut.
    sprite(mouth)->setMaskInteraction(kInside);
    for (bool covered : {true, false}) {
        SCOPED_TRACE(covered);
        registry->EyesCovered = covered;
        registry->CheckCoverEyes();
        for (SceneObject* o : {eyes, spare, brows})
            EXPECT_EQ(sprite(o)->maskInteraction(), covered ? kOutside : kNone);
        EXPECT_EQ(sprite(mouth)->maskInteraction(), kInside);
    }
}

TEST_F(BodyRules, UpdateSleevesFitsLongSleevesToThePosesHands) {
    struct Case {
        const char* name;
        bool noLeft, noRight, handsLeft, handsRight;
        Sleeve after;
    };
    // Right mask on, left mask off and an untouched cut. The uneven pair shows whether a rule
    // keeps the masks or writes them.
    const Sleeve before{true, false, kInside};
    // A missing hand on either side is decided first: the sleeve is cut and its masks stay, even
    // with both hands flags set. Otherwise the masks follow the hands, so a left hand alone turns
    // the right mask off and the left one on. Without any flag both masks go off and the cut is
    // lifted.
    const Case cases[] = {
        {"no hand on the left: masks as they were", true, false, false, false, {true, false, kOutside}},
        {"no hand on the right", false, true, false, false, {true, false, kOutside}},
        {"no hand wins over a hand", true, false, true, true, {true, false, kOutside}},
        {"hands on both sides", false, false, true, true, {true, true, kOutside}},
        {"a left hand", false, false, true, false, {false, true, kOutside}},
        {"a right hand", false, false, false, true, {true, false, kOutside}},
        {"no pose", false, false, false, false, {false, false, kNone}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The trousers get the same start as the others, so that being passed over can be told
        // from being fitted.
        for (BTN_Instantiate* b : {sweater, coat, trousers}) setSleeve(b, before);
        sprite(copyOf(vest))->setMaskInteraction(kInside);
        registry->CustomPoseButNoHandsLeft = c.noLeft;
        registry->CustomPoseButNoHandsRight = c.noRight;
        registry->CustomPoseAndHandsLeft = c.handsLeft;
        registry->CustomPoseAndHandsRight = c.handsRight;
        registry->UpdateSleeves();
        EXPECT_EQ(sleeve(sweater), c.after);
        EXPECT_EQ(sleeve(coat), c.after);
        EXPECT_EQ(sleeve(trousers), before) << "long-sleeved trousers are left alone";
        EXPECT_EQ(sprite(copyOf(vest))->maskInteraction(), kInside) << "short sleeves are left alone";
    }
}

TEST_F(BodyRules, ResettingTheArmsBringsTheBaseArmsBackAndUncutsEverything) {
    // The two lists are filled with different items because the reset treats them differently:
    // CustomNoHands is emptied and CustomHands is kept.
    registry->CustomNoHands = {copyOf(coat)};
    registry->CustomHands = {copyOf(sweater)};
    // The pose flags survive the reset, while the two CustomArm flags set next do not. Code that
    // resets the arms must not count on the pose being forgotten.
    registry->CustomPoseButNoHandsLeft = registry->CustomPoseAndHandsRight = true;
    registry->CustomArmLeft = registry->CustomArmRight = true;
    // Both base arms off and three of the extra arms on, so the reset has to work in both
    // directions.
    setArms({false, false, true, true, true, false});
    // Trousers and vest are cut as well: the reset lifts the cut from every worn garment, not only
    // from long-sleeved tops.
    for (BTN_Instantiate* b : {sweater, coat, trousers, vest})
        sprite(copyOf(b))->setMaskInteraction(kOutside);

    registry->ResetAllArms();
    EXPECT_EQ(arms(), (std::vector<bool>{true, true, false, false, false, false}));
    EXPECT_TRUE(registry->CustomNoHands.empty());
    EXPECT_EQ(registry->CustomHands, game::ObjectList{copyOf(sweater)});
    EXPECT_TRUE(registry->CustomPoseButNoHandsLeft);
    EXPECT_TRUE(registry->CustomPoseAndHandsRight);
    EXPECT_FALSE(registry->CustomArmLeft);
    EXPECT_FALSE(registry->CustomArmRight);
    for (BTN_Instantiate* b : {sweater, coat, trousers, vest})
        EXPECT_EQ(sprite(copyOf(b))->maskInteraction(), kNone) << b->object()->name();
}

TEST_F(BodyRules, CheckPosesPressesTheStoredPoseButSkipsTheFirstButton) {
    game::BTNItemWHands* wave = addPose("Wave", 3);
    game::BTNItemWHands* point = addPose("Point", 2);
    game::BTNItemWHands* reach = addPose("Reach", 4);
    // Point replaces only the left arm and reach only the right, so the base arm on the other side
    // has to come back. Wave replaces both.
    point->NewArmLeft = newLeft;
    reach->NewArmRight = newRight;
    wave->NewArmLeft = newLeft;
    wave->NewArmRight = newRight;
    // The order matters: wave is first in the row and so is never pressed, although its pose
    // number is still looked up for the arms.
    registry->GirlPoseBTNS = {wave->object(), point->object(), reach->object()};
    struct Case {
        const char* name;
        int pose;
        std::vector<bool> arms;
        bool pressed;
    };
    // The base arms are off and all extra arms on, the reverse of her plain state, so each case
    // has something to change.
    const std::vector<bool> start{false, false, true, true, true, true};
    // Pose 2 belongs to point, which brings a new left arm: ArmLeft stays off, ArmRight comes on
    // and the other extra arms go off. Pose 3 belongs to wave, so both new arms show but no press
    // is logged. Pose 7 and pose 0 both end with the base arms alone.
    const Case cases[] = {
        {"pose 2, second in the row", 2, {false, true, true, false, false, false}, true},
        {"pose 4, last in the row", 4, {true, false, false, true, false, false}, true},
        {"pose 3 is only on the first button: not pressed, but its arms are the pose's",
         3,
         {false, false, true, true, false, false},
         false},
        {"no button has pose 7: her own arms", 7, {true, true, false, false, false, false}, false},
        {"pose 0 resets the arms", 0, {true, true, false, false, false, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setArms(start);
        // An entry that has to be gone afterwards, in the cases without a pressed button too.
        registry->CustomNoHands = {copyOf(vest)};
        // A press is recognised by its log line, so lines from the case before must not be left
        // over.
        log->clear();
        registry->SelectedPose = c.pose;
        registry->CheckPoses();
        EXPECT_EQ(arms(), c.arms);
        EXPECT_EQ(logged("PoseNumber: "), c.pressed);
        EXPECT_TRUE(registry->CustomNoHands.empty()) << "no pose item is worn";
    }
}

TEST_F(BodyRules, OnlyGarmentButtonsRecordTheirCustomArms) {
    struct Case {
        const char* name;
        BTN_Instantiate* BodyRules::*button;
        // The preset values are the registry's flags before the call; left and right are what must
        // be there after it.
        bool withLeft, withRight, presetLeft, presetRight;
        bool left, right;
    };
    // The vest has no arms of its own and finds both flags set: they stay set, so the method only
    // raises flags and never lowers them. The trousers have both arms, yet neither flag is raised.
    const Case cases[] = {
        {"a right arm", &BodyRules::sweater, false, true, false, false, false, true},
        {"a left arm", &BodyRules::coat, true, false, false, false, true, false},
        {"no arms clear nothing", &BodyRules::vest, false, false, true, true, true, true},
        {"trousers are no garment for arms", &BodyRules::trousers, true, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BTN_Instantiate* b = this->*c.button;
        b->NewArmLeft = c.withLeft ? newLeft : nullptr;
        b->NewArmRight = c.withRight ? newRight : nullptr;
        registry->CustomArmLeft = c.presetLeft;
        registry->CustomArmRight = c.presetRight;
        b->DoesThisHaveCustomArms();
        EXPECT_EQ(registry->CustomArmLeft, c.left);
        EXPECT_EQ(registry->CustomArmRight, c.right);
        const bool garment = c.button != &BodyRules::trousers;
        // The condition reads as garment and withLeft together, then the choice. The trousers'
        // copy must hold no arm even though its button has one.
        EXPECT_EQ(drag(b)->NewArmLeft, garment && c.withLeft ? newLeft : nullptr);
        EXPECT_EQ(drag(b)->NewArmRight, garment && c.withRight ? newRight : nullptr);
    }
}

TEST_F(BodyRules, APoseGarmentSwapsTheArmsItReplaces) {
    struct Case {
        const char* name;
        bool noLeft, noRight, handsLeft, handsRight;
        bool trousersInstead;
        std::vector<bool> arms;  // ArmLeft, ArmRight, new left, new right, other left, other right
    };
    // A hand of its own hides the other arms on that side only: with a left hand, ArmLeft and the
    // other left arm go off and the three right arms stay. A missing left hand leaves just
    // ArmRight, while a missing right hand leaves the three left arms as they were.
    const Case cases[] = {
        {"no pose", false, false, false, false, false, {true, true, true, true, true, true}},
        {"no hands at all", true, true, false, false, false, {false, false, false, false, false, false}},
        {"no left hand", true, false, false, false, false, {false, true, false, false, false, false}},
        {"no right hand", false, true, false, false, false, {true, false, true, false, true, false}},
        {"its own left hand", false, false, true, false, false, {false, true, true, true, false, true}},
        {"its own right hand", false, false, false, true, false, {true, false, true, true, true, false}},
        {"its own hands", false, false, true, true, false, {false, false, true, true, false, false}},
        {"trousers do not touch the arms",
         true,
         true,
         true,
         true,
         true,
         {true, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BTN_Instantiate* b = c.trousersInstead ? trousers : sweater;
        b->NewArmLeft = newLeft;
        b->NewArmRight = newRight;
        b->ThisHasCustomPoseButNoHandsLeft = c.noLeft;
        b->ThisHasCustomPoseButNoHandsRight = c.noRight;
        b->ThisHasCustomPoseAndHandsLeft = c.handsLeft;
        b->ThisHasCustomPoseAndHandsRight = c.handsRight;
        // All six start on, so the cases show which arms are hidden, not which are switched on.
        setArms({true, true, true, true, true, true});
        b->CheckSetArms();
        EXPECT_EQ(arms(), c.arms);
    }
}

TEST_F(BodyRules, CheckCustomArmsChoosesWhoFitsTheSleeves) {
    struct Case {
        const char* name;
        std::function<void(BodyRules&)> state;
        Sleeve sweaterAfter;
        // Six values in the order of arms(). Where they equal startArms, the call must have left
        // the arms alone.
        std::vector<bool> arms;
        MaskInteraction coatAfter;
    };
    const Sleeve before{true, false, kInside};
    // Base arms off and the other two on: only the first case, with no flag and both lists empty,
    // resets them.
    const std::vector<bool> startArms{false, false, false, false, true, true};
    // The sources are told apart here. The garment's own arm or a worn pose item's hands fit the
    // sweater's masks. An entry in either list is enough to stop the arms from being reset, even
    // when no flag goes with it. With a no-hand item the sweater is cut on the flagged sides and
    // the item itself, here the coat, is uncut.
    const Case cases[] = {
        {"nothing: the base arms come back, the sleeves stay",
         [](BodyRules&) {},
         before,
         {true, true, false, false, false, false},
         kInside},
        {"the garment's own left arm",
         [](BodyRules& f) { f.registry->CustomArmLeft = true; },
         {false, true, kOutside},
         startArms,
         kInside},
        {"a worn pose item's left hand",
         [](BodyRules& f) {
             f.registry->CustomHands = {copyOf(f.coat)};
             f.registry->CustomPoseAndHandsLeft = true;
         },
         {false, true, kOutside},
         startArms,
         kInside},
        {"a worn pose item's two hands",
         [](BodyRules& f) {
             f.registry->CustomHands = {copyOf(f.coat)};
             f.registry->CustomPoseAndHandsLeft = f.registry->CustomPoseAndHandsRight = true;
         },
         {true, true, kOutside},
         startArms,
         kInside},
        {"a pose item listed without hands flags",
         [](BodyRules& f) { f.registry->CustomHands = {copyOf(f.coat)}; }, before, startArms, kInside},
        {"another no-hand item without its flags",
         [](BodyRules& f) { f.registry->CustomNoHands = {copyOf(f.coat)}; }, before, startArms, kInside},
        {"another no-hand item without hands",
         [](BodyRules& f) {
             f.registry->CustomNoHands = {copyOf(f.coat)};
             f.registry->CustomPoseButNoHandsLeft = f.registry->CustomPoseButNoHandsRight = true;
         },
         {true, true, kOutside},
         startArms,
         kNone},
        {"another no-hand item without a left hand",
         [](BodyRules& f) {
             f.registry->CustomNoHands = {copyOf(f.coat)};
             f.registry->CustomPoseButNoHandsLeft = true;
         },
         {false, true, kOutside},
         startArms,
         kNone},
        {"the garment is the no-hand item itself",
         [](BodyRules& f) { f.registry->CustomNoHands = {copyOf(f.sweater)}; },
         {true, false, kNone},
         startArms,
         kInside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comes before the case's state is applied, since both write the same flags and lists and
        // the previous case's values would otherwise carry over.
        clearPoseFlags();
        setSleeve(sweater, before);
        setSleeve(coat, before);
        setArms(startArms);
        // Lowered each time, so that the call has to raise it for a long-sleeved garment.
        registry->Thishassleeeves = false;
        c.state(*this);
        sweater->CheckCustomArms();
        EXPECT_EQ(sleeve(sweater), c.sweaterAfter);
        EXPECT_EQ(arms(), c.arms);
        EXPECT_EQ(sprite(copyOf(coat))->maskInteraction(), c.coatAfter);
        EXPECT_EQ(sleeve(coat).right, before.right) << "the no-hand item's own masks stay";
        EXPECT_TRUE(registry->Thishassleeeves);
    }
    // The last case left the flag true, so the vest must have lowered it.
    vest->CheckCustomArms();
    EXPECT_FALSE(registry->Thishassleeeves) << "a short-sleeved garment";
    // Raised by hand first: the trousers have long sleeves, so only a value that stays as it was
    // shows that they are passed over. They leave it true here just as they would leave false.
    registry->Thishassleeeves = true;
    trousers->CheckCustomArms();
    EXPECT_TRUE(registry->Thishassleeeves) << "trousers are no garment for sleeves";
}

TEST_F(BodyRules, CheckSleeveFitsTheGarmentToThePoseHandsFirstThenItsOwnArms) {
    struct Case {
        const char* name;
        bool handsLeft, handsRight, armLeft, armRight;
        Sleeve after;
    };
    // Pose hands are looked at first, and the own arms only when there is no pose hand. In the
    // last case a left pose hand meets an own right arm: the left mask alone comes on, and the arm
    // adds nothing.
    const Case cases[] = {
        {"nothing", false, false, false, false, {false, false, kNone}},
        {"pose hands both", true, true, false, false, {true, true, kOutside}},
        {"pose hand left", true, false, false, false, {false, true, kOutside}},
        {"pose hand right", false, true, false, false, {true, false, kOutside}},
        {"own arms both", false, false, true, true, {true, true, kOutside}},
        {"own arm left", false, false, true, false, {false, true, kOutside}},
        {"own arm right", false, false, false, true, {true, false, kOutside}},
        {"a pose hand decides over the own arm", true, false, false, true, {false, true, kOutside}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both masks start opposite to the expected result, so each one has to be written,
        // including those that go off.
        setSleeve(sweater, {!c.after.right, !c.after.left, kInside});
        registry->CustomPoseAndHandsLeft = c.handsLeft;
        registry->CustomPoseAndHandsRight = c.handsRight;
        registry->CustomArmLeft = c.armLeft;
        registry->CustomArmRight = c.armRight;
        registry->Thishassleeeves = false;
        sweater->CheckSleeve();
        EXPECT_EQ(sleeve(sweater), c.after);
        EXPECT_TRUE(registry->Thishassleeeves);
    }
    sweater->Longsleeves = false;
    // An own left arm would fit the left mask on a long sleeve. Without long sleeves the masks
    // keep right on and left off, and the flag raised by the last case is lowered.
    registry->CustomArmLeft = true;
    setSleeve(sweater, {true, false, kInside});
    sweater->CheckSleeve();
    EXPECT_EQ(sleeve(sweater), (Sleeve{true, false, kNone})) << "without long sleeves only the cut goes";
    EXPECT_FALSE(registry->Thishassleeeves);
}

TEST_F(BodyRules, CheckNoHandSleeveCutsEveryOtherLongSleeve) {
    struct Case {
        const char* name;
        bool noLeft, noRight;
        Sleeve after;
    };
    const Sleeve before{false, false, kInside};
    // The mask comes on for the side without a hand: no left hand turns on the left mask only.
    // Without either flag nothing is written, not even the cut.
    const Case cases[] = {
        {"no hands", true, true, {true, true, kOutside}},
        {"no left hand", true, false, {false, true, kOutside}},
        {"no right hand", false, true, {true, false, kOutside}},
        {"hands on both sides", false, false, before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (BTN_Instantiate* b : {sweater, coat, trousers}) setSleeve(b, before);
        registry->CustomNoHands = {copyOf(coat)};
        registry->CustomPoseButNoHandsLeft = c.noLeft;
        registry->CustomPoseButNoHandsRight = c.noRight;
        // Called on the short-sleeved vest: the garment that calls needs no long sleeves of its
        // own for the others to be cut. The trousers are cut too, although UpdateSleeves leaves
        // them alone.
        vest->CheckNoHandSleeve();
        EXPECT_EQ(sleeve(sweater), c.after);
        EXPECT_EQ(sleeve(trousers), c.after) << "every long sleeve worn";
        EXPECT_EQ(sleeve(coat), before) << "the no-hand item itself";
    }
    // The coat is still listed from the loop and both flags are set, so the sweater would be cut
    // if the call came from a garment that counts.
    setSleeve(sweater, before);
    registry->CustomPoseButNoHandsLeft = registry->CustomPoseButNoHandsRight = true;
    trousers->CheckNoHandSleeve();
    EXPECT_EQ(sleeve(sweater), before) << "trousers are no garment for sleeves";
}

TEST_F(BodyRules, WearingAPoseGarmentSetsArmsAndTheOtherSleeves) {
    struct Case {
        const char* name;
        bool noLeft, noRight, handsLeft, handsRight;
        std::vector<bool> arms;
        Sleeve sweaterAfter;
    };
    // The whole path of a tap, where the rules above meet. Missing hands hide the arms on their
    // side and cut the sweater there; own hands show the new arms and cut both sides. The scarf
    // has no flags, so the base arms return, the extra arms go and the sweater's cut is lifted.
    const Case cases[] = {
        {"a shawl with no hands",
         true,
         true,
         false,
         false,
         {false, false, false, false, false, false},
         {true, true, kOutside}},
        {"a shawl with no left hand",
         true,
         false,
         false,
         false,
         {false, true, false, false, false, false},
         {false, true, kOutside}},
        {"gloves with their own hands",
         false,
         false,
         true,
         true,
         {false, false, true, true, false, false},
         {true, true, kOutside}},
        {"a plain scarf brings the base arms back",
         false,
         false,
         false,
         false,
         {true, true, false, false, false, false},
         {false, false, kNone}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearPoseFlags();
        // A mix that matches none of the expected rows. The new left arm starts off, so the gloves
        // have to switch it on and not merely keep it.
        setArms({false, true, false, true, true, true});
        setSleeve(sweater, {false, false, kInside});
        BTN_Instantiate* b = addItem("Pose" + std::to_string(n++), registry->AccessoryClothesEtcCategory);
        // Only an item with its own hand gets an arm to show; the shawls and the scarf have none.
        if (c.handsLeft) b->NewArmLeft = newLeft;
        if (c.handsRight) b->NewArmRight = newRight;
        b->ThisHasCustomPoseButNoHandsLeft = c.noLeft;
        b->ThisHasCustomPoseButNoHandsRight = c.noRight;
        b->ThisHasCustomPoseAndHandsLeft = c.handsLeft;
        b->ThisHasCustomPoseAndHandsRight = c.handsRight;
        b->TurnItemOn();
        EXPECT_EQ(arms(), c.arms);
        EXPECT_EQ(sleeve(sweater), c.sweaterAfter);
        EXPECT_EQ(sprite(copyOf(b))->maskInteraction(), kNone);
        // The list must hold this copy alone when a flag is set. The lists were emptied at the
        // start of the case, so an entry can only come from this tap.
        EXPECT_EQ(registry->CustomNoHands == game::ObjectList{copyOf(b)}, c.noLeft || c.noRight);
        EXPECT_EQ(registry->CustomHands == game::ObjectList{copyOf(b)}, c.handsLeft || c.handsRight);
        // Switching the copy off is not enough by itself: the purge that follows takes it out of
        // the worn list, so the next case starts with the four garments of the fixture.
        copyOf(b)->setActive(false);  // out of the way of the next case
        registry->PurgeAndRenumber();
    }
}
