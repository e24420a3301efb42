// Undo and redo through the ring of undo states, and slot saves and loads: which look each step
// brings back, when the buttons light up, and what a missing or damaged file leaves alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "editing/BTN_Delete.hpp"
#include "saving/ItemKeys.hpp"
#include "saving/SaveRecords.hpp"
#include "saving/SaveSystem.hpp"
#include "stage/BTN_InstantiateACC.hpp"
#include "support/StageFixture.hpp"

using namespace stagetest;
using game::BTN_Instantiate;
using game::HistoryStates;

namespace {

// One item of a look as the player sees it.
struct Worn {
    std::string name;
    float x, y;
    int order;
    bool flipped;  // mirrored on screen, and the drag behaviour knows it
    // Compares each field exactly, floats included, so a look matches only when positions come
    // back bit for bit. Comparing two vectors of Worn also compares the list order.
    bool operator==(const Worn&) const = default;
};

// GoogleTest prints through this when a comparison of looks fails, which shows the differing items
// instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Worn& w) {
    return os << "{" << w.name << " at " << w.x << "," << w.y << " order " << w.order
              << (w.flipped ? " flipped" : "") << "}";
}

// Wardrobe and bookkeeping shared by the tests below. A test makes changes through change() or the
// buttons, keeps look() as the expectation, steps with history or player, and compares look()
// again. The item pointers belong to the present run: a relaunch builds the items anew and fills
// them in again, so a copy of such a pointer taken before it must not be used afterwards.
struct History : StageFixture {
    BTN_Instantiate *vest = nullptr, *jeans = nullptr, *coat = nullptr, *bow = nullptr, *balloon = nullptr;
    // looks[k]: the look after the k-th change (looks[0] is the start).
    std::vector<std::vector<Worn>> looks;

    void SetUp() override {
        StageFixture::SetUp();
        // Built with the scene, so a relaunched run has them too.
        beforeLoad = [this] {
            vest = addItem("Vest", registry->TopCategory);
            vest->Flippable = true;
            jeans = addItem("Jeans", registry->PantsCategory, {.layer = "Pants"});
            coat = addItem("Coat", registry->JacketCategory);
            // Putting on the coat puts on the vest too, which gives the round-trip tests a
            // companion to look for.
            coat->attachedButtonToTurnOn = vest->object();
            bow = addAccessory("Bow", registry->AccessoryCategory, 3);
            bow->Flippable = true;
            balloon = addItem("Balloon", registry->AccessoryClothesEtcCategory, {.layer = "ACCESSORIES"});
            balloon->ThishasPosenumber = true;
            // The balloon sets pose 2 when worn, so tests can tell from SelectedPose whether a
            // rebuild brought the pose back as well.
            balloon->PoseNumber = 2;
        };
        HistoryStates::HistoryStateVersion = 7;  // left by another run: the first record starts afresh
        // The stale wrapped flag is set along with the stale number because both are static and
        // outlive a run. The first case of the ring test expects them at 1 and false after a
        // start.
        HistoryStates::HistoryOverwriteHistory = true;
        open();
        // Taken only after open(), when the scene has dressed her; it is index 0, to which a reset
        // must return.
        looks = {look()};
    }

    // Reads the stage list in its own order, so index 0 is the piece put on or brought forward
    // last. Tests rely on this when they take entry 0 as the newest item.
    std::vector<Worn> look() const {
        std::vector<Worn> out;
        for (SceneObject* o : registry->PlayerSelectedActiveItem) {
            const auto* drag = o->get<game::DragandDrop>();
            const bool mirrored = o->localScale().x < 0;
            // An item counts as flipped only when its scale is mirrored and its drag behaviour
            // agrees. With scale x = -1 and ThisisFlipped still false it is listed as not flipped,
            // so a half-restored flip makes two looks differ. An item without DragandDrop is
            // judged by its scale alone.
            out.push_back({o->name(), o->position().x, o->position().y, orderOf(o),
                           mirrored && (!drag || drag->ThisisFlipped)});
        }
        return out;
    }
    // A change the player makes: the shorts dragged to x = k, then the bookkeeping.
    void change(int k) {
        // A different x for each change keeps the looks distinguishable, so a step that lands one
        // state off cannot pass by accident.
        copyOf(shorts)->setPosition(Vec3{static_cast<float>(k), 0.5f, 0});
        registry->ThingsThatUpdateEveryClick();
        // Read after the bookkeeping, which is what records the state, so the expectation is the
        // look as that click left it.
        looks.push_back(look());
    }
    void changes(int n) {
        // The size is read again on each pass, so the shorts stand at x = k in looks[k]. From a
        // fresh start, changes(2) drags them to x = 1 and then x = 2.
        for (int i = 0; i < n; ++i) change(static_cast<int>(looks.size()));
    }
    // Does what a flip by the player does: the flag and the sign of the scale change together,
    // then the bookkeeping records the result as one undo state. Changing just one of the two
    // would leave look() reporting the item as not flipped.
    void flip(SceneObject* o) {
        auto* drag = o->get<game::DragandDrop>();
        drag->ThisisFlipped = !drag->ThisisFlipped;
        Vec3 s = o->localScale();
        o->setLocalScale(Vec3{-s.x, s.y, s.z});
        registry->ThingsThatUpdateEveryClick();
    }
    // State 3 is kept in "3history.temp". Tests use the path to remove, damage or replace one
    // state behind the game's back.
    std::filesystem::path stateFile(int s) const {
        return storage.saveFolder() / (std::to_string(s) + "history.temp");
    }
    bool undoLit() const { return accepts(registry->ButtonUndo); }
    bool redoLit() const { return accepts(registry->ButtonRedo); }
    // The number of the state shown, which runs from 1 to 20 and then starts at 1 again.
    int shownState() const { return HistoryStates::HistoryStateVersion; }
};

// Her colours: those an undo state's record has no room for (the second hair colour, eyes, skin,
// clothes), and her hair colour, which it holds as it was when the state was recorded.
using Colours = std::vector<int>;
// The order of this table fixes what each position in a Colours list means. Index 0 is the hair
// colour that states record; a new field has to be added here and in every eight-number list
// below.
constexpr int game::ActiveItems::*kColourFields[] = {
    &game::ActiveItems::SelectedColour,      &game::ActiveItems::SecondSelectedColour,
    &game::ActiveItems::SelectedEyeColour,   &game::ActiveItems::SelectedSkinColour,
    &game::ActiveItems::SelectedShirtColour, &game::ActiveItems::SelectedJacketColour,
    &game::ActiveItems::SelectedDressColour, &game::ActiveItems::SelectedBottomColour};
// Gives the colours in table order, so the result can be compared with a literal list.
Colours coloursOf(const game::ActiveItems& r) {
    Colours out;
    for (auto field : kColourFields) out.push_back(r.*field);
    return out;
}
// The colours after a start or a reset. The leading 5 is the hair colour that states record until
// a test chooses another, and several expectations below depend on it.
const Colours kDefaultColours{5, 0, 0, 0, 0, 0, 0, 0};
// Her choices, made without an undo state as the palette and the colour bubble make them.
void choose(game::ActiveItems& r, const Colours& colours) {
    // Expects no more values than the table has fields, which is eight; a shorter list would leave
    // the remaining colours as they are.
    for (std::size_t i = 0; i < colours.size(); ++i) r.*kColourFields[i] = colours[i];
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    // Replaces whatever the file held. The stream is a temporary, so it is flushed and closed at
    // the end of the statement and the next step reads the complete bytes.
    std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace

// The start records state 1 and each change the next number, so n changes without an undo end at
// state n % 20 + 1: 2 changes give 3, 19 give 20, and 20 give 1 with the wrapped flag set. Each
// case checks number, flag, both buttons and the look, since a correct number alone could still
// name the wrong look.
TEST_F(History, TheRingOfStatesStepsBackAndForthAndWraps) {
    struct Case {
        const char* name;
        std::function<void(History&)> steps;
        int state;
        bool wrapped;
        bool undo, redo;
        // Counts entries of looks, which keeps growing after the ring wraps and after a redo
        // branch is cut off, so it is not the state number minus one in those cases.
        int shows;  // the index of the look on the stage
    };
    // Presses undo n times without checking the button in between, so a case may press once more
    // than the ring allows and show that the extra press does nothing.
    const auto undos = [](int n) {
        return [n](History& h) {
            for (int i = 0; i < n; ++i) h.history->Undo();
        };
    };
    const Case cases[] = {
        {"right after start", [](History&) {}, 1, false, false, false, 0},
        {"two changes", [](History& h) { h.changes(2); }, 3, false, true, false, 2},
        {"two changes and an undo",
         [](History& h) {
             // Three states exist, holding looks 0, 1 and 2; one undo goes from state 3 to state 2
             // and shows look 1, with a step open on either side.
             h.changes(2);
             h.history->Undo();
         },
         2, false, true, true, 1},
        {"two changes and two undos",
         [&](History& h) {
             // State 1 is the oldest on a ring that has not wrapped, so undo goes dark there while
             // redo leads on to state 2.
             h.changes(2);
             undos(2)(h);
         },
         1, false, false, true, 0},
        {"two changes, two undos and two redos",
         [&](History& h) {
             h.changes(2);
             undos(2)(h);
             h.history->Redo();
             h.history->Redo();
         },
         3, false, true, false, 2},
        {"the 20th record", [](History& h) { h.changes(19); }, 20, false, true, false, 19},
        {"the 21st record wraps and redo stays off", [](History& h) { h.changes(20); }, 1, true, true, false,
         20},
        {"a wrapped undo from state 1",
         [](History& h) {
             // The 21st record has replaced look 0 in state 1 with look 20. Undo from state 1 must
             // therefore go round to state 20, which holds look 19.
             h.changes(20);
             h.history->Undo();
         },
         20, true, true, true, 19},
        {"19 undos in a row when wrapped, and no 20th",
         [&](History& h) {
             // After the wrap state 1 holds the newest look and state 2 the oldest one left, look
             // 1. One undo reaches state 20 and 18 more reach state 2, 19 in all. A 20th would
             // arrive at state 1 again and show the newest look as if it were older, so it must
             // not move.
             h.changes(20);
             undos(20)(h);
         },
         2, true, false, true, 1},
        {"a new change after undos ends the redo branch",
         [&](History& h) {
             // Three changes end at state 4 and two undos go back to state 2. The new change is
             // recorded over state 3, and its look is the fifth in the list, index 4. Redo must be
             // dark although state 4 was recorded earlier, because that look followed from the one
             // just replaced.
             h.changes(3);
             undos(2)(h);
             h.change(100);
         },
         3, false, true, false, 4},
        {"a change after a wrapped undo ends the redo branch too",
         [&](History& h) {
             // 22 changes end at state 3 on a wrapped ring, and three undos pass 2 and 1 to reach
             // 20. The next change goes round to state 1 again, with look index 23. States 2 and 3
             // still belong to the abandoned branch, so redo must stay dark.
             h.changes(22);
             undos(3)(h);
             h.change(100);
         },
         1, true, true, false, 23},
        {"redo into state 20 restores it",
         [&](History& h) {
             // State 20 is the last number of the ring, and this redo must stop there with its own
             // look instead of going round to state 1.
             h.changes(19);
             h.history->Undo();
             h.history->Redo();
         },
         20, false, true, false, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts in a run of its own, so states and flags of the case before cannot
        // decide its result.
        relaunch();
        // The list must start over with the run: change() derives its x from the length, and the
        // expected index counts from this first entry.
        looks = {look()};
        c.steps(*this);
        EXPECT_EQ(shownState(), c.state);
        EXPECT_EQ(HistoryStates::HistoryOverwriteHistory, c.wrapped);
        EXPECT_EQ(undoLit(), c.undo);
        EXPECT_EQ(redoLit(), c.redo);
        EXPECT_EQ(look(), looks[static_cast<std::size_t>(c.shows)]);
    }
}

// A reset is one more change of the look: the states before it stay, one undo brings back the
// look she wore and a redo the default look again, wherever the ring stood.
TEST_F(History, AResetIsOneMoreStateAndOneUndoBringsBackTheLookBeforeIt) {
    struct Case {
        const char* name;
        // Changes made first, then undos pressed, before the reset.
        int changes, undos;
    };
    // The cases reset from states 1, 4, 3 and 3. The third has state 4 ahead, which the reset must
    // cut off; the last has gone round the ring once, since 22 changes make 23 records.
    const Case cases[] = {
        {"right after start", 0, 0},
        {"after three changes", 3, 0},
        {"after an undo, with a state ahead", 3, 1},
        {"on a ring that has wrapped", 22, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        looks = {look()};
        changes(c.changes);
        for (int i = 0; i < c.undos; ++i) history->Undo();
        // Every value differs from the others and from its default, so a colour lost or put into
        // the wrong field shows up.
        choose(*registry, {9, 2, 3, 4, 5, 6, 7, 8});
        const auto before = look();
        const int state = shownState();
        registry->ResetGame();
        const auto reset = look();
        EXPECT_EQ(reset, looks[0]) << "the default look";
        EXPECT_EQ(coloursOf(*registry), kDefaultColours) << "the default colours";
        // The reset takes the next number on the ring, as any change does: from state 4 it records
        // state 5, and from state 20 the formula would give 1.
        EXPECT_EQ(shownState(), state % 20 + 1);
        EXPECT_TRUE(std::filesystem::exists(stateFile(state))) << "the state before the reset is kept";
        EXPECT_TRUE(undoLit());
        EXPECT_FALSE(redoLit()) << "the reset ends the branch that redo reached";
        history->Undo();
        EXPECT_EQ(look(), before);
        // The hair colour tells the two sources apart: the state was recorded with 5 and 9 was
        // chosen afterwards. Getting 9 back shows that the colours kept at the reset win over the
        // one in the state's record.
        EXPECT_EQ(coloursOf(*registry), (Colours{9, 2, 3, 4, 5, 6, 7, 8})) << "and her colours";
        EXPECT_EQ(shownState(), state);
        EXPECT_TRUE(redoLit());
        history->Redo();
        // The redo crosses the reset in the other direction, so the default look and the default
        // colours must return together.
        EXPECT_EQ(look(), reset);
        EXPECT_EQ(coloursOf(*registry), kDefaultColours);
    }
}

// A colour choice is no undo state of its own: a step back or forth leaves her colours as they
// are (but for her hair colour, which each state records), while a step across a reset, which
// changes them all, brings back those she had on its far side, as she last had them there.
TEST_F(History, ColoursComeBackAcrossAResetAsSheLastHadThem) {
    // The first list keeps hair colour 5 on purpose. The undo below lands on a state recorded with
    // 5, so the list can come back unchanged without a reset in between; the other two lists start
    // with 1 and 2 to be told apart.
    const Colours first{5, 2, 3, 4, 5, 6, 7, 8}, second{1, 0, 6, 0, 2, 0, 3, 0},
        third{2, 1, 1, 1, 1, 1, 1, 1};
    changes(2);
    choose(*registry, first);
    // Goes from state 3 to state 2 and back with no reset between them, so the seven colours that
    // a state does not record must stay as chosen.
    history->Undo();
    EXPECT_EQ(coloursOf(*registry), first) << "no reset between";
    history->Redo();
    registry->ResetGame();
    const auto reset = look();
    choose(*registry, second);  // at the default look
    changes(1);
    // Returns to state 4, the one the reset recorded. The reset had put the hair colour at 5 and
    // she chose 1 after it; the expectation is 1, her last choice at that look.
    history->Undo();
    EXPECT_EQ(look(), reset);
    EXPECT_EQ(coloursOf(*registry), second) << "as she left the default look";
    // This step crosses the reset from state 4 to state 3, so all eight colours change from the
    // second list to the first.
    history->Undo();
    EXPECT_EQ(look(), looks[2]);
    EXPECT_EQ(coloursOf(*registry), first) << "across the reset";
    // Chosen at state 3 after coming back to it. The redo and undo that follow must return this
    // list and not the first, so what is kept for a side of the reset has to be renewed whenever
    // she leaves that side.
    choose(*registry, third);
    history->Redo();
    EXPECT_EQ(coloursOf(*registry), second);
    history->Undo();
    EXPECT_EQ(coloursOf(*registry), third) << "as she left the look before the reset";
}

// The colours kept beside the state before a reset come back with it only when their file reads;
// without it the look comes back all the same, in the colours she has and the state's hair colour.
TEST_F(History, ColoursBesideAStateComeBackOnlyWhenTheyRead) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> spoil;
        bool comeBack;
    };
    // The last row is readable but holds one colour out of eight. It counts as unusable as a
    // whole: its skin colour 2 must not be applied, since a partly applied file would mix two sets
    // of colours.
    const Case cases[] = {
        {"whole", [](const std::filesystem::path&) {}, true},
        {"missing", [](const std::filesystem::path& f) { std::filesystem::remove(f); }, false},
        {"damaged", [](const std::filesystem::path& f) { writeBytes(f, "{\"SelectedSkinColour\": "); },
         false},
        {"a number missing",
         [](const std::filesystem::path& f) { writeBytes(f, "{\"SelectedSkinColour\": 2}"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        changes(2);
        choose(*registry, {9, 2, 3, 4, 5, 6, 7, 8});
        const auto before = look();
        const int state = shownState();
        registry->ResetGame();
        const std::filesystem::path colours =
            storage.saveFolder() / (std::to_string(state) + "history.colours");
        // Without this check the rows that expect no colours could pass just because no file had
        // been written.
        ASSERT_TRUE(std::filesystem::exists(colours));
        c.spoil(colours);
        // A third set of colours, unlike both the chosen and the default ones, so each value found
        // after the undo shows where it came from.
        choose(*registry, {1, 1, 1, 1, 1, 1, 1, 1});
        history->Undo();
        EXPECT_EQ(look(), before);
        // Without the file, the hair colour 5 comes from the state's own record and the seven ones
        // are the colours she has at that moment. With it, all eight are those from before the
        // reset.
        EXPECT_EQ(coloursOf(*registry),
                  (c.comeBack ? Colours{9, 2, 3, 4, 5, 6, 7, 8} : (Colours{5, 1, 1, 1, 1, 1, 1, 1})));
    }
}

// A state's file has to be read and accepted before anything is taken off the stage. State 2 is
// spoiled and then approached from state 3 by undo or from state 1 by redo; in either direction
// the look and the number stay, and only the button for that direction goes dark.
TEST_F(History, AStepIntoAStateWithoutAUsableFileChangesNothing) {
    struct Case {
        const char* name;
        std::function<void(History&)> spoil;  // done to state 2's file, shown at state 3
        bool undo;                            // the step that meets it
    };
    // The last row is a well-formed file of the wrong kind. A slot's record must be refused in the
    // place of an undo state just as damaged bytes are, so being readable is not enough.
    const Case cases[] = {
        {"missing, on undo", [](History& h) { std::filesystem::remove(h.stateFile(2)); }, true},
        {"damaged, on undo", [](History& h) { writeBytes(h.stateFile(2), "not a look"); }, true},
        {"missing, on redo", [](History& h) { std::filesystem::remove(h.stateFile(2)); }, false},
        {"a slot's record, on redo",
         [](History& h) {
             // Saves the present look into slot 0 and puts that file over state 2's.
             game::Player::SelectedSection = 0;
             h.player->SavePlayer();
             std::filesystem::copy_file(
                 game::SaveSystem::outfitPath(game::SaveFolder(h.storage), game::Player::SelectedSection),
                 h.stateFile(2), std::filesystem::copy_options::overwrite_existing);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        looks = {look()};
        changes(2);
        // The redo cases first walk back to state 1, so that state 2 is the next one redo meets.
        if (!c.undo) {
            history->Undo();
            history->Undo();
            ASSERT_EQ(shownState(), 1);
        }
        // Look and number are noted before the file is spoiled, as the state to which the failed
        // step is compared.
        const auto before = look();
        const int state = shownState();
        c.spoil(*this);
        if (c.undo)
            history->Undo();
        else
            history->Redo();
        EXPECT_EQ(look(), before) << "the stage is not cleared";
        EXPECT_EQ(shownState(), state) << "the state number still names the look shown";
        EXPECT_FALSE(c.undo ? undoLit() : redoLit()) << "that way leads nowhere now";
        // The flag is raised for a rebuild from history, so a step that gives up early must not
        // leave it set.
        EXPECT_FALSE(registry->ThisisBeingLoadedHistory);
    }
}

// Recording over an old state has to remove the old file even when the new one cannot be put in
// its place. Otherwise state 3 would still answer, but with a look from the abandoned branch.
TEST_F(History, AFailedStateWriteLeavesNoOlderLookToRestore) {
    changes(3);
    history->Undo();
    history->Undo();  // at state 2; state 3's file holds the third look
    {
        // The fault lasts until the closing brace: the change to x = 50 fails when its file is to
        // be renamed into place, and the change to x = 60 is written normally.
        platform::ScopedStorageFault fault(storage, platform::StorageFaults::Step::Rename, EIO);
        change(50);
    }
    // The number moves on to 3 even though nothing could be written, so it keeps counting changes
    // and the next record goes to state 4.
    EXPECT_EQ(shownState(), 3);
    EXPECT_FALSE(std::filesystem::exists(stateFile(3))) << "its old look would be restored by mistake";
    change(60);
    EXPECT_EQ(shownState(), 4);
    EXPECT_FALSE(undoLit()) << "undo cannot step over the state that was not written";
    // Pressing the dark button must change nothing, so the last look, with the shorts at x = 60,
    // stays.
    history->Undo();
    EXPECT_EQ(look(), looks.back());
}

// Planting files at 5 and at 20, the last number of the ring, shows that the sweep covers numbers
// which the new run has not reached. State 1 must exist afterwards, so the sweep has to come
// before the first record and not after it.
TEST_F(History, LeftoverStatesOfAnEarlierRunAreDeletedBeforeTheFirstRecord) {
    writeBytes(stateFile(5), "an earlier run's state");
    writeBytes(stateFile(20), "another");
    relaunch();
    EXPECT_FALSE(std::filesystem::exists(stateFile(5)));
    EXPECT_FALSE(std::filesystem::exists(stateFile(20)));
    EXPECT_TRUE(std::filesystem::exists(stateFile(1)));
    EXPECT_EQ(shownState(), 1);
    EXPECT_FALSE(HistoryStates::HistoryOverwriteHistory);
}

TEST_F(History, QuittingDeletesEveryState) {
    changes(3);
    engine.quit();
    // Number 0 is checked as well, although recorded states run from 1 to 20.
    for (int s = 0; s <= 20; ++s) EXPECT_FALSE(std::filesystem::exists(stateFile(s))) << s;
}

// Follows the number of bow copies through the states: one, two and three copies in states 2, 3
// and 4, then two again in state 5 after the deletion. Stepping over these must show existing
// copies again or hide them, without doubling any, and must keep the button's count in line.
TEST_F(History, AccessoryCopiesComeBackOnceAndAsManyAsTheRecordHolds) {
    gatherButtons();
    for (int i = 0; i < 3; ++i) bow->TurnACCon();
    // Only the look with all three copies is kept, so looks.back() means that one at the end of
    // the test.
    looks.push_back(look());
    ASSERT_EQ(bow->InstantiateCount, 3);
    // The newest copy deleted, as a drop on the delete bar does.
    SceneObject* newest = copyOf(bow);
    // The copy is switched off, taken from the stage list, put on the inactive list and subtracted
    // from the count. All of this has to be done before the bookkeeping, which then records a
    // consistent look with two copies.
    newest->setActive(false);
    std::erase(registry->PlayerSelectedActiveItem, newest);
    registry->InactiveItemsList = {newest};
    bow->InstantiateCount -= 1;
    registry->ThingsThatUpdateEveryClick();
    // Counts what is visible under the category instead of what the stage list says, then requires
    // each visible copy to be in that list. A leftover copy that shows without being listed would
    // not be noticed by look().
    auto shownCopies = [this] {
        int n = 0;
        for (SceneObject* o : registry->AccessoryCategory->children())
            if (o->activeSelf()) {
                ++n;
                EXPECT_TRUE(isWorn(o)) << o->name() << " shows outside the stage list";
            }
        return n;
    };
    struct Step {
        const char* name;
        bool undo;  // else redo
        int copies;
    };
    // Starting at state 5, the three undos reach state 2, the three redos return to state 5, and
    // the last undo ends at state 4 with three copies. Passing the same states twice would expose
    // a copy added on each visit.
    const Step steps[] = {
        {"undo of the deletion", true, 3},
        {"undo of the third copy", true, 2},
        {"undo of the second copy", true, 1},
        {"redo", false, 2},
        {"redo", false, 3},
        {"redo of the deletion", false, 2},
        {"undo again", true, 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.undo)
            history->Undo();
        else
            history->Redo();
        EXPECT_EQ(shownCopies(), step.copies);
        // The button decides from this count whether another copy may be made, so it has to follow
        // each step and not just the presses.
        EXPECT_EQ(bow->InstantiateCount, step.copies) << "the count is what she wears";
    }
    EXPECT_EQ(look(), looks.back()) << "the three copies under their own names";
    // From three copies in state 4, two undos lead to state 2 with a single one.
    history->Undo();
    history->Undo();
    EXPECT_TRUE(accepts(bow->object())) << "one copy worn: the button makes more again";
}

// Restoring a flip has to set the sign that was recorded, not turn the item over once more.
// Turning it over could look right on the first step and go wrong when the same object is restored
// repeatedly.
TEST_F(History, AFlipIsTheSignTheRecordGivesAndStaysSet) {
    gatherButtons();
    vest->TurnItemOn();
    flip(copyOf(vest));
    // Returns scale and flag separately, since look() folds them into one value and would hide
    // which of the two is wrong.
    auto mirrored = [this] {
        return std::pair{copyOf(vest)->localScale().x < 0,
                         copyOf(vest)->get<game::DragandDrop>()->ThisisFlipped};
    };
    struct Step {
        const char* name;
        bool undo;  // else redo
        std::pair<bool, bool> flipped;
    };
    const Step steps[] = {
        {"undo of the flip", true, {false, false}},
        {"redo of the flip", false, {true, true}},
        {"undo again", true, {false, false}},
        {"redo again, onto the same instance", false, {true, true}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.undo)
            history->Undo();
        else
            history->Redo();
        EXPECT_EQ(mirrored(), step.flipped);
    }
}

// A slot that cannot be used must be refused before the reset with which a load begins. The look
// and the state number stay, and recording goes on as before.
TEST_F(History, ALoadReadsItsSlotBeforeItTouchesTheStage) {
    struct Case {
        const char* name;
        std::function<void(History&)> slot;  // what slot 4 holds
    };
    // An empty slot is another matter: it holds the default look.
    const Case cases[] = {
        {"a damaged file",
         [](History& h) {
             writeBytes(
                 game::SaveSystem::outfitPath(game::SaveFolder(h.storage), game::Player::SelectedSection),
                 "junk");
         }},
        {"an undo state",
         [](History& h) {
             // An undo state is refused as a slot's content even though it is a file the game
             // wrote itself. copy_file without options fails if the target exists, which is why
             // the loop removes the slot's file first.
             std::filesystem::copy_file(
                 h.stateFile(1),
                 game::SaveSystem::outfitPath(game::SaveFolder(h.storage), game::Player::SelectedSection));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        gatherButtons();
        // Must be set before the slot is filled, because the cases build the path from the
        // selected section.
        game::Player::SelectedSection = 4;
        std::filesystem::remove(
            game::SaveSystem::outfitPath(game::SaveFolder(storage), game::Player::SelectedSection));
        // Jeans make the look differ from the default one, so a load that reset her before
        // refusing the file would be caught.
        jeans->TurnItemOn();
        const auto before = look();
        const int state = shownState();
        c.slot(*this);
        EXPECT_FALSE(player->LoadPlayer());
        EXPECT_EQ(look(), before) << "she is not left bare";
        EXPECT_FALSE(registry->JustPressedLoad) << "changes record again";
        EXPECT_EQ(shownState(), state) << "nothing was recorded";
        // Proves that recording works again: a real change after the refused load takes the next
        // state number.
        vest->TurnItemOn();
        EXPECT_EQ(shownState(), state + 1);
    }
}

// A load over the look on the stage is one more change: one undo brings back the look she wore
// before it, unsaved as it was, a redo the loaded look, and an undo from a change made after the
// load the loaded look, not the default look of the reset the load begins with.
TEST_F(History, ALoadIsOneUndoStateAfterTheLookBeforeIt) {
    struct Case {
        const char* name;
        int slot;
        // Also the result expected of LoadPlayer().
        bool holdsALook;  // else the slot is empty and loads the default look
    };
    // Only slot 2 is saved in this test, so slot 9 has nothing in it.
    const Case cases[] = {{"a saved look", 2, true}, {"an empty slot", 9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        looks = {look()};
        gatherButtons();
        jeans->TurnItemOn();
        coat->TurnItemOn();
        copyOf(coat)->setPosition(Vec3{-3, 2, 0});
        registry->ThingsThatUpdateEveryClick();
        choose(*registry, {8, 1, 2, 3, 4, 5, 6, 7});
        game::Player::SelectedSection = 2;
        ASSERT_TRUE(player->SavePlayer());
        // The expectation depends on the slot: the saved look with its colours, or the start look
        // with the default colours for the empty one.
        const auto loaded = c.holdsALook ? look() : looks[0];
        const Colours loadedColours = c.holdsALook ? coloursOf(*registry) : kDefaultColours;
        // Changed since the save, and saved nowhere.
        bow->TurnACCon();
        // The coat is moved away from its saved place and a bow added, so the unsaved look differs
        // from both the saved and the default one.
        copyOf(coat)->setPosition(Vec3{3, -1, 0});
        registry->ThingsThatUpdateEveryClick();
        choose(*registry, {2, 3, 1, 4, 1, 5, 9, 2});
        const auto unsaved = look();
        const int state = shownState();
        game::Player::SelectedSection = c.slot;
        // For an empty slot the result is false and yet the stage changes to the default look.
        // False therefore does not mean that nothing happened, unlike with the damaged files in
        // the test above.
        EXPECT_EQ(player->LoadPlayer(), c.holdsALook);
        EXPECT_EQ(look(), loaded);
        EXPECT_EQ(coloursOf(*registry), loadedColours);
        // The load goes through a reset, which on its own records a state. Just one number may be
        // used for both, or the first undo would stop at the default look in between.
        EXPECT_EQ(shownState(), state + 1) << "one state for the load";
        EXPECT_TRUE(undoLit());
        EXPECT_FALSE(redoLit());
        history->Undo();
        EXPECT_EQ(look(), unsaved) << "one undo brings back the look before the load";
        EXPECT_EQ(coloursOf(*registry), (Colours{2, 3, 1, 4, 1, 5, 9, 2})) << "and her colours";
        EXPECT_TRUE(redoLit());
        history->Redo();
        EXPECT_EQ(look(), loaded);
        EXPECT_EQ(coloursOf(*registry), loadedColours);
        // Makes a change after the load, so that the next undo has to rebuild the state recorded
        // for the load itself.
        balloon->TurnItemOn();
        history->Undo();
        EXPECT_EQ(look(), loaded) << "not the default look of the reset the load began with";
    }
}

// A load puts on the look the slot holds and nothing more: a default piece the look had taken off
// stays off, one it wore stays on, whether the slot is loaded in the same run or the next.
TEST_F(History, ALoadWearsExactlyTheDefaultPiecesTheLookWore) {
    game::BTNHair* smile = nullptr;
    game::BTN_Delete* deleteButton = nullptr;
    BTN_Instantiate *gown = nullptr, *satchel = nullptr, *wand = nullptr;
    // Keeps the fixture's builder, since the assignment below replaces it and the new one has to
    // run it first. The extra pieces do not exist until the first relaunch, as the scene was
    // already opened in SetUp; the later tests extend the wardrobe in the same way.
    const auto items = beforeLoad;
    beforeLoad = [&] {
        items();
        gown = addItem("Gown", registry->DressCategory);
        gown->HideBaseLegs = true;
        satchel = addItem("Satchel", registry->AccessoryClothesEtcCategory, {.layer = "ACCESSORIES"});
        wand = addItem("Wand", registry->AccessoryClothesEtcCategory, {.layer = "ACCESSORIES"});
        wand->ThisHasCustomPoseAndHandsRight = true;
        smile = addHair("Smile", registry->MouthCategory);
        // Makes the smile a default piece, so a reset puts it on and a load has to take it off
        // again when the look was saved without it.
        registry->DefaultMouthBTN = smile->object();
        deleteButton = registry->ButtonDelete->add<game::BTN_Delete>();
        deleteButton->ScriptHolder = holder;
    };
    struct Case {
        const char* name;
        std::function<void(History&)> dress;
        bool shorts, mouth;  // what the look wears of the defaults
    };
    // The rows take defaults off in different ways and also keep them on under other items. The
    // gown hides the legs and the wand brings a hand pose of its own; neither may cost her the
    // shorts or change what is worn after the load.
    const Case cases[] = {
        {"the shorts taken off by their own button", [](History& h) { h.shorts->TurnItemOn(); }, false, true},
        {"the mouth deleted",
         [&](History&) {
             smile->ClickedOnItem();  // to the front, where the delete button takes it
             deleteButton->DeleteLatest();
         },
         true, false},
        {"both defaults under a top", [](History& h) { h.vest->TurnItemOn(); }, true, true},
        {"jeans in place of the shorts", [](History& h) { h.jeans->TurnItemOn(); }, false, true},
        {"the shorts under a long gown", [&](History&) { gown->TurnItemOn(); }, true, true},
        {"a satchel beside a wand in hand, put on first",
         [&](History&) {
             // The order matters for this case: the wand and its pose come second, while the
             // satchel is already on.
             satchel->TurnItemOn();
             wand->TurnItemOn();
         },
         true, true},
    };
    for (const Case& c : cases)
        for (const bool nextRun : {false, true}) {
            // Both ways are needed because they start differently: in the same run the objects
            // still exist and can be shown again, while the next run has to make them anew.
            SCOPED_TRACE(std::string(c.name) + (nextRun ? ", loaded in the next run" : ", loaded at once"));
            relaunch();
            gatherButtons();
            c.dress(*this);
            // Checks that the dressing did what the row says; otherwise a load could match a look
            // that never tested the case.
            ASSERT_EQ(isWorn(copyOf(shorts)), c.shorts);
            ASSERT_EQ(isWorn(smile->attachedClothingItemClone), c.mouth);
            game::Player::SelectedSection = 5;
            ASSERT_TRUE(player->SavePlayer());
            const auto saved = look();
            if (nextRun)
                relaunch();
            else
                registry->ResetGame();
            // The two branches above end in the default look, from which the load has to take off
            // whatever the saved look lacked.
            gatherButtons();
            ASSERT_TRUE(player->LoadPlayer());
            EXPECT_EQ(look(), saved);
            EXPECT_EQ(isWorn(copyOf(shorts)), c.shorts);
        }
}

// Every change of the look is one undo state and a press that changes nothing is none: a press
// on the button of a piece she wears only brings it forward.
TEST_F(History, APressOnAWornPiecesButtonIsAnUndoStateOnlyWhenItBringsThePieceForward) {
    game::BTNHair* bun = nullptr;
    const auto items = beforeLoad;
    beforeLoad = [&] {
        items();
        bun = addHair("Bun", registry->HairCategory1);
    };
    struct Case {
        const char* name;
        // Decides whether the bun is still at the front when its button is pressed a second time.
        std::function<void(History&)> over;  // what is put on over the bun
        int states;
    };
    // With one or two pieces in front of the bun the press still counts as one change, however far
    // the bun moves in the list.
    const Case cases[] = {
        {"the bun in front", [](History&) {}, 0},
        {"the bun behind a top", [](History& h) { h.vest->TurnItemOn(); }, 1},
        {"the bun behind a top and jeans",
         [](History& h) {
             h.vest->TurnItemOn();
             h.jeans->TurnItemOn();
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        gatherButtons();
        bun->ClickedOnItem();
        c.over(*this);
        const auto before = look();
        const int state = shownState();
        bun->ClickedOnItem();
        // Holds in every case, including the one where the press did nothing because the bun was
        // already in front.
        EXPECT_EQ(registry->PlayerSelectedActiveItem.front(), bun->attachedClothingItemClone);
        EXPECT_EQ(shownState(), state + c.states);
        // Without a new state there is nothing of this press to undo; an undo would take back the
        // step that put the bun on.
        if (c.states == 0) continue;
        history->Undo();
        EXPECT_EQ(look(), before) << "one undo puts the bun back where it was";
    }
}

// Covers the four kinds of garment that have colour choices. A second press on the button of a
// worn one must not put its material back to the template's, and the undo of the move to the front
// must not either.
TEST_F(History, APressOnAWornRecolouredGarmentKeepsItsColourAndItsUndoShowsItToo) {
    using Flag = bool BTN_Instantiate::*;
    // The category is a member pointer, so it is looked up in the registry each time the scene is
    // built and the table itself holds no scene object.
    struct Kind {
        const char* name;
        SceneObject* game::ActiveItems::*category;
        Flag flag;
        const char* layer;
    };
    const Kind kinds[] = {
        {"a shirt", &game::ActiveItems::TopCategory, &BTN_Instantiate::ExtraShirtColour, "Tops"},
        {"a jacket", &game::ActiveItems::JacketCategory, &BTN_Instantiate::ExtraJacketColour, "Tops"},
        {"a dress", &game::ActiveItems::DressCategory, &BTN_Instantiate::ExtraDressColour, "Tops"},
        {"a bottom", &game::ActiveItems::PantsCategory, &BTN_Instantiate::ExtraBottomColour, "Pants"},
    };
    std::vector<BTN_Instantiate*> garments;
    const auto items = beforeLoad;
    beforeLoad = [&] {
        items();
        // The builder runs again at each relaunch. Clearing first keeps the index of a garment
        // equal to that of its kind and drops pointers into the previous scene.
        garments.clear();
        for (const Kind& k : kinds) {
            // The running number keeps the names apart where kinds share a layer: DyedTops0,
            // DyedTops1, DyedTops2 and DyedPants3.
            BTN_Instantiate* g = addItem(std::string("Dyed") + k.layer + std::to_string(garments.size()),
                                         registry->*k.category, {.layer = k.layer});
            addColourChoices(g);
            (*g).*k.flag = true;
            garments.push_back(g);
        }
    };
    struct Over {
        const char* name;
        std::function<void(History&)> over;  // what is put on over the garment
        int states;
    };
    const Over overs[] = {
        {"in front", [](History&) {}, 0},
        {"behind a bow", [](History& h) { h.bow->TurnACCon(); }, 1},
    };
    // One material made before the loops serves all eight combinations and is compared with what
    // the garment's renderer holds.
    const auto dye = platform::Material::create("Dye", platform::ShaderKind::GradientMap);
    const auto materialOf = [](SceneObject* o) { return o->get<platform::SpriteRenderer>()->material(); };
    for (std::size_t k = 0; k < std::size(kinds); ++k)
        for (const Over& o : overs) {
            SCOPED_TRACE(std::string(kinds[k].name) + " " + o.name);
            relaunch();
            gatherButtons();
            // Fetched after the relaunch, which has just refilled the list.
            BTN_Instantiate* garment = garments[k];
            garment->TurnItemOn();
            copyOf(garment)->get<platform::SpriteRenderer>()->setMaterial(dye);  // her colour choice
            o.over(*this);
            const auto before = look();
            const int state = shownState();
            garment->TurnItemOn();
            EXPECT_EQ(registry->PlayerSelectedActiveItem.front(), copyOf(garment));
            EXPECT_EQ(materialOf(copyOf(garment)), dye) << "the press keeps her colour";
            EXPECT_EQ(shownState(), state + o.states);
            if (o.states == 0) continue;
            history->Undo();
            EXPECT_EQ(look(), before);
            EXPECT_EQ(materialOf(copyOf(garment)), dye) << "the undo keeps her colour";
        }
}

// A press on a pose button counts as a change only if the look or the pose ends up different.
// Comparing pose numbers alone is not enough, as the last case shows.
TEST_F(History, APressOnThePoseSheHasIsNoUndoState) {
    game::BTNItemWHands *standing = nullptr, *wave = nullptr, *hold = nullptr, *cheer = nullptr;
    BTN_Instantiate* shawl = nullptr;
    const auto items = beforeLoad;
    beforeLoad = [&] {
        items();
        // One arm serves both the wave and the cheer, so a change between these two poses cannot
        // be recognised by the arm.
        SceneObject* newLeft = addArm("WaveArm", true);
        standing = addPose("Standing", 0);
        wave = addPose("Wave", 3);
        wave->NewArmLeft = newLeft;
        hold = addPose("Hold", 2);  // the balloon's pose
        cheer = addPose("Cheer", 4);
        cheer->NewArmLeft = newLeft;
        // A no-hand item that sets the cheer itself: the cheer button's own arm takes it off.
        shawl = addItem("Shawl", registry->AccessoryClothesEtcCategory, {.layer = "ACCESSORIES"});
        shawl->ThisHasCustomPoseButNoHandsLeft = true;
        shawl->ThishasPosenumber = true;
        shawl->PoseNumber = 4;
    };
    struct Case {
        const char* name;
        std::function<void(History&)> first;
        // A function and not a pointer, because the table is filled before the first relaunch,
        // while the button pointers are still null.
        std::function<game::BTNItemWHands*()> pressed;
        int states;
    };
    // The balloon sets pose 2, the same as the hold button, so that press changes nothing. The
    // shawl sets pose 4 like the cheer button, but the press also takes the shawl off, so the
    // number stays at 4 and one state is recorded all the same.
    const Case cases[] = {
        {"the standing pose at the start", [](History&) {}, [&] { return standing; }, 0},
        {"the wave again", [&](History&) { wave->ClickedOnItem(); }, [&] { return wave; }, 0},
        {"the cheer after the wave", [&](History&) { wave->ClickedOnItem(); }, [&] { return cheer; }, 1},
        {"the pose the balloon chose", [](History& h) { h.balloon->TurnItemOn(); }, [&] { return hold; }, 0},
        {"the pose of a no-hand item it takes off", [&](History&) { shawl->TurnItemOn(); },
         [&] { return cheer; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        gatherButtons();
        c.first(*this);
        const auto before = look();
        const int pose = registry->SelectedPose;
        const int state = shownState();
        game::BTNItemWHands* p = c.pressed();
        p->ClickedOnItem();
        EXPECT_EQ(registry->SelectedPose, p->PoseNumber);
        EXPECT_EQ(shownState(), state + c.states);
        if (c.states == 0) continue;
        history->Undo();
        EXPECT_EQ(look(), before);
        // The pose has to return along with the look, which does not contain it.
        EXPECT_EQ(registry->SelectedPose, pose);
    }
}

// The same save succeeds first, so the false that follows can only come from the write that runs
// out of space.
TEST_F(History, ASaveSaysWhenItsFileWasNotWritten) {
    game::Player::SelectedSection = 1;
    EXPECT_TRUE(player->SavePlayer());
    platform::ScopedStorageFault fault(storage, platform::StorageFaults::Step::Write, ENOSPC);
    EXPECT_FALSE(player->SavePlayer());
}

// Builds one look with a companion, two accessory copies of which one is flipped, moved items and
// a pose, then takes it away and brings it back in three ways. Afterwards the button must go on
// with the right count and an unused copy number.
TEST_F(History, ALookComesBackWholeThroughSaveLoadUndoAndRedo) {
    struct Case {
        const char* name;
        std::function<void(History&)> away;  // takes the look away
        std::function<void(History&)> back;  // brings it back
        bool sameCopies;                     // the copies of the look are still there to show again
    };
    // In the last row the first undo takes off the jeans and the second goes one state further
    // back, so a single redo returns to the saved look.
    const Case cases[] = {
        {"a slot in the same run", [](History& h) { h.registry->ResetGame(); },
         [](History& h) { ASSERT_TRUE(h.player->LoadPlayer()); }, true},
        {"a slot in the next run", [](History& h) { h.relaunch(); },
         [](History& h) { ASSERT_TRUE(h.player->LoadPlayer()); }, false},
        {"undo and redo",
         [](History& h) {
             h.jeans->TurnItemOn();
             h.history->Undo();
             h.history->Undo();
         },
         [](History& h) { h.history->Redo(); }, true},
    };
    // New copies take the button's next numbers.
    auto withoutCopyNumbers = [](std::vector<Worn> look) {
        // "ACNumber" has eight letters, so everything after them is cut: "Bow(Clone)ACNumber2"
        // becomes "Bow(Clone)ACNumber". Other names stay whole.
        for (Worn& w : look)
            if (auto at = w.name.find("ACNumber"); at != std::string::npos) w.name.erase(at + 8);
        return look;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        coat->TurnItemOn();  // and its companion, the vest
        bow->TurnACCon();
        bow->TurnACCon();
        balloon->TurnItemOn();
        copyOf(balloon)->setPosition(Vec3{4, -2, 0});
        // The balloon was put on last and stands at index 0, so the second bow copy is at index 1.
        flip(registry->PlayerSelectedActiveItem[1]);  // the second copy
        copyOf(coat)->setPosition(Vec3{-1.5f, 0.25f, 0});
        registry->ThingsThatUpdateEveryClick();
        game::Player::SelectedSection = 6;
        ASSERT_TRUE(player->SavePlayer());
        const auto saved = look();
        ASSERT_EQ(registry->SelectedPose, 2);
        c.away(*this);
        // Guards against a row whose way of taking the look away does nothing, in which case
        // bringing it back would prove nothing.
        ASSERT_NE(look(), saved);
        c.back(*this);
        if (c.sameCopies)
            EXPECT_EQ(look(), saved);
        else
            EXPECT_EQ(withoutCopyNumbers(look()), withoutCopyNumbers(saved));
        EXPECT_EQ(registry->SelectedPose, 2) << "the pose";
        EXPECT_TRUE(isWorn(copyOf(shorts))) << "the default shorts stay on";
        EXPECT_TRUE(isWorn(copyOf(vest))) << "the companion stays on";
        EXPECT_EQ(bow->InstantiateCount, 2);
        bow->TurnACCon();
        // Records are keyed by item name, so two copies with the same number would share one
        // entry. After two restored copies the next one must be number 3.
        EXPECT_EQ(worn().front(), "Bow(Clone)ACNumber3") << "the next copy takes a number of its own";
    }
}

// The saved look holds copies numbered 2 and 3, while a new run makes copies 1 and 2. Place, order
// and flip must go to the new copies by their position in the look, since the numbers no longer
// match.
TEST_F(History, CopiesMadeAnewTakeTheirRecordsOrderAndFlip) {
    gatherButtons();
    for (int i = 0; i < 3; ++i) bow->TurnACCon();
    // Copies 2 and 3 are what the look keeps; 3 is mirrored.
    SceneObject* first = registry->PlayerSelectedActiveItem[2];
    // Copies are listed newest first, so index 2 is copy 1. Switching it off and purging the list
    // leaves copy 3 at index 0 and copy 2 at index 1.
    first->setActive(false);
    registry->PurgeAndRenumber();
    flip(registry->PlayerSelectedActiveItem[0]);
    game::Player::SelectedSection = 9;
    ASSERT_TRUE(player->SavePlayer());
    const auto saved = look();
    ASSERT_EQ(saved[0].name, "Bow(Clone)ACNumber3");
    relaunch();  // no copy of the last run to show again: the button makes copies 1 and 2
    gatherButtons();
    ASSERT_TRUE(player->LoadPlayer());
    const auto loaded = look();
    // Has to stop the test on a difference, because the loop below uses the same index for both
    // lists.
    ASSERT_EQ(loaded.size(), saved.size());
    for (std::size_t i = 0; i < saved.size(); ++i) {
        SCOPED_TRACE(saved[i].name);
        // Names are left out of this comparison on purpose, as the numbers differ; they are
        // checked after the loop.
        EXPECT_EQ(loaded[i].order, saved[i].order);
        EXPECT_EQ(loaded[i].flipped, saved[i].flipped);
        EXPECT_EQ(loaded[i].x, saved[i].x);
    }
    // Copy 1 has taken over the record of copy 3, the mirrored one in front, and copy 2 stands
    // behind it.
    EXPECT_EQ(loaded[0].name, "Bow(Clone)ACNumber1");
    EXPECT_EQ(loaded[1].name, "Bow(Clone)ACNumber2");
}

// An item taken off while mirrored keeps its flip to itself: the next one of its name is recorded
// as it shows, in the undo state and in a slot, and the flip tool goes dark with nothing to flip.
// (A top worn again is the same object, and comes back as it was.)
TEST_F(History, AnItemTakenOffMirroredLeavesNoFlipToTheNextOfItsName) {
    BTN_Instantiate* tee = nullptr;
    const auto items = beforeLoad;
    beforeLoad = [&] {
        items();
        tee = addItem("Tee", registry->TopCategory);
    };
    struct Case {
        const char* name;
        std::function<void(History&)> wear;  // puts the flippable item on
        std::function<void(History&)> takeOff;
        const char* key;  // the name of the next one, as recorded
        // The first says that no flippable item is left after the removal, and it is checked only
        // when true. The second is the flip expected when the item is worn again: false for a
        // fresh copy, true for the vest, which is the same object.
        bool flipToolDark, mirroredAgain;
    };
    const auto copy = [](History& h) { h.bow->TurnACCon(); };
    const auto vest = [](History& h) { h.vest->TurnItemOn(); };
    const Case cases[] = {
        {"a copy, by the reset", copy, [](History& h) { h.registry->ResetGame(); }, "Bow(Clone)ACNumber1",
         true, false},
        {"a copy, by a load of a look without it", copy,
         [&](History& h) {
             // Slot 4 first receives the default look. The copy then has to be put on and flipped
             // again, because the reset took off the one the loop had prepared, and the load is
             // what removes it this time.
             h.registry->ResetGame();
             game::Player::SelectedSection = 4;
             ASSERT_TRUE(h.player->SavePlayer());
             copy(h);
             h.flip(h.registry->PlayerSelectedActiveItem[0]);
             ASSERT_TRUE(h.player->LoadPlayer());
         },
         "Bow(Clone)ACNumber1", true, false},
        {"a top, by another top put on", vest, [&](History&) { tee->TurnItemOn(); }, "Vest", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        gatherButtons();
        c.wear(*this);
        // The item just put on is at the front of the list.
        flip(registry->PlayerSelectedActiveItem[0]);
        ASSERT_TRUE(look()[0].flipped);
        c.takeOff(*this);
        if (c.flipToolDark) {
            EXPECT_FALSE(accepts(registry->ButtonFlip)) << "nothing worn can be flipped";
        }
        c.wear(*this);
        const auto shown = look();
        ASSERT_EQ(shown[0].name, c.key);
        ASSERT_EQ(shown[0].flipped, c.mirroredAgain);
        // An entry under this name would mirror the item at the next rebuild, so it may exist only
        // while the item itself is mirrored.
        EXPECT_EQ(history->savedflip.contains(c.key), c.mirroredAgain) << "the undo state";
        game::Player::SelectedSection = 5;
        ASSERT_TRUE(player->SavePlayer());
        EXPECT_EQ(player->savedflip.contains(c.key), c.mirroredAgain) << "the slot";
        // Adds a change just to have something to undo; the undo then rebuilds the recorded look,
        // where a leftover flip entry would show.
        jeans->TurnItemOn();
        history->Undo();
        EXPECT_EQ(look(), shown) << "undo rebuilds the look as it was";
    }
}

// A look that holds an older copy button's item says, once per rebuild, that the button should be
// a main wardrobe button; a look without one says nothing, though the button is in the wardrobe.
TEST_F(History, RebuildingAnOlderCopyButtonsItemSaysTheButtonIsOld) {
    SceneObject* templ = scene->create("Sticker", registry->AccessoryCategory);
    templ->add<platform::SpriteRenderer>();
    templ->add<game::DragandDrop>()->ScriptHolder = holder;
    // The template only serves to be copied and must not appear as an item of its own.
    templ->setActive(false);
    auto* sticker = scene->create("StickerBTN", canvas)->add<game::BTN_InstantiateACC>();
    sticker->ScriptHolder = holder;
    sticker->attachedClothingItem = templ;
    sticker->parent = scene->create("StickerCopies", registry->AccessoryCategory);
    sticker->MaxTimesToInstantiate = 10;
    gatherButtons();
    // The log is emptied right before the load, so messages from pressing the button or from the
    // reset are not counted. An ASSERT inside this lambda ends the lambda and not the test; the
    // checks in the loop still run.
    auto saveAndLoad = [](History& h) {
        game::Player::SelectedSection = 1;
        ASSERT_TRUE(h.player->SavePlayer());
        h.registry->ResetGame();
        h.log->clear();
        ASSERT_TRUE(h.player->LoadPlayer());
    };
    auto undo = [](History& h) {
        h.vest->TurnItemOn();
        h.log->clear();
        h.history->Undo();
    };
    struct Case {
        const char* name;
        bool wearsSticker;
        std::function<void(History&)> rebuild;
    };
    const Case cases[] = {
        {"a slot load with the sticker", true, saveAndLoad},
        {"a slot load without it", false, saveAndLoad},
        {"an undo back to the sticker", true, undo},
        {"an undo back to a look without it", false, undo},
    };
    // Counts error lines with exactly this text, spelling included, so a change to the message has
    // to be made in both places.
    auto said = [this] {
        const auto lines = log->lines();
        return std::count_if(lines.begin(), lines.end(), [](const platform::MemorySink::Line& l) {
            return l.level == platform::LogLevel::Error &&
                   l.text == "ObsoleteCSript, Change to BTN_Instantiate";
        });
    };
    // Copies stand under the button's holder; the bookkeeping names them after the template.
    auto stickersWorn = [&] {
        return std::count_if(
            registry->PlayerSelectedActiveItem.begin(), registry->PlayerSelectedActiveItem.end(),
            [&](SceneObject* o) { return o->parent() == sticker->parent && o->activeInHierarchy(); });
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one run and are separated by a reset. The sticker was added to the open
        // scene and not to beforeLoad, so a relaunch would lose it.
        registry->ResetGame();
        jeans->TurnItemOn();
        if (c.wearsSticker) sticker->TurnItemOn();
        // Makes sure the starting look does or does not hold the sticker, as the row says.
        ASSERT_EQ(stickersWorn(), c.wearsSticker ? 1 : 0);
        c.rebuild(*this);
        EXPECT_EQ(said(), c.wearsSticker ? 1 : 0);
        EXPECT_EQ(stickersWorn(), c.wearsSticker ? 1 : 0) << "the sticker comes back all the same";
        EXPECT_TRUE(isWorn(copyOf(jeans)));
    }
}

// Every copy of an older copy button comes back where it stood, through an undo of something
// else, a redo, and a slot loaded in the same run or the next; a file of an older run, which
// keyed its one copy by the template's name, loads that copy.
TEST_F(History, EveryCopyOfTheOlderCopyButtonComesBackWhereItStood) {
    game::BTN_InstantiateACC* sticker = nullptr;
    const auto items = beforeLoad;
    beforeLoad = [&] {
        items();
        SceneObject* templ = scene->create("Sticker", registry->AccessoryCategory);
        templ->add<platform::SpriteRenderer>()->setSortingLayer("ACCESSORIES");
        templ->add<game::DragandDrop>()->ScriptHolder = holder;
        templ->setActive(false);
        sticker = scene->create("StickerBTN", canvas)->add<game::BTN_InstantiateACC>();
        sticker->ScriptHolder = holder;
        sticker->attachedClothingItem = templ;
        sticker->parent = scene->create("StickerCopies", registry->AccessoryCategory);
        // Three copies are allowed, as many as there are places below.
        sticker->MaxTimesToInstantiate = 3;
    };
    // Listed by rising x, the order in which stickersAt() returns them, so the two lists can be
    // compared directly.
    const std::vector<Vec2> places = {{-2, 1}, {0.5f, 2}, {3, -1}};
    auto stickersAt = [&] {
        std::vector<Vec2> at;
        for (SceneObject* o : registry->PlayerSelectedActiveItem)
            if (o->parent() == sticker->parent && o->activeInHierarchy())
                at.push_back(game::recordedPlace(*o).xy());
        // The stage list puts the newest copy first, and a rebuild may make the copies in another
        // order; sorting leaves just the places to compare.
        std::sort(at.begin(), at.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
        return at;
    };
    auto save = [](History& h) {
        game::Player::SelectedSection = 7;
        ASSERT_TRUE(h.player->SavePlayer());
    };
    struct Case {
        const char* name;
        std::function<void(History&)> roundTrip;
    };
    const Case cases[] = {
        {"an undo of another change",
         [](History& h) {
             h.vest->TurnItemOn();
             h.history->Undo();
         }},
        {"an undo and a redo",
         [](History& h) {
             h.history->Undo();
             h.history->Redo();
         }},
        {"a slot in the same run",
         [&](History& h) {
             save(h);
             h.registry->ResetGame();
             ASSERT_TRUE(h.player->LoadPlayer());
         }},
        {"a slot in the next run",
         [&](History& h) {
             save(h);
             h.relaunch();
             h.gatherButtons();
             ASSERT_TRUE(h.player->LoadPlayer());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        gatherButtons();
        for (const Vec2 at : places) {
            sticker->TurnItemOn();
            // The copy just made is at the front. It is placed with the counterpart of
            // recordedPlace(), so that reading it back gives the same numbers.
            game::putAtRecordedPlace(*registry->PlayerSelectedActiveItem.front(), Vec3{at.x, at.y, 0});
            registry->ThingsThatUpdateEveryClick();
        }
        // Shows that all three copies stand apart before the round trip, so a loss can be blamed
        // on the rebuild.
        ASSERT_EQ(stickersAt(), places);
        c.roundTrip(*this);
        EXPECT_EQ(stickersAt(), places);
    }

    SCOPED_TRACE("a file of an older run");
    relaunch();
    gatherButtons();
    // Built by hand in the older form: a single entry under "Sticker", the template's own name,
    // instead of one for each copy.
    game::PlayerData older;
    older.itemPos.set("Sticker", {0.5f, 2, 0});
    older.storedValues.set("Sticker", 4);
    const game::SaveFolder folder(storage);
    ASSERT_TRUE(game::writeRecordFile(folder, game::SaveSystem::outfitPath(folder, 8), older));
    game::Player::SelectedSection = 8;
    ASSERT_TRUE(player->LoadPlayer());
    // Exactly one copy must appear, at (0.5, 2), the place given in the file.
    EXPECT_EQ(stickersAt(), std::vector<Vec2>{places[1]});
}

// An item a slot's look had dragged off her, loaded in a new run, has its home where its
// template puts it, not where the load placed it: the magnet and a reset send it there.
TEST_F(History, AnItemLoadedWhereItWasDroppedKeepsItsTemplatesHome) {
    game::BTNHair* cap = nullptr;
    game::BTN_InstantiateACC* sticker = nullptr;
    const auto items = beforeLoad;
    beforeLoad = [&] {
        items();
        cap = addHair("Cap", registry->HairCategory2, {.draggable = true});
        SceneObject* templ = scene->create("Sticker", registry->AccessoryCategory);
        templ->add<platform::SpriteRenderer>()->setSortingLayer("ACCESSORIES");
        templ->add<game::DragandDrop>()->ScriptHolder = holder;
        templ->setActive(false);
        sticker = scene->create("StickerBTN", canvas)->add<game::BTN_InstantiateACC>();
        sticker->ScriptHolder = holder;
        sticker->attachedClothingItem = templ;
        sticker->parent = scene->create("StickerCopies", registry->AccessoryCategory);
        sticker->MaxTimesToInstantiate = 3;
    };
    struct Case {
        const char* name;
        std::function<SceneObject*(History&)> putOn;  // the item as its button makes it
    };
    // The comma operator presses the button first and then looks up the item, which does not exist
    // before the press.
    const Case cases[] = {
        {"a garment", [](History& h) { return (h.jeans->TurnItemOn(), copyOf(h.jeans)); }},
        {"an accessory copy", [](History& h) { return (h.bow->TurnACCon(), copyOf(h.bow)); }},
        {"a hair piece", [&](History&) { return (cap->ClickedOnItem(), cap->attachedClothingItemClone); }},
        {"a copy of the older copy button",
         [&](History& h) { return (sticker->TurnItemOn(), h.registry->PlayerSelectedActiveItem.front()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        gatherButtons();
        SceneObject* item = c.putOn(*this);
        ASSERT_NE(item, nullptr);
        // A frame runs before the home is read, and again after the load below, so both positions
        // are taken at the same stage of an item's life.
        frames(1);
        // The offset of 2.5 and -1.5 keeps the dropped place clearly apart from the home, so the
        // checks below cannot confuse them.
        const Vec3 home = item->localPosition(), dropped = home + Vec3{2.5f, -1.5f, 0};
        item->setLocalPosition(dropped);
        registry->ThingsThatUpdateEveryClick();
        // Kept as text because the relaunch replaces the objects; the holder's name is what finds
        // the item again in the new scene.
        const std::string holderName = item->parent()->name();
        game::Player::SelectedSection = 9;
        ASSERT_TRUE(player->SavePlayer());
        relaunch();
        gatherButtons();
        ASSERT_TRUE(player->LoadPlayer());
        frames(1);
        SceneObject* loaded = nullptr;
        // Looks for a visible item under a holder of the same name. Searching by the item's own
        // name would not do for copies, which may be numbered differently after a load.
        for (SceneObject* o : registry->PlayerSelectedActiveItem)
            if (o->parent() && o->parent()->name() == holderName && o->activeInHierarchy()) loaded = o;
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->localPosition(), dropped) << "it comes back where it was dropped";
        // Had the home been taken from the item after the load placed it, it would equal the
        // dropped place and the magnet would lead nowhere.
        EXPECT_EQ(loaded->get<game::DragandDrop>()->resetPosition, home) << "its home is the template's";
        registry->ResetGame();
        EXPECT_EQ(loaded->localPosition(), home) << "a reset sends it home";
    }
}

// A slot record that lacks face or hair pieces (edited, from another writer, or naming no item)
// loads her in the default ones of those kinds, as a reset would; only a kind the look itself left
// bare, as the file written beside it says, stays bare.
TEST_F(History, ALoadGivesEveryFaceAndHairKindTheRecordLacksItsDefaultPiece) {
    game::BTNHair *eyes = nullptr, *fringe = nullptr, *smile = nullptr;
    game::BTN_Delete* deleteButton = nullptr;
    const auto items = beforeLoad;
    beforeLoad = [&] {
        items();
        eyes = addHair("Eyes", registry->EyeCategory);
        fringe = addHair("Fringe", registry->HairCategory1);
        smile = addHair("Smile", registry->MouthCategory);
        // Names the default piece of three kinds, which a load can fall back on when a record has
        // none of that kind.
        registry->DefaultEyeBTN = eyes->object();
        registry->DefaultHairBTN = fringe->object();
        registry->DefaultMouthBTN = smile->object();
        deleteButton = registry->ButtonDelete->add<game::BTN_Delete>();
        deleteButton->ScriptHolder = holder;
    };
    const game::SaveFolder folder(storage);
    // Slot 3, the same one the loop selects, so records written by hand and saves by the player
    // end up in one file.
    const std::string slot = game::SaveSystem::outfitPath(folder, 3);
    // Writes just the record, with every named item at the origin, and leaves the file that a save
    // puts beside it as it is. That makes it possible to have a record without such a file, or one
    // that no longer fits it.
    auto written = [&](std::vector<std::string> keys) {
        game::PlayerData record;
        for (const std::string& key : keys) record.itemPos.set(key, {0, 0, 0});
        ASSERT_TRUE(game::writeRecordFile(folder, slot, record));
    };
    auto deleteMouth = [&] {
        smile->ClickedOnItem();  // to the front, where the delete button takes it
        deleteButton->DeleteLatest();
    };
    struct Case {
        const char* name;
        std::function<void()> slotFile;
        bool eyes, fringe, mouth;  // worn after the load
    };
    // The first three rows run before anything is saved to slot 3, so no file lies beside the
    // record and each missing kind gets its default. New rows without a save belong before those
    // that do save.
    const Case cases[] = {
        {"a record naming no item", [&] { written({}); }, true, true, true},
        {"a record of the shorts alone", [&] { written({"Shorts"}); }, true, true, true},
        {"a record without the mouth",
         [&] {
             written({"Shorts", "Eyes", "Fringe"});
         },
         true, true, true},
        {"the player's look with the mouth deleted",
         [&] {
             // A real save of a look with a bare mouth: the record and the file beside it agree,
             // so the mouth stays off.
             deleteMouth();
             ASSERT_TRUE(player->SavePlayer());
         },
         true, true, false},
        {"that look's record edited to lack the eyes too",
         [&] {
             // The save notes a bare mouth, then the record is replaced by one that lacks the eyes
             // too. The expectation is that the mouth comes back as well, so the note counts only
             // as long as it fits the record it was written with.
             deleteMouth();
             ASSERT_TRUE(player->SavePlayer());
             written({"Shorts", "Fringe"});
         },
         true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        gatherButtons();
        // Selected before the slot is filled, because SavePlayer() in the last two rows writes to
        // the selected section.
        game::Player::SelectedSection = 3;
        c.slotFile();
        // The load runs in a fresh run, so what is worn afterwards cannot be left over from
        // preparing the slot.
        relaunch();
        gatherButtons();
        ASSERT_TRUE(player->LoadPlayer());
        EXPECT_EQ(isWorn(eyes->attachedClothingItemClone), c.eyes);
        EXPECT_EQ(isWorn(fringe->attachedClothingItemClone), c.fringe);
        EXPECT_EQ(isWorn(smile->attachedClothingItemClone), c.mouth);
    }
}
