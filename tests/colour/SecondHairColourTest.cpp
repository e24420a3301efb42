// The second hair colour: where the two dye masks stand for each length class, what the dye
// copies are made of, and on the real stage that the tips take the dye while the crown keeps its
// colour.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/GameHost.hpp"
#include "app/ScriptRunner.hpp"
#include "app/ScriptTargets.hpp"
#include "colour/ChangeSecondHairColour.hpp"
#include "colour/ColourRules.hpp"
#include "colour/Recolour.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/DerivedImages.hpp"
#include "platform/render/Png.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/AttachToHair.hpp"
#include "stage/BTNHair.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

using namespace platform;

namespace {

// A bare scene with just what a swatch works on: the registry, the colour rules and the two masks.
// The tests fill the registry by hand, with hair() for the worn pieces and swatch() for the
// colour, then call a method on the swatch or the registry and read positions and flags straight
// away, with no frame in between.
struct DyeMasks : ::testing::Test {
    Engine engine;
    Scene* scene = nullptr;
    SceneObject* holder = nullptr;
    game::ActiveItems* registry = nullptr;

    void SetUp() override {
        // loadNow(0) takes the first scene registered, so this one, with an empty builder, has to
        // be added before it.
        engine.scenes().addToBuild("test", [](Scene&) {});
        scene = engine.scenes().loadNow(0);
        holder = scene->create("ScriptHolder");
        registry = holder->add<game::ActiveItems>();
        holder->add<game::ColourRules>();
        registry->SecondHairMask = scene->create("SecondHairMask");
        registry->SecondHairBackMask = scene->create("SecondHairBackMask");
        // Both start off, so a mask found on later was turned on by the code under test.
        registry->SecondHairMask->setActive(false);
        registry->SecondHairBackMask->setActive(false);
    }
    // A worn hair piece of the length class, with its dye copy.
    SceneObject* hair(const std::string& name, const std::string& length) {
        SceneObject* o = scene->create(name);
        o->add<SpriteRenderer>();
        auto* a = o->add<game::AttachToHair>();
        // At most one flag is set, and a length of "" sets none, which is how a hair without a
        // length class is made.
        a->ThisIsBoyCutHair = length == "boycut";
        a->ThisIsShortHair = length == "short";
        a->ThisIsMediumHair = length == "medium";
        a->ThisIsLongHair = length == "long";
        a->ThisIsSuperLongHair = length == "superlong";
        SceneObject* dye = scene->create(name + "Dye");
        dye->add<SpriteRenderer>();
        dye->setActive(false);
        a->HairCloneforDye = dye;
        registry->secondhairToColour.push_back(dye);
        return o;
    }
    game::ChangeSecondHairColour* swatch(int number) {
        auto* s = scene->create("Swatch")->add<game::ChangeSecondHairColour>();
        s->ScriptHolder = holder;
        s->ColourNumber = number;
        return s;
    }
};

}  // namespace

TEST_F(DyeMasks, EachMaskStandsByItsOwnHairsLengthClass) {
    struct Case {
        const char* front;
        const char* back;
        Vec3 frontAt, backAt;
    };
    // The x tells which hair placed a mask: -0.349 goes with the front, -0.31 with the back. In
    // the mixed row, short and superlong, the front mask stands at y 5.02 and the back one at
    // 0.57. In the last row the back mask has the front's x as well as its y.
    const Case cases[] = {
        {"boycut", "boycut", {-0.349f, 0.5f, 0}, {-0.31f, 0.5f, 0}},
        {"short", "short", {-0.349f, 5.02f, 0}, {-0.31f, 4.11f, 0}},
        {"medium", "medium", {-0.349f, 3.66f, 0}, {-0.31f, 3.24f, 0}},
        {"long", "long", {-0.349f, 1.14f, 0}, {-0.31f, 1.62f, 0}},
        {"superlong", "superlong", {-0.349f, 0.95f, 0}, {-0.31f, 0.57f, 0}},
        {"short", "superlong", {-0.349f, 5.02f, 0}, {-0.31f, 0.57f, 0}},
        // Without a length class of the back hair, the back mask stays where the front hair put it.
        {"long", "", {-0.349f, 1.14f, 0}, {-0.349f, 1.14f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.front) + " front, " + c.back + " back");
        // hair() adds to this list, so without clearing it the loop at the end would also go over
        // the copies of earlier rows, which are already on.
        registry->secondhairToColour.clear();
        registry->CurrentActiveHair = hair("Front", c.front);
        registry->CurrentActiveHairBack = hair("Back", c.back);
        swatch(3)->ChangeColour();
        EXPECT_EQ(registry->SecondHairMask->localPosition(), c.frontAt);
        EXPECT_EQ(registry->SecondHairBackMask->localPosition(), c.backAt);
        EXPECT_TRUE(registry->SecondHairMask->activeSelf() && registry->SecondHairBackMask->activeSelf());
        EXPECT_EQ(registry->SecondSelectedColour, 3);
        EXPECT_FALSE(registry->SecondHairOn) << "a swatch alone does not keep the dye on a new hair";
        for (SceneObject* dye : registry->secondhairToColour) EXPECT_TRUE(dye->activeSelf()) << dye->name();
    }
}

TEST_F(DyeMasks, TheSecondColourGoesOffAndOnWithTheRecordedNumber) {
    registry->CurrentActiveHair = hair("Front", "medium");
    registry->CurrentActiveHairBack = hair("Back", "long");
    SceneObject* swatchObject = swatch(4)->object();
    // GetSelectedHairColour looks for the recorded number among these swatches: 4 meets the swatch
    // made with ColourNumber 4, whose colour is then applied. Unlike the swatch's own
    // ChangeColour, this sets SecondHairOn.
    registry->SecondHairColourBTNList = {swatchObject};
    registry->SecondSelectedColour = 4;
    registry->GetSelectedHairColour();
    EXPECT_TRUE(registry->SecondHairOn);
    EXPECT_EQ(registry->SecondHairBackMask->localPosition(), (Vec3{-0.31f, 1.62f, 0}))
        << "the matching swatch placed the back mask too";
    // 0 stands for no second colour: the flag and both masks go off, though the swatch is still in
    // the list.
    registry->SecondSelectedColour = 0;
    registry->GetSelectedHairColour();
    EXPECT_FALSE(registry->SecondHairOn);
    EXPECT_FALSE(registry->SecondHairMask->activeSelf() || registry->SecondHairBackMask->activeSelf());
}

namespace {

// The whole game on its stage, driven by script lines. run() returns "" when the lines succeeded,
// else the runner's error text; what the last run printed is left in out.
struct RealStage {
    explicit RealStage(const std::filesystem::path& data) : host(config(data)) { host.start(); }
    std::string run(const std::string& lines) {
        std::istringstream in(lines);
        out.str("");
        std::ostringstream err;
        return app::ScriptRunner(host, out, err).run(in, "dye.script") == 0 ? "" : err.str();
    }
    static app::HostConfig config(const std::filesystem::path& data) {
        return testsupport::stageConfig(data);
    }
    app::GameHost host;
    std::ostringstream out;
};

}  // namespace

TEST(SecondHairColour, DyeCopiesAreMadeOfHairPiecesOnly) {
    testsupport::TempDir dir;
    RealStage stage(dir / "data");
    auto& r = *app::resolveTarget(stage.host, "ScriptHolder", true)->get<game::ActiveItems>();
    std::size_t pieces = 0;
    // hairsToColour holds buttons as well as hair pieces; a BTNHair marks a button, so only
    // entries without one count.
    for (SceneObject* h : r.hairsToColour) pieces += h->get<game::BTNHair>() ? 0 : 1;
    ASSERT_GT(pieces, 10u);
    EXPECT_EQ(r.secondhairToColour.size(), pieces) << "one copy per hair piece, none of a button";
    for (SceneObject* dye : r.secondhairToColour) {
        EXPECT_NE(dye->get<SpriteRenderer>(), nullptr) << dye->name();
        EXPECT_EQ(dye->behaviours().size(), 1u) << dye->name() << " is a picture and nothing more";
    }
}

TEST(SecondHairColour, TheTipsTakeTheDyeAndTheCrownKeepsItsColour) {
    struct Case {
        const char* back;  // the back hair's button, on its first page
    };
    for (const Case& c : {Case{"DefaultHairBackBTN"}, Case{"BobBTN"}, Case{"LongStraightBTN"}}) {
        SCOPED_TRACE(c.back);
        testsupport::TempDir dir;
        RealStage stage(dir / "data");
        const std::string before = (dir / "before.png").string(), after = (dir / "after.png").string();
        // The palette is open in both pictures and only the dye swatch is tapped between them, so
        // its opening cannot count as a difference. The query must be the one line that prints,
        // because the whole output is parsed as a single JSON value.
        ASSERT_EQ(stage.run("frames 2\ntap BackhairTab\nwait 0.6\ntap " + std::string(c.back) +
                            "\ntap PaletteBTN\nwait 0.5\ntap HairDyeCol\nwait 0.2\nshot " + before +
                            "\ntap HairColour6Dye\nframes 2\nshot " + after + "\nquery Head\n"),
                  "");
        const auto head = nlohmann::json::parse(stage.out.str())["rect"];
        auto a = loadPng(before), b = loadPng(after);
        ASSERT_TRUE(a && b);
        // The head's picture: above its upper third is the crown; from its middle down lie the tips.
        const int x0 = head["x"].get<float>(), w = head["w"].get<float>();
        const int y0 = head["y"].get<float>(), h = head["h"].get<float>();
        int crown = 0, tips = 0;
        // With a head at x 400, y 100, 200 wide and 240 high, this covers rows 40 to 179 and
        // columns 350 to 649. The tips below cover rows 220 to 819, or to the picture's end, and
        // columns 300 to 699. Rows 180 to 219 are compared by neither loop.
        for (int y = std::max(0, y0 - h / 4); y < y0 + h / 3; ++y)
            for (int x = x0 - w / 4; x < x0 + w + w / 4; ++x)
                crown += a->pixel(x, y) == b->pixel(x, y) ? 0 : 1;
        for (int y = y0 + h / 2; y < std::min(a->height(), y0 + 3 * h); ++y)
            for (int x = x0 - w / 2; x < x0 + w + w / 2; ++x)
                tips += a->pixel(x, y) == b->pixel(x, y) ? 0 : 1;
        EXPECT_EQ(crown, 0) << "the crown keeps the hair colour";
        EXPECT_GT(tips, 200) << "the tips show the dye";
    }
}

// The dye swatches share one material: setting the strip it holds again must neither mark the stage
// changed nor recolour the dye copies again; only a new strip recolours them, once.
TEST(SecondHairColour, TheSameStripAgainRecoloursNothingAndANewOneRecoloursOnce) {
    testsupport::TempDir dir;
    RealStage stage(dir / "data");
    auto& r = *app::resolveTarget(stage.host, "ScriptHolder", true)->get<game::ActiveItems>();
    ASSERT_GE(r.SecondHairColourBTNList.size(), 2u);
    auto* first = r.SecondHairColourBTNList[0]->get<game::ChangeSecondHairColour>();
    auto* second = r.SecondHairColourBTNList[1]->get<game::ChangeSecondHairColour>();
    ASSERT_TRUE(first && second);
    ASSERT_NE(first->m_MainTexture, second->m_MainTexture);
    // Puts the first strip in place and draws it, so that the first row of the table is already a
    // repeat.
    first->ChangeColour();
    stage.host.frame();
    SceneObject* shown = nullptr;
    for (SceneObject* dye : r.secondhairToColour)
        if (dye->activeInHierarchy()) shown = dye;
    ASSERT_NE(shown, nullptr) << "the dye shows on the hair she wears";
    const DerivedImages& cache = DerivedImages::of(stage.host.engine());

    struct Case {
        const char* name;
        std::function<void()> set;
        bool recolours;  // the first time only
    };
    // The order counts, as each row starts from the strip left before it: the first two repeat the
    // first strip, the third changes to the second, and the fourth repeats that.
    const Case cases[] = {
        {"the same swatch", [&] { first->ChangeColour(); }, false},
        {"the same strip on the material", [&] { game::setGradientMap(shown, first->m_MainTexture); }, false},
        {"another swatch", [&] { second->ChangeColour(); }, true},
        {"its strip on the material", [&] { game::setGradientMap(shown, second->m_MainTexture); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto builds = cache.recolourBuilds();
        c.set();
        stage.host.frame();
        const auto afterFirst = cache.recolourBuilds();
        EXPECT_EQ(afterFirst > builds, c.recolours);
        const auto revision = stage.host.engine().visualRevision();
        // Hands the material back the very strip it holds. No frame runs in this loop, so only
        // setGradientMap could move the revision.
        for (int i = 0; i < 20; ++i)
            game::setGradientMap(shown,
                                 shown->get<SpriteRenderer>()->material()->texture(kGradientMapTexture));
        EXPECT_EQ(stage.host.engine().visualRevision(), revision) << "the stage is not marked changed";
        // Even the recolouring row is a repeat from here on: its strip has been in place since the
        // first set, so twenty more rounds with a frame each must leave the count alone.
        for (int i = 0; i < 20; ++i) {
            c.set();
            stage.host.frame();
        }
        EXPECT_EQ(cache.recolourBuilds(), afterFirst) << "no recolouring after the first";
    }
}
