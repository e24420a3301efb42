// A look restored on the real stage is drawn exactly as it was: undo then redo, and a slot saved
// then loaded, leave her portrait the same pixel for pixel, whatever colours and pieces she wears.
// And the picture rule the monkey keeps around those steps names a change that only shows.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "app/GameHost.hpp"
#include "app/ScriptRunner.hpp"
#include "app/ScriptTargets.hpp"
#include "app/StageChecks.hpp"
#include "editing/ClickFace.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "saving/Player.hpp"
#include "stage/ActiveItems.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

namespace {

using platform::SceneObject;

class Stage : public testsupport::LiveStage {
   public:
    using LiveStage::LiveStage;
    // The hand drawn over the worn balloon's arm (its template shares its path).
    platform::SpriteRenderer* balloonHand() {
        for (SceneObject* e : registry().PlayerSelectedActiveItem)
            if (e->activeInHierarchy() && e->name().starts_with("Balloon") && e->childCount() > 0)
                return e->child(0)->get<platform::SpriteRenderer>();
        return nullptr;
    }
};

// The round trips: each leaves the look on the stage as it found it.
const char* const kUndoRedo =
    "call ScriptHolder ActiveItems.ThingsThatUpdateEveryClick\n"
    "press Ctrl+Z\nframes 1\npress Ctrl+Y\nframes 1\n";
const char* const kSaveLoad =
    "call Player Player.Selectedslot1\ncall Player Player.SavePlayer\n"
    "call Player Player.LoadPlayer\nframes 1\n";

struct Look {
    const char* name;
    const char* dress;  // script lines that dress her
};

const Look kLooks[] = {
    {"a held balloon after a skin change",
     "call BalloonBTN BTN_Instantiate.TurnItemOn\ncall SkinColour3 ChangeSkinColour.ChangeToSkinColour\n"},
    {"a skin change, then a held balloon",
     "call SkinColour5 ChangeSkinColour.ChangeToSkinColour\ncall BalloonBTN BTN_Instantiate.TurnItemOn\n"},
    {"a top put on and taken off again",
     "call StripedTopBTN BTN_Instantiate.TurnItemOn\ncall StripedTopBTN BTN_Instantiate.TurnItemOn\n"},
    {"a second colour on the default hair", "call HairColour3Dye ChangeSecondHairColour.ChangeColour\n"},
    {"a second colour, then long back hair",
     "call HairColour3Dye ChangeSecondHairColour.ChangeColour\ncall LongStraightBTN BTNHair.ClickedOnItem\n"},
    {"long back hair, then a second colour",
     "call LongStraightBTN BTNHair.ClickedOnItem\ncall HairColour4Dye ChangeSecondHairColour.ChangeColour\n"},
    {"a second colour, then the back hair deleted",
     "call HairColour3Dye ChangeSecondHairColour.ChangeColour\ncall DefaultHairBackBTN "
     "BTNHair.ClickedOnItem\n"
     "call ButtonDelete BTN_Delete.DeleteLatest\n"},
    {"a second colour not kept, then other hair",
     "call HairColour3Dye ChangeSecondHairColour.ChangeColour\ncall BobBTN BTNHair.ClickedOnItem\n"},
    {"a second colour kept onto other hair",
     "call HairColour3Dye ChangeSecondHairColour.ChangeColour\ncall ScriptHolder "
     "ActiveItems.TurnSecondColourOn\n"
     "call BraidsBTN BTNHair.ClickedOnItem\n"
     "call LongWavesBTN BTNHair.ClickedOnItem\ncall SideBraidBTN BTNHair.ClickedOnItem\n"},
    {"the peace pose pressed over the shopping jacket's bag arm",
     "call ShoppingJacketBTN BTN_Instantiate.TurnItemOn\ncall PosePeaceBTN BTNItemWHands.ClickedOnItem\n"},
    {"the shopping jacket put on over the peace pose",
     "call PosePeaceBTN BTNItemWHands.ClickedOnItem\ncall ShoppingJacketBTN BTN_Instantiate.TurnItemOn\n"},
    {"the tops cleared over a worn under-garment",
     "call SportsTopBTN BTN_Instantiate.TurnItemOn\ncall BlouseBTN BTN_Instantiate.TurnItemOn\n"
     "call TopsClearBTN BTN_ClearCategory.ClearCategory\n"},
    {"the ball gown taken off from the bubble over the mermaid tail",
     "call MermaidTailBTN BTN_Instantiate.TurnItemOn\ncall BallGownBTN BTN_Instantiate.TurnItemOn\n"
     "wait 0.5\ntap TakeOffBTN\nwait 0.5\n"},
    {"the ball gown deleted over the mermaid tail",
     "call MermaidTailBTN BTN_Instantiate.TurnItemOn\ncall BallGownBTN BTN_Instantiate.TurnItemOn\n"
     "call ButtonDelete BTN_Delete.DeleteLatest\n"},
};

}  // namespace

TEST(Restore, UndoThenRedoAndASlotSavedThenLoadedDrawHerAsSheWas) {
    testsupport::TempDir dir;
    Stage stage(dir / "data");
    ASSERT_EQ(stage.run("frames 2\n"), "");
    for (const Look& look : kLooks)
        for (const char* trip : {kUndoRedo, kSaveLoad}) {
            SCOPED_TRACE(std::string(look.name) +
                         (trip == kUndoRedo ? ", undo then redo" : ", save then load"));
            ASSERT_EQ(stage.run("tap ClearBTN\ntap ResetYesBTN\nframes 1\n"), "");
            ASSERT_EQ(stage.run(look.dress), "");
            ASSERT_EQ(stage.run("frames 1\n"), "");
            const platform::Image before = app::stagePicture(stage.registry());
            ASSERT_FALSE(before.empty());
            ASSERT_EQ(stage.run(trip), "");
            const platform::Image after = app::stagePicture(stage.registry());
            EXPECT_EQ(app::comparePictures(before, after), "");
        }
}

// Pressing her face and letting go leaves eyes a fringe covers under it, as a load draws them.
TEST(Restore, AFaceLetGoUnderAFringeOverHerEyesIsDrawnAsASlotLoadDrawsIt) {
    testsupport::TempDir dir;
    Stage stage(dir / "data");
    ASSERT_EQ(stage.run("frames 2\ncall ShaggyFringeBTN BTNHair.ClickedOnItem\nframes 1\n"), "");
    auto* face = stage.find("Head")->get<game::ClickFace>();
    ASSERT_NE(face, nullptr);
    face->onPointerDown(platform::PointerEvent{});
    face->onPointerUp(platform::PointerEvent{});
    ASSERT_EQ(stage.run("frames 1\n"), "");
    const platform::Image before = app::stagePicture(stage.registry());
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(stage.run(kSaveLoad), "");
    EXPECT_EQ(app::comparePictures(before, app::stagePicture(stage.registry())), "");
}

// Her picture just after an edit that mirrors an item is the picture of the look, as a picture
// taken a moment later or after undo then redo is: not one drawn as if the item were still moving.
TEST(Restore, HerPictureRightAfterAFlipIsThePictureOfTheLook) {
    testsupport::TempDir dir;
    Stage stage(dir / "data");
    ASSERT_EQ(stage.run("frames 2\n"), "");
    struct Case {
        const char* name;
        const char* dress;  // script lines that dress her; her picture is taken before the edit
        const char* edit;
    };
    const Case cases[] = {
        {"a heart sticker flipped", "call HeartStickerBTN BTN_Instantiate.TurnItemOn\n", "tap ButtonFlip\n"},
        {"a star clip flipped", "call StarClipBTN BTN_Instantiate.TurnItemOn\n", "tap ButtonFlip\n"},
        {"a sticker flipped back", "call HeartStickerBTN BTN_Instantiate.TurnItemOn\ntap ButtonFlip\n",
         "tap ButtonFlip\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(stage.run("tap ClearBTN\ntap ResetYesBTN\nframes 1\n"), "");
        ASSERT_EQ(stage.run(std::string(c.dress) + "frames 1\n"), "");
        ASSERT_FALSE(app::stagePicture(stage.registry()).empty());
        ASSERT_EQ(stage.run(c.edit), "");
        const platform::Image justAfter = app::stagePicture(stage.registry());
        ASSERT_EQ(stage.run("frames 1\n"), "");
        EXPECT_EQ(app::comparePictures(justAfter, app::stagePicture(stage.registry())), "")
            << "a moment later";
        ASSERT_EQ(stage.run(kUndoRedo), "");
        EXPECT_EQ(app::comparePictures(justAfter, app::stagePicture(stage.registry())), "")
            << "after undo then redo";
    }
}

// The monkey's picture rule around undo and redo: an honest round trip passes, and a fault planted
// after it that only shows (no name, place, order or flip of the look changes) is named.
TEST(Restore, ThePictureRuleNamesAFaultThatOnlyShows) {
    testsupport::TempDir dir;
    Stage stage(dir / "data");
    ASSERT_EQ(stage.run("frames 2\n"), "");
    struct Case {
        const char* name;
        std::function<void(Stage&)> plant;  // after the round trip; nothing for an honest one
    };
    const Case cases[] = {
        {"an honest undo and redo", [](Stage&) {}},
        {"the held balloon's hand under its arm", [](Stage& s) { s.balloonHand()->setSortingOrder(0); }},
        {"the dye's mask a little lower",
         [](Stage& s) {
             SceneObject* mask = s.registry().SecondHairMask;
             mask->setLocalPosition(mask->localPosition() + platform::Vec3{0, -0.5f, 0});
         }},
        {"the skin of the balloon's hand in its own colours",
         [](Stage& s) { s.balloonHand()->setMaterial(s.registry().materialSpriteDefault); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(stage.run("tap ClearBTN\ntap ResetYesBTN\nframes 1\n"), "");
        ASSERT_EQ(stage.run("call BalloonBTN BTN_Instantiate.TurnItemOn\n"
                            "call SkinColour3 ChangeSkinColour.ChangeToSkinColour\n"
                            "call HairColour3Dye ChangeSecondHairColour.ChangeColour\nframes 1\n"),
                  "");
        const app::Look look = app::lookOnStage(stage.registry());
        const platform::Image before = app::stagePicture(stage.registry());
        ASSERT_EQ(stage.run(kUndoRedo), "");
        ASSERT_NE(stage.balloonHand(), nullptr);
        c.plant(stage);
        EXPECT_EQ(app::compareLooks(look, app::lookOnStage(stage.registry())), "")
            << "the look's record is the same";
        const std::string differ = app::comparePictures(before, app::stagePicture(stage.registry()));
        if (c.name == cases[0].name)
            EXPECT_EQ(differ, "");
        else
            EXPECT_NE(differ.find("pixels differ"), std::string::npos) << differ;
    }
}
