// The edit tools and the clear tiles on the real stage, through taps as a player makes them: what
// she wears afterwards, what undo brings back, and that every stage entry is something shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameHost.hpp"
#include "app/ScriptRunner.hpp"
#include "app/ScriptTargets.hpp"
#include "platform/core/SceneObject.hpp"
#include "saving/HistoryStates.hpp"
#include "stage/ActiveItems.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

namespace {

using platform::SceneObject;

// Drives one real game for a test: the constructor starts the host and plays two frames, run()
// then plays script lines against that same host, and the other methods read the scene between
// runs. State therefore carries over from one run() to the next, and a test that needs a clean
// start needs a new Stage over a new data folder.
class Stage {
   public:
    explicit Stage(const std::filesystem::path& data) : host_(config(data)) {
        host_.start();
        run("frames 2\n");
    }
    // Returns "" when the script succeeds and the runner's error text otherwise, so that comparing
    // with "" prints the reason when it fails. Each call builds a fresh runner, but the host is
    // shared, so taps in one call act on the look left by the call before.
    std::string run(const std::string& lines) {
        std::ostringstream out, err;
        std::istringstream in(lines);
        return app::ScriptRunner(host_, out, err).run(in, "edit.script") == 0 ? "" : err.str();
    }
    SceneObject* find(const std::string& name) { return app::resolveTarget(host_, name, true); }
    // The reference is taken without a null check: the scene must already hold a ScriptHolder
    // carrying this component, which is why the host is started in the constructor.
    game::ActiveItems& registry() { return *find("ScriptHolder")->get<game::ActiveItems>(); }
    int statesBehind() {
        auto* h = find("ScriptHolder")->get<game::HistoryStates>();
        return h->HistoryStatesBehind;
    }
    // The names of what she wears, front first, with "(Clone)" left out.
    std::vector<std::string> worn() {
        std::vector<std::string> out;
        for (SceneObject* e : registry().PlayerSelectedActiveItem) {
            std::string name = e->name();
            // Seven is the length of "(Clone)". Only that part is cut and what follows it stays,
            // so "Flower(Clone)ACNumber1" becomes "FlowerACNumber1", not "Flower".
            if (const auto at = name.find("(Clone)"); at != std::string::npos) name.erase(at, 7);
            out.push_back(name);
        }
        return out;
    }
    // Compares whole names, so "DefaultHair" is not satisfied by "DefaultHairBack".
    bool wears(const std::string& name) {
        const auto w = worn();
        return std::find(w.begin(), w.end(), name) != w.end();
    }
    // Entries of the stage list that are not shown: none may be.
    std::string hiddenEntries() {
        std::string out;
        for (SceneObject* e : registry().PlayerSelectedActiveItem)
            if (!e->activeInHierarchy()) out += " " + e->name();
        return out;
    }
    // How many pieces of a holder show.
    int shownIn(const std::string& holder) {
        int n = 0;
        for (SceneObject* c : find(holder)->children()) n += c->activeSelf() ? 1 : 0;
        return n;
    }

   private:
    static app::HostConfig config(const std::filesystem::path& data) {
        return testsupport::stageConfig(data);
    }
    app::GameHost host_;
};

// Taps a wardrobe tab and lets its page settle before the next tap.
std::string tab(const std::string& name) { return "tap " + name + "Tab\nwait 0.6\n"; }

}  // namespace

TEST(EditToolsOnStage, TakingOffTheBottomsLeavesHerInHerDefaultShorts) {
    struct Case {
        const char* name;
        std::string script;
    };
    // Every script must end in the same look, whichever way the bottoms come off, so the cases
    // carry no expected values of their own.
    const Case cases[] = {
        // Over her default shorts alone the delete button is dimmed: a click that reaches it anyway
        // (a tap no longer can) must not take them off.
        {"the delete button on the default shorts", "call ButtonDelete Button.click\n"},
        {"the delete button on jeans", tab("Bottoms") + "tap JeansBTN\ntap ButtonDelete\n"},
        {"the bottoms' clear tile over the default shorts", tab("Bottoms") + "tap BottomsClearBTN\n"},
        {"the bottoms' clear tile over a skirt",
         tab("Bottoms") + "tap SkaterSkirtBTN\ntap BottomsClearBTN\n"},
        {"twice in a row", tab("Bottoms") + "tap BottomsClearBTN\ntap BottomsClearBTN\ntap ButtonDelete\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder and game for each case keep one case's look and history out of the next.
        // The folder is declared first so that it is destroyed last, after the game that uses it.
        testsupport::TempDir dir;
        Stage stage(dir / "data");
        ASSERT_EQ(stage.run(c.script), "");
        const auto w = stage.worn();
        // Counting, where wears() would only find, also fails if the shorts are put back while
        // already on and end up listed twice.
        EXPECT_EQ(std::count(w.begin(), w.end(), "DefaultShort"), 1);
        EXPECT_EQ(stage.shownIn("PantsCategory"), 1) << "her shorts and nothing else";
        EXPECT_EQ(stage.hiddenEntries(), "");
    }
}

TEST(EditToolsOnStage, EachClearTileTakesOffItsKindAndPutsTheDefaultsBack) {
    struct Case {
        const char* name;
        std::string putOn;
        const char* tile;
        // The names in gone must be worn before the tile is tapped and absent after it; those in
        // kept must be worn after it.
        std::vector<const char*> gone, kept;
    };
    // A tile may cover more than one tab: the shoes tile must also clear socks, and the petwear
    // tile the pet itself. The last case has nothing to remove and checks that the defaults
    // survive an idle clear.
    const Case cases[] = {
        {"tops", tab("Tops") + "tap BlouseBTN\n", "TopsClearBTN", {"Blouse"}, {"DefaultShort"}},
        {"dresses", tab("Dresses") + "tap SundressBTN\n", "DressesClearBTN", {"Sundress"}, {"DefaultShort"}},
        {"socks and shoes together",
         tab("Socks") + "tap KneeSocksBTN\n" + tab("Shoes") + "tap BootsBTN\n",
         "ShoesClearBTN",
         {"KneeSocks", "Boots"},
         {}},
        {"wear", tab("Wear") + "tap ScarfBTN\ntap GlassesBTN\n", "WearClearBTN", {"Scarf", "Glasses"}, {}},
        {"pets with their wear",
         tab("Pets") + "tap KittenBTN\n" + tab("Petwear") + "tap PetBowBTN\n",
         "PetwearClearBTN",
         {"Kitten", "PetBow"},
         {}},
        {"hair goes back to the default hair",
         tab("Hair") + "tap BluntFringeBTN\n",
         "HairClearBTN",
         {"BluntFringe"},
         {"DefaultHair", "DefaultHairBack"}},
        {"hair extras", tab("Hairextras") + "tap BunsBTN\n", "HairextrasClearBTN", {"Buns"}, {"DefaultHair"}},
        {"nothing of the kind worn", tab("Dresses"), "DressesClearBTN", {}, {"DefaultShort", "DefaultHair"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        Stage stage(dir / "data");
        // The T-shirt goes on first in every case as a witness: a tile for another kind must leave
        // it alone, and only the tops tile may take it off.
        ASSERT_EQ(stage.run(tab("Tops") + "tap TShirtBTN\n" + c.putOn), "");
        // Without this check a tap that put nothing on would let the "gone" checks below pass for
        // the wrong reason.
        for (const char* item : c.gone) ASSERT_TRUE(stage.wears(item)) << item;
        // Read after the dressing taps, which record states of their own, so that only the clear
        // can account for the increase. The case with nothing to clear must add a state as well.
        const int before = stage.statesBehind();
        ASSERT_EQ(stage.run("tap " + std::string(c.tile) + "\n"), "");
        for (const char* item : c.gone) EXPECT_FALSE(stage.wears(item)) << item;
        for (const char* item : c.kept) EXPECT_TRUE(stage.wears(item)) << item;
        EXPECT_EQ(stage.wears("TShirt"), std::string(c.name) != "tops") << "other kinds stay";
        EXPECT_GT(stage.statesBehind(), before) << "the clear is an undo state";
        EXPECT_EQ(stage.hiddenEntries(), "");
        EXPECT_EQ(stage.shownIn("HairCategory1"), 1);
        // The default shirt is checked on its scene object, by its own active flag, and not
        // through the stage list.
        if (std::string(c.name) == "tops") {
            EXPECT_TRUE(stage.find("DefaultShirt")->activeSelf());
        }
    }
}

TEST(EditToolsOnStage, SendingBackKeepsHairAndFaceOnHerThroughUndoAndTheNextHair) {
    testsupport::TempDir dir;
    Stage stage(dir / "data");
    // The boots are put on last and so stand at the front of the list, which makes them the item
    // that sending back must move to the end.
    ASSERT_EQ(stage.run(tab("Tops") + "tap TShirtBTN\n" + tab("Shoes") + "tap BootsBTN\n"), "");
    auto before = stage.worn();
    ASSERT_EQ(stage.run("tap ButtonSendBack\n"), "");
    auto after = stage.worn();
    EXPECT_EQ(after.back(), "Boots") << "the front item goes behind the others";
    // Sending back changes the order, so both lists are sorted to compare only which items are
    // present, duplicates included. The sorted "before" is used again after undo and redo.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before) << "nothing leaves the stage list";
    // Undo takes back this second sending back and redo repeats it, so the list is rebuilt from
    // recorded states in both directions before it is compared.
    ASSERT_EQ(stage.run("tap ButtonSendBack\ntap ButtonUndo\ntap ButtonRedo\n"), "");
    after = stage.worn();
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before) << "undo and redo bring back hair and face too";
    // Changing the hair after undo and redo shows that the restored hair is still replaced: if the
    // game lost track of it, the old and the new hair would both show.
    ASSERT_EQ(stage.run(tab("Hair") + "tap BluntFringeBTN\n"), "");
    EXPECT_EQ(stage.shownIn("HairCategory1"), 1) << "one hair at a time";
    EXPECT_EQ(stage.hiddenEntries(), "");
}

TEST(EditToolsOnStage, AFlipSurvivesUndoUntilUndoPassesIt) {
    testsupport::TempDir dir;
    Stage stage(dir / "data");
    ASSERT_EQ(stage.run(tab("Extras") + "tap StarClipBTN\ntap ButtonFlip\n"), "");
    // The list runs front first, so the clip just put on is its first entry. A flip shows as a
    // negative x scale.
    SceneObject* clip = stage.registry().PlayerSelectedActiveItem.front();
    ASSERT_LT(clip->localScale().x, 0) << "mirrored";
    // The T-shirt adds a state after the flip, so this undo returns to the state recorded with the
    // clip already mirrored.
    ASSERT_EQ(stage.run(tab("Tops") + "tap TShirtBTN\ntap ButtonUndo\n"), "");
    ASSERT_FALSE(stage.wears("TShirt"));
    // The clip is looked up again by name, since the earlier pointer says nothing about which
    // object the list holds after an undo. Calling rfind with position 0 tests for a prefix, so a
    // clone suffix does not matter.
    SceneObject* restored = nullptr;
    for (SceneObject* e : stage.registry().PlayerSelectedActiveItem)
        if (e->name().rfind("StarClip", 0) == 0) restored = e;
    ASSERT_NE(restored, nullptr);
    EXPECT_LT(restored->localScale().x, 0) << "the undo state kept the flip";
    // A second undo steps behind the flip itself, to the state where the clip was on but not yet
    // mirrored.
    ASSERT_EQ(stage.run("tap ButtonUndo\n"), "");
    for (SceneObject* e : stage.registry().PlayerSelectedActiveItem)
        if (e->name().rfind("StarClip", 0) == 0) {
            EXPECT_GT(e->localScale().x, 0) << "before the flip";
        }
}

TEST(EditToolsOnStage, TheMagnetPutsCopiesAndPetsHomeAndIsAnUndoState) {
    struct Case {
        std::string open;  // the taps that open the button's page
        const char* button;
        const char* item;
    };
    const Case cases[] = {{tab("Extras"), "FlowerBTN", "Flower(Clone)ACNumber1"},
                          {tab("Pets") + "tap PetsPageTab2\nwait 0.6\n", "HandbagBTN", "Handbag"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        testsupport::TempDir dir;
        Stage stage(dir / "data");
        ASSERT_EQ(stage.run(c.open + "tap " + c.button + "\n"), "");
        SceneObject* item = stage.registry().PlayerSelectedActiveItem.front();
        // A copy of the position taken before the drag; it is what the magnet must restore
        // exactly.
        const platform::Vec3 home = item->position();
        // The drag uses the object's own full name, clone suffix included, not the shortened form
        // that worn() gives.
        ASSERT_EQ(stage.run("drag " + item->name() + " 450 250\n"), "");
        ASSERT_NE(item->position(), home) << "it stays where it was dropped";
        ASSERT_TRUE(stage.registry().ThereHasBeenMovement);
        // Taken after the drag, so that a state recorded by the drag cannot pass for the magnet's.
        const int before = stage.statesBehind();
        ASSERT_EQ(stage.run("tap ButtonMagnet\n"), "");
        EXPECT_EQ(item->position(), home);
        EXPECT_FALSE(stage.registry().ThereHasBeenMovement);
        EXPECT_GT(stage.statesBehind(), before);
    }
}
