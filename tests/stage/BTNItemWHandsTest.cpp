// The pose buttons: which arms a pose shows and how the long sleeves worn are cut to fit them,
// alone, beside a worn no-hand pose item and beside a pose item with its own hands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/StageFixture.hpp"

using namespace stagetest;
using game::BTN_Instantiate;
using game::BTNItemWHands;
using platform::MaskInteraction;

namespace {

// The value of a cut sleeve: the sprite is drawn only where no mask lies, so an active forearm
// mask removes that part of it.
constexpr auto kOutside = MaskInteraction::VisibleOutsideMask;
constexpr auto kInside = MaskInteraction::VisibleInsideMask;  // never set by the rules: marks "untouched"

// Dresses her in a long-sleeved sweater and a vest without forearm masks, then lets tests press
// pose buttons. Before a press the tests usually force arms and sleeves into the opposite of what
// they expect, so a matching result must have been written by the press and cannot be left over.
struct Poses : StageFixture {
    BTN_Instantiate *sweater = nullptr, *vest = nullptr;
    SceneObject *newLeft = nullptr, *newRight = nullptr;

    void SetUp() override {
        StageFixture::SetUp();
        open();
        sweater = addItem("Sweater", registry->TopCategory);
        vest = addItem("Vest", registry->JacketCategory);
        // Has to come before TurnItemOn, because the worn copy is made from the template and the
        // helpers below read the forearm masks from the copy.
        addLongSleeves(sweater);
        sweater->TurnItemOn();
        vest->TurnItemOn();
        newLeft = addArm("NewArmLeft", true);
        newRight = addArm("NewArmRight", false);
        engine.frame();
    }

    // A side without a new arm gets null, which is how a pose says it brings none there. All poses
    // share the same two arm objects, so a pose must also hide what the one before it showed.
    BTNItemWHands* pose(int number, bool left, bool right) {
        BTNItemWHands* p = addPose("Pose" + std::to_string(number), number);
        p->NewArmLeft = left ? newLeft : nullptr;
        p->NewArmRight = right ? newRight : nullptr;
        return p;
    }
    static platform::SpriteRenderer* sprite(SceneObject* o) { return o->get<platform::SpriteRenderer>(); }
    // The order is right mask, left mask, interaction, while arms() lists left before right. A new
    // left arm alone therefore reads {false, true, kOutside} here and {false, true, true, false}
    // there.
    Sleeve sleeve() const {
        auto* d = copyOf(sweater)->get<game::DragandDrop>();
        return {d->RightForearmMask->activeSelf(), d->LeftForearmMask->activeSelf(),
                sprite(copyOf(sweater))->maskInteraction()};
    }
    // Also puts the vest on kInside whatever s holds, so that a pose touching a garment without
    // long sleeves would show.
    void setSleeve(Sleeve s) {
        auto* d = copyOf(sweater)->get<game::DragandDrop>();
        d->RightForearmMask->setActive(s.right);
        d->LeftForearmMask->setActive(s.left);
        sprite(copyOf(sweater))->setMaskInteraction(s.interaction);
        sprite(copyOf(vest))->setMaskInteraction(kInside);
    }
    // ArmLeft, ArmRight, the new left arm, the new right arm.
    std::vector<bool> arms() const {
        return {registry->ArmLeft->activeSelf(), registry->ArmRight->activeSelf(), newLeft->activeSelf(),
                newRight->activeSelf()};
    }
    // Takes the order that arms() returns and needs all four values, as the indexing is unchecked.
    void setArms(std::vector<bool> on) {
        registry->ArmLeft->setActive(on[0]);
        registry->ArmRight->setActive(on[1]);
        newLeft->setActive(on[2]);
        newRight->setActive(on[3]);
    }
};

}  // namespace

// Each side is settled separately: a new arm hides the base arm and switches on that side's
// forearm mask; without one, the base arm is shown and the mask is off. The sleeve is cut if
// either side has a mask on, otherwise its interaction is None.
TEST_F(Poses, APoseAloneSwapsItsArmsAndCutsTheLongSleeves) {
    struct Case {
        const char* name;
        // The two no-hand flags are raised on the registry by hand with no such item worn. They
        // must not cut a sleeve or hide an arm: with a new left arm and a stale right flag, the
        // right side stays whole.
        bool left, right, noLeft, noRight;
        Sleeve after;
        std::vector<bool> arms;
    };
    const Case cases[] = {
        {"new arms on both sides",
         true,
         true,
         false,
         false,
         {true, true, kOutside},
         {false, false, true, true}},
        {"a new left arm", true, false, false, false, {false, true, kOutside}, {false, true, true, false}},
        {"a new left arm, a stale no-right-hand flag with nothing worn",
         true,
         false,
         false,
         true,
         {false, true, kOutside},
         {false, true, true, false}},
        {"a new right arm", false, true, false, false, {true, false, kOutside}, {true, false, false, true}},
        {"a new right arm, a stale no-left-hand flag with nothing worn",
         false,
         true,
         true,
         false,
         {true, false, kOutside},
         {true, false, false, true}},
        {"no new arms: the base arms come back and the sleeve is whole",
         false,
         false,
         false,
         false,
         {false, false, MaskInteraction::None},
         {true, true, false, false}},
    };
    int number = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted up before use, so the first pose is number 2 and each row selects a number
        // different from the last one.
        BTNItemWHands* p = pose(++number, c.left, c.right);
        setSleeve({!c.after.right, !c.after.left, kInside});
        setArms({!c.arms[0], !c.arms[1], !c.arms[2], !c.arms[3]});
        registry->CustomPoseButNoHandsLeft = c.noLeft;
        registry->CustomPoseButNoHandsRight = c.noRight;
        // Emptied after the setup, so the two pose lines found below come from this press.
        log->clear();
        EXPECT_TRUE(bookkeepingRan([&] { tapOn(p->object()); }));
        EXPECT_EQ(registry->SelectedPose, number);
        EXPECT_TRUE(logged("PoseNumber: " + std::to_string(number)));
        EXPECT_TRUE(logged("SelectedPose: " + std::to_string(number)));
        EXPECT_EQ(registry->CustomArmLeft, c.left);
        EXPECT_EQ(registry->CustomArmRight, c.right);
        EXPECT_EQ(sleeve(), c.after);
        EXPECT_EQ(arms(), c.arms);
        EXPECT_EQ(sprite(copyOf(vest))->maskInteraction(), kInside) << "short sleeves keep their cut";
    }
}

// The item comes off if the pose brings an arm on any side the item marks as having no hand, and
// then it goes as a whole. With both sides marked and only a new left arm, the base right arm
// comes back: {false, true, true, false}. Where the sides do not meet, the item's gap and the
// pose's arm add up.
TEST_F(Poses, APoseTakesOffAWornNoHandItemOnASideItGivesAnArm) {
    struct Case {
        const char* name;
        bool noLeft, noRight, left, right;
        bool takenOff;
        Sleeve after;
        std::vector<bool> arms;
    };
    const Case cases[] = {
        {"no hands, a new left arm",
         true,
         true,
         true,
         false,
         true,
         {false, true, kOutside},
         {false, true, true, false}},
        {"no left hand, a new left arm",
         true,
         false,
         true,
         false,
         true,
         {false, true, kOutside},
         {false, true, true, false}},
        {"no left hand, a new right arm: both stay",
         true,
         false,
         false,
         true,
         false,
         {true, true, kOutside},
         {false, false, false, true}},
        {"no right hand, a new right arm",
         false,
         true,
         false,
         true,
         true,
         {true, false, kOutside},
         {true, false, false, true}},
        {"no hands, new arms on both sides",
         true,
         true,
         true,
         true,
         true,
         {true, true, kOutside},
         {false, false, true, true}},
        {"no hands, no new arms: the item stays",
         true,
         true,
         false,
         false,
         false,
         {true, true, kOutside},
         {false, false, false, false}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BTN_Instantiate* shawl = addItem("Shawl" + std::to_string(n), registry->AccessoryClothesEtcCategory);
        // Set before the shawl is put on, since wearing it is what enters it in CustomNoHands.
        shawl->ThisHasCustomPoseButNoHandsLeft = c.noLeft;
        shawl->ThisHasCustomPoseButNoHandsRight = c.noRight;
        shawl->TurnItemOn();
        ASSERT_EQ(registry->CustomNoHands, game::ObjectList{copyOf(shawl)});
        BTNItemWHands* p = pose(10 + n++, c.left, c.right);
        setSleeve({!c.after.right, !c.after.left, kInside});
        // Inverting the expected arms makes every one of the four need a change, including the
        // base arm on a side the worn item keeps hidden.
        setArms({!c.arms[0], !c.arms[1], !c.arms[2], !c.arms[3]});
        p->ClickedOnItem();
        EXPECT_EQ(copyOf(shawl)->activeSelf(), !c.takenOff);
        EXPECT_EQ(isWorn(copyOf(shawl)), !c.takenOff);
        EXPECT_EQ(registry->CustomNoHands.empty(), c.takenOff) << "a taken-off item leaves the list too";
        // The registry's flags describe the item still worn, so they fall with it and otherwise
        // repeat the row's own marks.
        EXPECT_EQ(registry->CustomPoseButNoHandsLeft, !c.takenOff && c.noLeft);
        EXPECT_EQ(registry->CustomPoseButNoHandsRight, !c.takenOff && c.noRight);
        EXPECT_EQ(sleeve(), c.after);
        EXPECT_EQ(arms(), c.arms);
        if (c.takenOff) {
            shawl->TurnItemOn();
            EXPECT_TRUE(isWorn(copyOf(shawl))) << "the next tap puts it on again";
        }
        // Needed in both outcomes, because a shawl that was taken off has just been put on again.
        // The next round expects its own shawl to be the only entry in CustomNoHands.
        copyOf(shawl)->setActive(false);  // out of the way of the next case
        registry->PurgeAndRenumber();
    }
}

// The gloves bring arms for both sides, so a new arm on either side meets them and takes them off.
// Only a pose without new arms leaves them on.
TEST_F(Poses, APoseOverAPoseItemWithHandsTakesItOffWhereTheyMeet) {
    SceneObject* gloveLeft = addChild("GloveLeft", scene->create("GloveLeftHolder", girl), "Body");
    SceneObject* gloveRight = addChild("GloveRight", scene->create("GloveRightHolder", girl), "Body");
    BTN_Instantiate* gloves = addItem("Gloves", registry->AccessoryClothesEtcCategory);
    gloves->ThisHasCustomPoseAndHandsLeft = gloves->ThisHasCustomPoseAndHandsRight = true;
    gloves->NewArmLeft = gloveLeft;
    gloves->NewArmRight = gloveRight;
    struct Case {
        const char* name;
        bool left, right;
    };
    int number = 20;
    for (const Case& c : {Case{"a new left arm", true, false}, Case{"a new right arm", false, true},
                          Case{"new arms on both sides", true, true}, Case{"no new arms", false, false}}) {
        SCOPED_TRACE(c.name);
        // In each later round this puts the gloves on again after the pose before it took them
        // off, so the case without new arms comes last.
        gloves->TurnItemOn();
        ASSERT_EQ(registry->CustomHands, game::ObjectList{copyOf(gloves)});
        EXPECT_TRUE(gloveLeft->activeSelf() && gloveRight->activeSelf());
        setSleeve({false, false, kInside});
        pose(number++, c.left, c.right)->ClickedOnItem();
        const bool off = c.left || c.right;
        EXPECT_EQ(isWorn(copyOf(gloves)), !off);
        EXPECT_EQ(gloveLeft->activeSelf(), !off) << "the gloves' arms go with them";
        EXPECT_EQ(gloveRight->activeSelf(), !off);
        // A base arm returns only when the gloves are gone and the pose brings none on that side.
        // For a new left arm that gives {false, true, true, false}; with no new arms the gloves'
        // own arms stand in and all four are off.
        EXPECT_EQ(arms(), (std::vector<bool>{off && !c.left, off && !c.right, c.left, c.right}));
        // With the gloves on, both forearms stay cut. Once they are off, only the sides with a new
        // arm are: a new right arm gives {true, false, kOutside}.
        EXPECT_EQ(sleeve(), (Sleeve{!off || c.right, !off || c.left, kOutside}));
        EXPECT_EQ(registry->CustomPoseAndHandsLeft, !off);
    }
}

// An item attached to the pose button makes the press log an error and ignore both new arms,
// though the pose number is still stored and the bookkeeping still runs. The shawl is judged by
// the arms the button holds: it marks the left side, the button has a left arm, so it comes off.
TEST_F(Poses, APoseButtonWithAnItemOfItsOwnOnlyComplains) {
    BTN_Instantiate* shawl = addItem("Shawl", registry->AccessoryClothesEtcCategory);
    shawl->ThisHasCustomPoseButNoHandsLeft = true;
    shawl->TurnItemOn();
    BTNItemWHands* p = pose(5, true, true);
    p->attachedClothingItem = addChild("OldPoseItem", girl);
    // A mix of right and wrong starting values: the base right arm must come back and the new
    // right arm must go, while the other two are already as expected.
    setArms({true, false, false, true});
    setSleeve({true, false, kInside});
    EXPECT_TRUE(bookkeepingRan([&] { p->ClickedOnItem(); }));
    EXPECT_EQ(registry->SelectedPose, 5);
    EXPECT_TRUE(logged("OldPoseItem"));
    EXPECT_TRUE(
        log->contains("THIS ITEM SHOULD NOT HAVE BTNWHANDS, OBSOLTE SCRIPT. Change to BTN Instantiate.",
                      platform::LogLevel::Error));
    EXPECT_FALSE(isWorn(copyOf(shawl))) << "the no-hand item still comes off";
    EXPECT_EQ(arms(), (std::vector<bool>{true, true, false, false})) << "no pose of its own: her arms";
    EXPECT_EQ(sleeve(), (Sleeve{false, false, MaskInteraction::None}));
}

// The second round repeats the press with the flag down, which shows that the flag, and not the
// pose, kept the first one from being recorded.
TEST_F(Poses, APoseWhileAHistoryStateIsPutOnRecordsNothing) {
    for (bool loading : {true, false}) {
        SCOPED_TRACE(loading ? "putting a history state on" : "a player's press");
        registry->ThisisBeingLoadedHistory = loading;
        BTNItemWHands* p = pose(loading ? 30 : 31, true, false);
        EXPECT_EQ(bookkeepingRan([&] { p->ClickedOnItem(); }), !loading);
        EXPECT_TRUE(newLeft->activeSelf()) << "the pose itself is put on either way";
    }
}
