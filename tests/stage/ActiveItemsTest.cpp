// The stage registry: what the first start stores and opens, the default look, the restacking
// numbers and the edit buttons it refreshes after every change of the look.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "saving/PersistentSaveSystem.hpp"
#include "saving/SaveFiles.hpp"
#include "saving/SaveRecords.hpp"
#include "stage/MoveSystem.hpp"
#include "support/StageFixture.hpp"

using namespace stagetest;
using game::ActiveItems;

namespace {

// Adds two small readers to the stage fixture, one for an item's magnet flag and one for a log
// sink. The tests below reach the registry, preferences, mixers and helper functions through the
// fixture.
struct Registry : StageFixture {
    // Reads the flag on the item's DragandDrop component and uses the result without a check, so
    // the item must carry that component. Items built with the older drag are read through
    // MoveSystem instead.
    bool snaps(SceneObject* item) const { return item->get<game::DragandDrop>()->SnaptoPlace; }
    // Only lines at Error level count; a sink holding only messages of other levels gives false.
    static bool hasError(const platform::MemorySink& sink) {
        for (const auto& line : sink.lines())
            if (line.level == platform::LogLevel::Error) return true;
        return false;
    }
};

}  // namespace

// Follows the two marks through memory and storage separately: prefs is the running registry's
// view, while savedPrefs() shows what has been stored so far.
TEST_F(Registry, TheFirstStartStoresItsMarksAndOpensTheTutorialOnce) {
    load();
    // The magnet step saves at once; the first-start mark is only kept in memory by the creation step.
    EXPECT_EQ(savedPrefs().getInt("snapMagnet", -1), 1);
    EXPECT_FALSE(savedPrefs().hasKey("Thisismorethenfirsttime"));
    EXPECT_EQ(prefs->getInt("Thisismorethenfirsttime"), 1);
    EXPECT_EQ(tutorialOpened, 0) << "the tutorial opens on the first frame, not in the creation step";

    engine.frame();
    EXPECT_EQ(tutorialOpened, 1);
    // Taken after the frame on purpose: the mark that was only in memory before it must now be
    // stored next to the tutorial's own mark.
    const platform::Prefs saved = savedPrefs();
    EXPECT_EQ(saved.getInt("notfirsttimeopening"), 1);
    EXPECT_EQ(saved.getInt("Thisismorethenfirsttime"), 1);
    EXPECT_TRUE(registry->SnappingIsOn);

    // The extra frames on both sides of the relaunch show that neither a later frame nor a second
    // start opens the tutorial again. The counter spans both runs, so it must still read 1.
    frames(3);
    relaunch();
    frames(3);
    EXPECT_EQ(tutorialOpened, 1) << "a second run opens no tutorial";
}

// Each case stores its preferences, starts the registry again and then checks what the creation
// step made of them.
TEST_F(Registry, TheCreationStepReadsWhatThePlayerChoseBefore) {
    struct Case {
        const char* name;
        std::function<void(platform::Prefs&)> stored;
        std::function<void(Registry&)> check;
    };
    const Case cases[] = {
        {"magnet switched off", [](platform::Prefs& p) { p.setInt("snapMagnet", 0); },
         [](Registry& f) {
             EXPECT_FALSE(f.registry->SnappingIsOn);
             EXPECT_EQ(f.savedPrefs().getInt("snapMagnet", -1), 0);
         }},
        {"magnet stored as any other number", [](platform::Prefs& p) { p.setInt("snapMagnet", 7); },
         [](Registry& f) { EXPECT_TRUE(f.registry->SnappingIsOn); }},
        {"music and effects volumes",
         [](platform::Prefs& p) {
             // Volumes are stored as linear fractions and reach the mixers in decibels, as 20 *
             // log10(v): 0.5 gives about -6.02 and 0.1 gives -20.
             p.setFloat("MusicVolume", 0.5f);
             p.setFloat("SFXVolume", 0.1f);
         },
         [](Registry& f) {
             float music = 0, sfx = 0;
             ASSERT_TRUE(f.music.getFloat("MusicVol", music));
             ASSERT_TRUE(f.sfx.getFloat("SFX_MasterVol", sfx));
             EXPECT_NEAR(music, -6.0206f, 1e-3f);
             EXPECT_NEAR(sfx, -20.0f, 1e-3f);
         }},
        {"no volumes stored plays the sliders' default", [](platform::Prefs&) {},
         [](Registry& f) {
             // Starts at 1 so that the expected value can only come from the mixer. The expected
             // -2.4988 is 20 * log10(0.75), which puts the default for both volumes at 0.75.
             float music = 1, sfx = 1;
             ASSERT_TRUE(f.music.getFloat("MusicVol", music));
             ASSERT_TRUE(f.sfx.getFloat("SFX_MasterVol", sfx));
             EXPECT_NEAR(music, -2.4988f, 1e-3f);
             EXPECT_NEAR(sfx, -2.4988f, 1e-3f);
         }},
        {"played time", [](platform::Prefs& p) { p.setInt("PlayedTime", 42); },
         [](Registry& f) { EXPECT_EQ(f.registry->PlayedTime, 42); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case and its run stored, so that a case with nothing to store
        // really starts without volumes.
        prefs->deleteAll();
        c.stored(*prefs);
        // The preferences must be saved before the relaunch, because the new run is meant to find
        // them in storage.
        ASSERT_TRUE(prefs->save());
        // Both mixers go back to 0 dB, a value no case expects, so a level left by the case before
        // cannot pass for one set by this start.
        music.setFloat("MusicVol", 0);
        sfx.setFloat("SFX_MasterVol", 0);
        relaunch();
        c.check(*this);
    }
}

// Walks one labels file through its states in order: written by hand, saved by the registry, too
// short, absent, and written again by a full reset. Each step starts from what the one before left
// behind.
TEST_F(Registry, LaterRunsTakeTheSlotLabelsFromTheLabelsFile) {
    const game::SaveFolder files(storage);
    const auto labelsFile = dir / "files" / "playerdatatext.fun";
    // Stands for the labels the scene brings along: 2997 empty ones, set before the registry
    // loads. Anything else found after a start must have come from the file.
    beforeLoad = [this] { registry->SaveSection.assign(2997, ""); };
    // Writes a labels file of any length directly, without going through the registry's own save.
    auto writeLabels = [&](std::vector<std::string> labels) {
        game::PersistentData data;
        data.SavedFileText = std::move(labels);
        // A failed ASSERT returns from this lambda only, so the test itself would carry on after
        // the failure is recorded.
        ASSERT_TRUE(game::writeRecordFile(files, labelsFile.string(), game::toNrbf(data)));
    };

    writeLabels({"From an earlier install"});
    open();
    EXPECT_EQ(registry->SaveSection[0], "From an earlier install")
        << "the file is read whenever it is there, even at a start the preferences call the first";

    // A round trip through the registry's own save: the relaunch resets the labels to empty ones
    // first, so "Beach" can only return from the file.
    registry->SaveSection[4] = "Beach";
    registry->SaveActiveItems();
    relaunch();
    ASSERT_EQ(registry->SaveSection.size(), 2997u);
    EXPECT_EQ(registry->SaveSection[4], "Beach");

    writeLabels({"a", "b", "c"});  // a short file must not leave the later slots without a label
    relaunch();
    // The three labels fill slots 0 to 2 and the list keeps its full length, so index 2 is the
    // last one from the file and index 2996 the last padded one.
    ASSERT_EQ(registry->SaveSection.size(), 2997u);
    EXPECT_EQ(registry->SaveSection[2], "c");
    EXPECT_EQ(registry->SaveSection[2996], "");

    std::filesystem::remove(labelsFile);
    // The sink has to exist before the relaunch, since the message is logged during the start.
    platform::ScopedMemorySink log;
    relaunch();
    EXPECT_EQ(registry->SaveSection.size(), 2997u) << "no file: the labels stay as the scene set them";
    EXPECT_TRUE(
        log->contains("No slot labels saved yet in " + labelsFile.string(), platform::LogLevel::Info));
    EXPECT_FALSE(hasError(*log)) << "no labels file is normal until a slot is first saved";

    // The labels file was removed above, so finding one after the reset proves that the reset
    // itself wrote it, with the label that was only in memory.
    registry->SaveSection[7] = "Party";
    registry->ResetToDefault();
    auto written = game::PersistentSaveSystem::LoadPersistantSave(files);
    ASSERT_TRUE(written) << "a full reset writes the labels";
    EXPECT_EQ(written->SavedFileText[7], "Party");
}

// Good labels outlive whatever happened to the other files: the next labels write never replaces
// them with empty ones.
TEST_F(Registry, TheNextLabelsWriteKeepsWhatTheLastRunsSaved) {
    // Each case damages or removes one file between two runs, then looks at the labels file the
    // second run writes.
    struct Case {
        const char* name;
        std::function<void(Registry&)> between;  // between the run that saved "Beach" and the next
        const char* label4;                      // slot 4's label in the file after the next save
        // True only where the labels file itself was unreadable; a broken or absent preferences
        // file must leave the labels file where it is.
        bool asideHoldsTheOldFile;
    };
    const Case cases[] = {
        {"a damaged preferences file, moved aside with the key that marks a later start",
         [](Registry& f) { std::ofstream(f.prefsFile()) << "{ not json"; }, "Beach", false},
        {"no preferences file at all", [](Registry& f) { std::filesystem::remove(f.prefsFile()); }, "Beach",
         false},
        {"a damaged labels file",
         [](Registry& f) { std::ofstream(f.dir / "files" / "playerdatatext.fun") << "scribbles"; }, "", true},
    };
    const auto labelsFile = dir / "files" / "playerdatatext.fun";
    beforeLoad = [this] { registry->SaveSection.assign(2997, ""); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case begins with no labels, no preferences and no set-aside copies, so an
        // .unreadable file found at the end belongs to this case.
        for (const auto& entry : std::filesystem::directory_iterator(dir / "files"))
            std::filesystem::remove(entry.path());
        std::filesystem::remove(prefsFile());
        std::filesystem::remove(prefsFile().string() + ".unreadable");
        relaunch();
        registry->SaveSection[4] = "Beach";
        registry->SaveActiveItems();
        // The frames let the first run store its preferences, as the first frame does at a first
        // start, so there is a file for the case to damage or remove.
        frames(2);
        c.between(*this);
        relaunch();
        // The second run changes a different slot. Its save writes the whole list, so slot 4
        // survives only if this start had read the old file: "Beach" in the first two cases, empty
        // where the file was scribbles.
        registry->SaveSection[9] = "Picnic";
        registry->SaveActiveItems();
        auto written = game::PersistentSaveSystem::LoadPersistantSave(game::SaveFolder(storage));
        ASSERT_TRUE(written);
        EXPECT_EQ(written->SavedFileText[4], c.label4);
        EXPECT_EQ(written->SavedFileText[9], "Picnic");
        const auto aside = labelsFile.string() + ".unreadable";
        EXPECT_EQ(std::filesystem::exists(aside), c.asideHoldsTheOldFile);
        if (c.asideHoldsTheOldFile) {
            // The file set aside must hold the old bytes unchanged, so that nothing of the damaged
            // original is lost.
            std::ifstream in(aside);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "scribbles");
        }
    }
}

// Checks the state right after opening, before any click: what is worn, the selections, the pose
// buttons and the edit buttons.
TEST_F(Registry, TheGirlStartsInTheDefaultLookWithTheEditButtonsOff) {
    open();
    // Compares the complete list, so one more worn item would fail here as well as missing shorts.
    EXPECT_EQ(worn(), std::vector<std::string>{"Shorts"});
    EXPECT_TRUE(isWorn(copyOf(shorts)));
    EXPECT_FALSE(registry->JustPressedLoad);
    EXPECT_EQ(registry->CurrentPage, 1);
    EXPECT_EQ(registry->SelectedColour, 5);
    EXPECT_TRUE(registry->defaultShirtToggle);
    EXPECT_FALSE(registry->PosenohandsLeft->activeSelf());
    EXPECT_FALSE(registry->PosenohandsRight->activeSelf());
    // The names are compared as a list, so the order of the pose buttons counts too.
    std::vector<std::string> poses;
    for (SceneObject* p : registry->GirlPoseBTNS) poses.push_back(p->name());
    EXPECT_EQ(poses, (std::vector<std::string>{"PoseStand", "PoseWave", "PoseSit"}));
    // The shorts went on while the load flag was up, so the delete button was not refreshed for them.
    for (SceneObject* button : {registry->ButtonUndo, registry->ButtonRedo, registry->ButtonMagnet,
                                registry->ButtonFlip, registry->ButtonbringtoTop, registry->ButtonDelete})
        EXPECT_FALSE(accepts(button)) << button->name();
    EXPECT_FALSE(hasError(*log));
}

// Each case builds a stage list by hand, runs either the purge or one bring-to-front, and compares
// both the order of the list and the sorting orders, front first.
TEST_F(Registry, RestackingNumbersTheStageListFromTheFront) {
    open();
    struct Case {
        const char* name;
        std::string list;        // letters, front first
        // Runs parallel to the letters in list, so both must have the same length.
        std::vector<int> start;  // their orders
        std::string off;         // letters whose own flag is off
        std::string parentOff;   // letters whose holder is off, their own flag on
        char front;              // 0: purge and renumber; a letter: bring it to the front
        std::string after;
        std::vector<int> orders;
    };
    // The purge renumbers from the count down, so three remaining items get 3, 2, 1. Bringing an
    // item forward instead lowers the others by one: with 8, 5, 1, A and B drop to 7 and 4, and C
    // lands on 8, in front of both.
    const Case cases[] = {
        {"purge drops what is switched off, not what sits in a hidden holder",
         "ABCD",
         {9, 9, 9, 9},
         "B",
         "D",
         0,
         "ACD",
         {3, 2, 1}},
        {"the front item stays as it is", "ABC", {7, 5, 1}, "", "", 'A', "ABC", {7, 5, 1}},
        {"an item from the middle comes to the front", "ABC", {3, 2, 1}, "", "", 'C', "CAB", {3, 2, 1}},
        {"a fourth item goes in front and the rest step back",
         "ABC",
         {3, 2, 1},
         "",
         "",
         'D',
         "DABC",
         {4, 2, 1, 0}},
        // A rebuilt look keeps the orders its record held, which need not count down from the size.
        {"after a rebuild with high orders the item still comes out in front",
         "ABC",
         {8, 5, 1},
         "",
         "",
         'C',
         "CAB",
         {8, 7, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh holders for each case. All four letters are created even when the list names
        // three, because 'D' may be brought to the front without having been listed.
        SceneObject* shelf = scene->create("Shelf", girl);
        SceneObject* hidden = scene->create("HiddenShelf", girl);
        hidden->setActive(false);
        std::map<char, SceneObject*> items;
        for (char letter : std::string("ABCD"))
            items[letter] = addChild(std::string(1, letter),
                                     c.parentOff.find(letter) != std::string::npos ? hidden : shelf);
        // Removes the default shorts from the list so that only the letters are counted and
        // numbered.
        registry->PlayerSelectedActiveItem.clear();
        for (std::size_t i = 0; i < c.list.size(); ++i) {
            SceneObject* o = items[c.list[i]];
            registry->PlayerSelectedActiveItem.push_back(o);
            o->get<platform::SpriteRenderer>()->setSortingOrder(c.start[i]);
        }
        // Switched off only after the list is filled, which leaves the entry in place for the
        // purge to find and drop.
        for (char letter : c.off) items[letter]->setActive(false);

        if (c.front)
            registry->BringToFront(items[c.front]);
        else
            registry->PurgeAndRenumber();

        // Every item is named by a single letter, so joining the names gives a string that reads
        // like the expected one.
        std::string after;
        for (std::string name : worn()) after += name;
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(orders(), c.orders);
        // An item that is dropped also has its order put back to 0; in the purge case B started at
        // 9.
        for (char letter : c.off) EXPECT_EQ(orderOf(items[letter]), 0) << letter << " was taken off";
        scene->destroy(shelf);
        scene->destroy(hidden);
    }
}

// Puts the registry into one state per case, runs the refresh that follows a click, and asks
// whether the matching button accepts input.
TEST_F(Registry, EveryChangeRefreshesTheEditButtons) {
    open();
    // Templates stand in for worn items here: all that counts is the holder they are under.
    SceneObject* eyes = addItem("Eyes", registry->EyeCategory, {.layer = "Body"})->attachedClothingItem;
    SceneObject* hair = addItem("Hair", registry->HairCategory1, {.layer = "Body"})->attachedClothingItem;
    struct Case {
        const char* name;
        // A pointer to member, so that the table can name a button and the loop can read it from
        // the registry.
        SceneObject* ActiveItems::*button;
        std::function<void(ActiveItems&)> state;
        bool accepts;
    };
    // The undo and redo cases first set their flag to the opposite of the outcome, or let an undo
    // raise it, so a refresh that trusted the old flag instead of the history would fail.
    const Case cases[] = {
        {"undo with the state before the change to go back to", &ActiveItems::ButtonUndo,
         [](ActiveItems& r) { r.UndoBtnActive = false; }, true},
        {"undo once the history was cleared", &ActiveItems::ButtonUndo,
         [this](ActiveItems& r) {
             // The flag claims there is something to undo while the history is empty; the refresh
             // must believe the history.
             r.UndoBtnActive = true;
             history->DeleteAllHistoryStates();
         },
         false},
        {"redo after a change, though an undo had left a state ahead", &ActiveItems::ButtonRedo,
         [this](ActiveItems& r) {
             // Builds a real state ahead by refreshing and then undoing. The changed look set at
             // the end is what the loop's refresh sees, and that new change must discard the state
             // ahead.
             gatherButtons();
             r.ThingsThatUpdateEveryClick();
             history->Undo();
             ASSERT_TRUE(r.RedoBtnActive) << "the undo left a state to go forward to";
             r.PlayerSelectedActiveItem = {copyOf(shorts)};
         },
         false},
        {"redo without one", &ActiveItems::ButtonRedo, [](ActiveItems& r) { r.RedoBtnActive = true; }, false},
        {"magnet after a drag", &ActiveItems::ButtonMagnet,
         [](ActiveItems& r) { r.ThereHasBeenMovement = true; }, true},
        {"magnet before any drag", &ActiveItems::ButtonMagnet,
         [](ActiveItems& r) { r.ThereHasBeenMovement = false; }, false},
        {"flip with a flippable item worn", &ActiveItems::ButtonFlip,
         [eyes](ActiveItems& r) { r.FlippableItems = {eyes}; }, true},
        {"flip with none", &ActiveItems::ButtonFlip, [](ActiveItems& r) { r.FlippableItems.clear(); }, false},
        {"delete with only face and hair worn", &ActiveItems::ButtonDelete,
         [eyes, hair](ActiveItems& r) {
             // Both items sit under the eye and hair holders, which do not count as something to
             // delete.
             r.PlayerSelectedActiveItem = {eyes, hair};
         },
         false},
        {"delete with clothes worn too", &ActiveItems::ButtonDelete,
         [eyes, hair, this](ActiveItems& r) {
             // The shorts stand between the two, so a check of only the first or last worn item
             // would miss them.
             r.PlayerSelectedActiveItem = {eyes, copyOf(shorts), hair};
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same worn list, while the history and the flippable items
        // carry over; a case that depends on those sets them itself.
        registry->PlayerSelectedActiveItem = {copyOf(shorts)};
        c.state(*registry);
        registry->ThingsThatUpdateEveryClick();
        EXPECT_EQ(accepts(registry->*c.button), c.accepts);
    }
}

// The button reacts to a second item on the Default layer and then stays on, even when the count
// falls again.
TEST_F(Registry, BringToTopStaysOnOnceTwoItemsOfTheDefaultLayerWereWorn) {
    open();
    auto* scarf = addItem("Scarf", registry->AccessoryClothesEtcCategory, {.layer = "Default"});
    auto* belt = addItem("Belt", registry->AccessoryClothesEtcCategory, {.layer = "Default"});
    auto* socks = addItem("Socks", registry->SocksCategory, {.layer = "Pants"});
    // TurnItemOn works as a toggle: the first call puts an item on, and a second call further down
    // takes it off.
    scarf->TurnItemOn();
    // The socks are on the Pants layer, so they must not count as the second item.
    socks->TurnItemOn();
    EXPECT_FALSE(accepts(registry->ButtonbringtoTop)) << "one item on the Default layer";
    belt->TurnItemOn();
    EXPECT_TRUE(accepts(registry->ButtonbringtoTop));
    scarf->TurnItemOn();
    belt->TurnItemOn();
    // Makes sure the second calls really took both items off; otherwise the last check would say
    // nothing about the button staying on.
    ASSERT_FALSE(isWorn(copyOf(scarf)));
    ASSERT_FALSE(isWorn(copyOf(belt)));
    EXPECT_TRUE(accepts(registry->ButtonbringtoTop)) << "both taken off again";
}

// While a listed legs item is shown, the body stays masked; once it is off, the refresh drops it
// from the list, clears the hidden flag and removes the mask.
TEST_F(Registry, ALegsItemThatLeftTheStageGivesTheLegsBack) {
    open();
    SceneObject* tail = addChild("Tail", registry->PantsCategory);
    auto* body = registry->BaseBody->get<platform::SpriteRenderer>();
    for (bool tailShown : {true, false}) {
        SCOPED_TRACE(tailShown ? "the legs item is shown" : "the legs item is off");
        tail->setActive(tailShown);
        // The state of a worn legs item is set by hand in all three places, because the refresh
        // has to undo all three together.
        registry->CustomLegs = {tail};
        registry->BaseLegsHidden = true;
        body->setMaskInteraction(platform::MaskInteraction::VisibleOutsideMask);
        registry->ThingsThatUpdateEveryClick();
        EXPECT_EQ(registry->CustomLegs.size(), tailShown ? 1u : 0u);
        EXPECT_EQ(registry->BaseLegsHidden, tailShown);
        EXPECT_EQ(body->maskInteraction(), tailShown ? platform::MaskInteraction::VisibleOutsideMask
                                                     : platform::MaskInteraction::None);
    }
}

// With JustPressedLoad up, items can still be put on but the refresh leaves the buttons and the
// legs list alone. Lowering the flag and refreshing once must then catch up on everything.
TEST_F(Registry, NothingIsRefreshedWhileALookIsBeingPutOn) {
    open();
    auto* vest = addItem("Vest", registry->TopCategory);
    SceneObject* tail = addChild("Tail", registry->PantsCategory);
    tail->setActive(false);
    registry->JustPressedLoad = true;
    registry->UndoBtnActive = true;
    // The tail is switched off, so an ordinary refresh would drop it from this list; its staying
    // shows that the refresh was skipped.
    registry->CustomLegs = {tail};
    vest->TurnItemOn();
    // Called directly as well, so the check covers the refresh itself and not only the path
    // through TurnItemOn.
    registry->ThingsThatUpdateEveryClick();
    EXPECT_TRUE(isWorn(copyOf(vest)));
    EXPECT_FALSE(accepts(registry->ButtonDelete));
    EXPECT_FALSE(accepts(registry->ButtonUndo));
    EXPECT_EQ(registry->CustomLegs.size(), 1u);

    registry->JustPressedLoad = false;
    registry->ThingsThatUpdateEveryClick();
    EXPECT_TRUE(accepts(registry->ButtonDelete));
    EXPECT_TRUE(accepts(registry->ButtonUndo));
    EXPECT_TRUE(registry->CustomLegs.empty());
}

// SnapOn and SnapOff change the registry's flag and every worn item, but leave the stored magnet
// choice as the first start wrote it.
TEST_F(Registry, SnapOnAndOffSwitchEveryWornItemButRememberNothing) {
    open();
    auto* jeans = addItem("Jeans", registry->PantsCategory, {.layer = "Pants"});
    auto* socks = addItem("Socks", registry->SocksCategory, {.layer = "Pants"});
    jeans->TurnItemOn();
    socks->TurnItemOn();
    registry->SnapOff();
    EXPECT_FALSE(registry->SnappingIsOn);
    EXPECT_FALSE(snaps(copyOf(jeans)));
    EXPECT_FALSE(snaps(copyOf(socks)));
    registry->SnapOn();
    EXPECT_TRUE(snaps(copyOf(jeans)));
    EXPECT_TRUE(snaps(copyOf(socks)));
    // Ends on off deliberately: the stored value is 1, so a call that saved its state would now
    // show 0.
    registry->SnapOff();
    EXPECT_EQ(prefs->getInt("snapMagnet"), 1);
    EXPECT_EQ(savedPrefs().getInt("snapMagnet"), 1);
}

// Worn items may carry either of two drag components. The jeans use DragandDrop and the scarf the
// older MoveSystem, and each way of switching must reach both.
TEST_F(Registry, EverySwitchOfTheMagnetReachesBothDragBehaviours) {
    open();
    auto* jeans = addItem("Jeans", registry->PantsCategory, {.layer = "Pants"});
    auto* scarf = addItem("Scarf", registry->AccessoryCategory, {.olderDrag = true});
    jeans->TurnItemOn();
    scarf->TurnItemOn();
    auto* older = copyOf(scarf)->get<game::MoveSystem>();
    ASSERT_NE(older, nullptr);
    auto* slider = registry->SettingsMagnetSwitch->get<platform::Slider>();
    struct Case {
        const char* name;
        std::function<void()> flick;
        bool on;
    };
    // The cases alternate between on and off, so from the second one on each must really change
    // the state the one before left.
    const Case cases[] = {
        {"snap on", [&] { registry->SnapOn(); }, true},
        {"snap off", [&] { registry->SnapOff(); }, false},
        {"the settings' switch on",
         [&] {
             slider->setValue(1);
             registry->MagnetSliderValueChanged();
         },
         true},
        {"the settings' switch off",
         [&] {
             slider->setValue(0);
             registry->MagnetSliderValueChanged();
         },
         false},
    };
    // The place the scarf took when it was put on, which is where the magnet should return it.
    const Vec3 home = copyOf(scarf)->localPosition();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.flick();
        EXPECT_EQ(snaps(copyOf(jeans)), c.on);
        EXPECT_EQ(older->SnaptoPlace, c.on);
        // Dropped away from home (and off the bin), the older item snaps back only with the magnet on.
        const Vec3 away = home + Vec3{1.5f, 0.5f, 0};
        copyOf(scarf)->setLocalPosition(away);
        // Set by hand to stand for a drag in progress, so that the pointer release below counts as
        // a drop.
        older->moving = true;
        older->onPointerUp(platform::PointerEvent{});
        EXPECT_EQ(copyOf(scarf)->localPosition(), c.on ? home : away);
        // Puts the scarf back, since with the magnet off it stays where it was dropped and the
        // next case measures from home.
        copyOf(scarf)->setLocalPosition(home);
    }
}

// Unlike SnapOn and SnapOff, the settings' slider also stores the choice, and does so at once.
TEST_F(Registry, TheMagnetSliderSwitchesSnappingAndRemembersIt) {
    open();
    auto* jeans = addItem("Jeans", registry->PantsCategory, {.layer = "Pants"});
    jeans->TurnItemOn();
    auto* slider = registry->SettingsMagnetSwitch->get<platform::Slider>();
    struct Case {
        float value;
        bool on;
    };
    // A value between the ends, such as 0.3, counts as on; only 0 is off here. The values
    // alternate, so each step has to change the flag, the worn item and the stored number.
    for (const Case c : {Case{0, false}, Case{0.3f, true}, Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.value);
        slider->setValue(c.value);
        registry->MagnetSliderValueChanged();
        EXPECT_EQ(registry->SnappingIsOn, c.on);
        EXPECT_EQ(snaps(copyOf(jeans)), c.on);
        EXPECT_EQ(savedPrefs().getInt("snapMagnet", -1), c.on ? 1 : 0);
    }
}
