// The slot, undo-state and slot-label files: where they go, what the log says, what a missing,
// damaged or unwritable file does, and deleting.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/system/Storage.hpp"
#include "saving/HistoryStates.hpp"
#include "saving/PersistentSaveSystem.hpp"
#include "saving/Player.hpp"
#include "saving/SaveHistory.hpp"
#include "saving/SaveSystem.hpp"
#include "stage/ActiveItems.hpp"
#include "support/NrbfSamples.hpp"
#include "support/TempDir.hpp"

using namespace game;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty vector, just like a file of zero bytes. Whether a
// file is there at all is therefore asked with fs::exists and not with this helper.
std::vector<std::uint8_t> bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary, so it is flushed and closed at the end of the statement, and the
// caller can read the file back at once. Opening it this way cuts an existing file to nothing
// first, but it creates no folders.
void writeBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The members are built in the order they stand: the temporary folder first, then the paths and
// the Storage that point into it, then the SaveFolder that uses the Storage. Keep that order when
// adding members. GoogleTest builds a new fixture for each test, so no file or log line passes
// from one test to the next.
struct SaveFiles : ::testing::Test {
    testsupport::TempDir dir;
    fs::path folder = dir / "files";
    platform::Storage storage{dir.path()};
    SaveFolder saves{storage};
    platform::ScopedMemorySink log;
    Player player;
    HistoryStates history;
    ActiveItems registry;

    // These fields are static and outlive a single test, so a fresh fixture alone would not reset
    // them. Without this, the slot or state number chosen by one test would decide the file names
    // of the next.
    SaveFiles() {
        Player::SelectedSection = 0;
        HistoryStates::HistoryStateVersion = 0;
        HistoryStates::HistoryStateFileExists = false;
        SaveSystem::saveSystemFileNotFound = false;
        // 2997 labels give the indexes 0 to 2996, which is why the tests use 2996 as their highest
        // slot.
        registry.SaveSection.assign(2997, "");
        // Some tests write straight into the folder with writeBytes, which fails without a word if
        // the folder is missing.
        storage.ensureFolders();
    }
    // The level is part of the question: a line logged as an error is not found unless the caller
    // passes Error.
    bool logged(const std::string& line, platform::LogLevel level = platform::LogLevel::Info) const {
        return log->contains(line, level);
    }
    // Each comparison adds 0 or 1, so the result counts the error lines since the log began or was
    // last cleared. A test with several cases must compare with the count taken before its own
    // step.
    std::size_t errors() const {
        std::size_t n = 0;
        for (const auto& l : log->lines()) n += l.level == platform::LogLevel::Error;
        return n;
    }
};

}  // namespace

TEST_F(SaveFiles, ASlotIsFiledUnderItsFileNumber) {
    Player::SelectedSection = 2996;
    player.saveslot = 4;
    player.savedints.set("Skirt2", 3);
    player.savedints.set("Bow2(Clone)ACNumber1", 9);
    player.itemVector.set("Skirt2", {0.0f, -2.0f, 0.0f});
    player.savedflip.set("Bow2(Clone)ACNumber1", true);
    player.SelectedEyeColour = 2;
    player.EyesCovered = true;
    ASSERT_TRUE(SaveSystem::SavePlayer(saves, player, Player::SelectedSection));
    EXPECT_TRUE(logged("Saved to /2996player.fun"));
    EXPECT_TRUE(fs::exists(folder / "2996player.fun"));
    // This is a plain joining of strings, not a path join: a folder ending in "files" gives
    // "files2996.png" next to it. Using the / operator here would look for the picture inside the
    // folder.
    EXPECT_EQ(SaveSystem::picturePath(saves, Player::SelectedSection), folder.string() + "2996.png")
        << "the picture lies beside the folder";

    player.savedints.clear();  // the working tables are emptied again before the next save
    auto data = SaveSystem::LoadPlayer(saves, Player::SelectedSection);
    EXPECT_TRUE(logged("Loading from /2996player.fun"));
    ASSERT_TRUE(data);
    EXPECT_FALSE(SaveSystem::saveSystemFileNotFound);
    // The test sets neither level nor health, so 3 and 40 are what a save carries when nothing has
    // touched them.
    EXPECT_EQ(data->level, 3);
    EXPECT_EQ(data->health, 40);
    EXPECT_EQ(data->selectedSection, 2996);
    EXPECT_EQ(data->saveSlot, 4);
    // savedints was cleared before the load, so its expected size and entry are spelled out here.
    // itemVector and savedflip still hold their values and can be compared directly below.
    EXPECT_EQ(data->storedValues.size(), 2u);
    EXPECT_EQ(*data->storedValues.find("Bow2(Clone)ACNumber1"), 9);
    EXPECT_EQ(data->itemPos, player.itemVector);
    EXPECT_EQ(data->savedflip, player.savedflip);
    EXPECT_EQ(data->SelectedEyeColour, 2);
    EXPECT_TRUE(data->EyesCovered);
    EXPECT_EQ(errors(), 0u);
}

// No call here takes a number: saving, checking, loading and deleting all go by the static
// HistoryStateVersion. It has to be set before the first of them and stay the same until the last.
TEST_F(SaveFiles, AnUndoStateIsFiledUnderItsStateNumber) {
    HistoryStates::HistoryStateVersion = 20;
    history.savedints.set("Skirt2", 3);
    history.HistoryselectedPose = 2;
    history.ThereHasBeenMovement = true;
    ASSERT_TRUE(SaveHistory::SaveTempState(saves, history));
    EXPECT_TRUE(logged("Saved to /20history.temp"));
    // The answer comes back in a static flag and not as a return value, so the check has to be run
    // again after the deletion before the flag is read.
    SaveHistory::CheckFileExists(saves);
    EXPECT_TRUE(HistoryStates::HistoryStateFileExists);

    auto state = SaveHistory::LoadTempState(saves);
    ASSERT_TRUE(state);
    EXPECT_TRUE(logged("Loading from /20history.temp"));
    EXPECT_TRUE(logged("Loading..."));
    EXPECT_EQ(state->historystateversion, 20);
    EXPECT_EQ(state->selectedPose, 2);
    EXPECT_TRUE(state->ThereHasBeenMovement);
    EXPECT_EQ(state->storedValues, history.savedints);

    SaveHistory::DeleteFile(saves);
    EXPECT_FALSE(fs::exists(folder / "20history.temp"));
    SaveHistory::CheckFileExists(saves);
    EXPECT_FALSE(HistoryStates::HistoryStateFileExists);
    // By now the state is already gone, so both calls run with nothing to delete, and the error
    // count below covers them too.
    SaveHistory::DeleteAllHistory(saves);
    SaveHistory::DeleteFile(saves);
    EXPECT_EQ(errors(), 0u) << "deleting a state that is not there is no error";
}

TEST_F(SaveFiles, AllSlotLabelsComeBackAsTheyWereTyped) {
    // The first, a middle and the last label are filled, one in plain ASCII and two in scripts
    // that need several bytes per character. The other 2994 stay empty and must come back empty in
    // their places, since the whole table is compared.
    registry.SaveSection[0] = "Party look";
    registry.SaveSection[1400] = "夏のお出かけ";
    registry.SaveSection[2996] = "파티 룩";
    ASSERT_TRUE(PersistentSaveSystem::PersistentSave(saves, registry));
    EXPECT_TRUE(logged("Saved to /playerdatatext.fun"));
    auto labels = PersistentSaveSystem::LoadPersistantSave(saves);
    EXPECT_TRUE(logged("Loading from /playerdatatext.fun"));
    ASSERT_TRUE(labels);
    EXPECT_EQ(labels->SavedFileText, registry.SaveSection);
}

TEST_F(SaveFiles, AMissingFileYieldsNothingAndSaysWhere) {
    struct Case {
        const char* name;
        // The three loaders return different types, so each is wrapped to answer only whether it
        // gave a value. That lets one loop check them all.
        std::function<bool()> load;  // true: something came back
        fs::path file;
    };
    Player::SelectedSection = 12;
    HistoryStates::HistoryStateVersion = 7;
    const Case cases[] = {
        {"slot", [this] { return SaveSystem::LoadPlayer(saves, Player::SelectedSection).has_value(); },
         folder / "12player.fun"},
        {"undo state", [this] { return SaveHistory::LoadTempState(saves).has_value(); },
         folder / "7history.temp"},
        {"labels", [this] { return PersistentSaveSystem::LoadPersistantSave(saves).has_value(); },
         folder / "playerdatatext.fun"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.load());
        // The message must name the full path, not just the file name, so the expected text is
        // built from the same path the case looks for.
        EXPECT_TRUE(logged("Save file not found in " + c.file.string(), platform::LogLevel::Error));
        EXPECT_FALSE(fs::exists(c.file)) << "no file is created";
    }
    // A successful undo load logs this line. The log is not cleared between the cases, so a single
    // check after the loop covers all three loaders.
    EXPECT_FALSE(logged("Loading..."));
}

TEST_F(SaveFiles, TheNotFoundFlagTellsAboutThatVeryLoad) {
    // The order is the point: slot 1 is saved, the missing slot 2 raises the flag, and loading
    // slot 1 again must lower it. The flag is static, so a load that left it alone would still
    // show the answer for slot 2.
    Player::SelectedSection = 1;
    ASSERT_TRUE(SaveSystem::SavePlayer(saves, player, Player::SelectedSection));
    Player::SelectedSection = 2;
    EXPECT_FALSE(SaveSystem::LoadPlayer(saves, Player::SelectedSection));
    EXPECT_TRUE(SaveSystem::saveSystemFileNotFound);
    Player::SelectedSection = 1;
    EXPECT_TRUE(SaveSystem::LoadPlayer(saves, Player::SelectedSection));
    EXPECT_FALSE(SaveSystem::saveSystemFileNotFound) << "a missing slot does not block the next load";
}

TEST_F(SaveFiles, ADamagedFileIsReportedAndLeftAlone) {
    auto sample = testsupport::loadNrbfSample("player-basic.bin");
    // Inside this test the local name hides the fixture's own history member. These are the bytes
    // of a sample file, not a HistoryStates object.
    auto history = testsupport::loadNrbfSample("history-basic.bin");
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // The cases fail at different depths: wrong from the first byte, nothing to read, a good
    // beginning that stops halfway, and a complete record of the wrong kind. The last shows that
    // being readable is not enough to count as a slot.
    const Case cases[] = {
        {"not a save file", {'h', 'e', 'l', 'l', 'o'}},
        {"empty", {}},
        {"cut off",
         std::vector<std::uint8_t>(sample.begin(), sample.begin() + static_cast<long>(sample.size() / 2))},
        {"a record of another kind", history},
    };
    Player::SelectedSection = 3;
    const fs::path file = folder / "3player.fun";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(file, c.bytes);
        // Errors from earlier cases are still in the log, so each case is measured against its own
        // starting count.
        const std::size_t before = errors();
        EXPECT_FALSE(SaveSystem::LoadPlayer(saves, Player::SelectedSection));
        EXPECT_FALSE(SaveSystem::saveSystemFileNotFound) << "the file is there";
        EXPECT_EQ(errors(), before + 1) << "one clear line";
        EXPECT_EQ(bytesOf(file), c.bytes) << "the file is left as it was";
    }
    // An intact slot record under the labels' name: the bytes are in order, but the kind is wrong,
    // and the message has to say so.
    writeBytes(folder / "playerdatatext.fun", sample);
    EXPECT_FALSE(PersistentSaveSystem::LoadPersistantSave(saves));
    EXPECT_TRUE(log->contains("holds no slot labels", platform::LogLevel::Error));
}

// A file the game could not use is never lost to the next save in its place: slot and label files
// are kept as "<name>.unreadable", undo states (copies of what the game holds) are deleted.
TEST_F(SaveFiles, TheSaveAfterAFailedReadKeepsTheUnreadableFileAside) {
    // Stands in for a file that is well formed but of the wrong kind, while garbage cannot be read
    // at all. A labels file must be kept aside in both cases.
    const auto look = testsupport::loadNrbfSample("player-basic.bin");
    const std::vector<std::uint8_t> garbage{'h', 'e', 'l', 'l', 'o'};
    struct Case {
        const char* name;
        const char* file;
        std::vector<std::uint8_t> bytes;
        std::function<bool()> load;  // true: something came back
        std::function<bool()> save;
        bool keptAside;
    };
    Player::SelectedSection = 3;
    HistoryStates::HistoryStateVersion = 6;
    auto labelsLoad = [this] { return PersistentSaveSystem::LoadPersistantSave(saves).has_value(); };
    auto labelsSave = [this] { return PersistentSaveSystem::PersistentSave(saves, registry); };
    const Case cases[] = {
        {"damaged labels", "playerdatatext.fun", garbage, labelsLoad, labelsSave, true},
        {"labels file holding a look", "playerdatatext.fun", look, labelsLoad, labelsSave, true},
        {"damaged slot", "3player.fun", garbage,
         [this] { return SaveSystem::LoadPlayer(saves, Player::SelectedSection).has_value(); },
         [this] { return SaveSystem::SavePlayer(saves, player, Player::SelectedSection); }, true},
        {"damaged undo state", "6history.temp", garbage,
         [this] { return SaveHistory::LoadTempState(saves).has_value(); },
         [this] { return SaveHistory::SaveTempState(saves, history); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder / c.file;
        const fs::path aside = folder / (std::string(c.file) + ".unreadable");
        writeBytes(file, c.bytes);
        // The failed load has to come before the save, because it is the read that finds the file
        // unusable. The save then acts on that finding.
        EXPECT_FALSE(c.load());
        EXPECT_EQ(bytesOf(file), c.bytes) << "reading alone changes nothing";
        // Clears away what the failed load logged, so the "moved" line looked for below can only
        // come from the save.
        log->clear();
        ASSERT_TRUE(c.save());
        EXPECT_TRUE(c.load()) << "the new file is in place";
        EXPECT_EQ(fs::exists(aside), c.keptAside);
        if (c.keptAside) {
            EXPECT_EQ(bytesOf(aside), c.bytes);
            EXPECT_TRUE(logged("moved the unreadable \"" + file.string() + "\" aside to \"" + aside.string(),
                               platform::LogLevel::Error));
        }
        // The load above read the new file successfully, so a second save must replace it without
        // setting anything aside. The old copy goes first, or the check below would find that one.
        // For the undo state there is nothing to remove, which fs::remove accepts.
        fs::remove(aside);
        ASSERT_TRUE(c.save());
        EXPECT_FALSE(fs::exists(aside)) << "a file read well is saved over as usual";
    }
}

// An error of the exists test itself (here a symbolic link loop, which stops root too) is no
// "not found": it is logged with its own reason, and the file is not saved over unseen.
TEST_F(SaveFiles, AnErrorCheckingForAFileIsReportedAsWhatItIs) {
    struct Case {
        const char* name;
        const char* file;
        std::function<void()> check;
    };
    Player::SelectedSection = 4;
    HistoryStates::HistoryStateVersion = 8;
    const Case cases[] = {
        {"slot", "4player.fun",
         [this] { EXPECT_FALSE(SaveSystem::LoadPlayer(saves, Player::SelectedSection)); }},
        {"undo state", "8history.temp", [this] { EXPECT_FALSE(SaveHistory::LoadTempState(saves)); }},
        {"undo state check", "8history.temp",
         [] { EXPECT_FALSE(HistoryStates::HistoryStateFileExists) << "unknown is not there"; }},
        {"labels", "playerdatatext.fun",
         [this] { EXPECT_FALSE(PersistentSaveSystem::LoadPersistantSave(saves)); }},
    };
    // The reason is taken from the system's own text for ELOOP, because its wording differs
    // between platforms.
    const std::string loop = std::error_code(ELOOP, std::generic_category()).message();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder / c.file;
        fs::remove(file);
        // The link's target is its own bare name, resolved from the folder it lies in, so it
        // points at itself. Following it fails with ELOOP, which is neither "there" nor "not
        // there".
        fs::create_symlink(c.file, file);
        log->clear();
        // Starting from true makes a false afterwards proof that CheckFileExists wrote the flag.
        // The "undo state check" case relies on this, as its check only reads the flag.
        HistoryStates::HistoryStateFileExists = true;
        SaveHistory::CheckFileExists(saves);
        c.check();
        EXPECT_FALSE(log->containsAny("not found"));
        EXPECT_TRUE(logged(file.string() + " is there: " + loop, platform::LogLevel::Error));
        EXPECT_TRUE(storage.isMarkedUnreadable(file.string()));
        fs::remove(file);
        // The mark belongs to the path, and two cases share "8history.temp". Left in place, it
        // would make the later case pass without marking anything itself.
        storage.forgetUnreadable(file.string());
    }
}

TEST_F(SaveFiles, AFailedWriteKeepsTheOldFile) {
    registry.SaveSection[0] = "Party look";
    ASSERT_TRUE(PersistentSaveSystem::PersistentSave(saves, registry));
    Player::SelectedSection = 5;
    player.savedints.set("Skirt2", 1);
    ASSERT_TRUE(SaveSystem::SavePlayer(saves, player, Player::SelectedSection));
    const auto labelsBefore = bytesOf(folder / "playerdatatext.fun");
    const auto slotBefore = bytesOf(folder / "5player.fun");

    using Step = platform::StorageFaults::Step;
    for (Step step : {Step::Open, Step::Write, Step::Sync, Step::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        // Both the label and the look are changed before the saves, so a write that got through
        // would show as different bytes.
        registry.SaveSection[0] = "Overwritten";
        player.savedints.set("Skirt2", 2);
        // The fault lasts until the end of this turn of the loop, so both saves below run into it.
        // Each turn stops the write at another step, up to the final rename.
        platform::ScopedStorageFault fault(storage, step, ENOSPC);
        EXPECT_FALSE(PersistentSaveSystem::PersistentSave(saves, registry));
        EXPECT_FALSE(SaveSystem::SavePlayer(saves, player, Player::SelectedSection));
        EXPECT_EQ(bytesOf(folder / "playerdatatext.fun"), labelsBefore);
        EXPECT_EQ(bytesOf(folder / "5player.fun"), slotBefore);
    }
    auto labels = PersistentSaveSystem::LoadPersistantSave(saves);
    ASSERT_TRUE(labels);
    EXPECT_EQ(labels->SavedFileText[0], "Party look");
}

TEST_F(SaveFiles, DeletingASlotTakesItsLookAndItsPicture) {
    Player::SelectedSection = 12;
    ASSERT_TRUE(SaveSystem::SavePlayer(saves, player, Player::SelectedSection));
    const fs::path picture = SaveSystem::picturePath(saves, Player::SelectedSection);
    // Three bytes are enough, because the deletion goes by the picture's path and not by its
    // content.
    writeBytes(picture, {1, 2, 3});
    SaveSystem::DeleteFile(saves, Player::SelectedSection);
    EXPECT_FALSE(fs::exists(folder / "12player.fun"));
    EXPECT_FALSE(fs::exists(picture));

    // All lines are counted, not only errors, so even an Info line from the second deletion would
    // fail the test.
    const std::size_t linesBefore = log->lines().size();
    SaveSystem::DeleteFile(saves, Player::SelectedSection);
    EXPECT_EQ(log->lines().size(), linesBefore) << "deleting a slot that has no files says nothing";
}

TEST_F(SaveFiles, DeletionErrorsAreLoggedAndGoNoFurther) {
    // A folder where the file should be: the file system refuses to unlink it.
    Player::SelectedSection = 4;
    // The inner folder matters: std::filesystem::remove deletes an empty directory, but not one
    // that holds something.
    fs::create_directories(folder / "4player.fun" / "inside");
    const fs::path picture = SaveSystem::picturePath(saves, Player::SelectedSection);
    writeBytes(picture, {1});
    SaveSystem::DeleteFile(saves, Player::SelectedSection);
    EXPECT_EQ(errors(), 1u);
    EXPECT_TRUE(log->contains("4player.fun", platform::LogLevel::Error));
    EXPECT_TRUE(fs::exists(picture)) << "the slot's deletion ends at the first failure";

    HistoryStates::HistoryStateVersion = 9;
    fs::create_directories(folder / "9history.temp" / "inside");
    SaveHistory::DeleteFile(saves);
    SaveHistory::DeleteAllHistory(saves);
    // One error from the slot above, one from DeleteFile and one from DeleteAllHistory, as both
    // meet the same blocked state.
    EXPECT_EQ(errors(), 3u);
}

namespace {

// One running game: an engine whose Storage keeps its data in a folder of its own, and a live stage
// whose "ScriptHolder" carries the registry and the slot controller, as the game's behaviours reach
// their files through their engine.
struct Game {
    // Members are destroyed in reverse order, so the engine goes before the Storage it was given a
    // pointer to, and the temporary folder goes last.
    testsupport::TempDir dir;
    platform::Storage storage{dir.path()};
    platform::Engine engine;
    ActiveItems* registry = nullptr;
    Player* player = nullptr;

    Game() {
        storage.ensureFolders();
        engine.setService(&storage);
        engine.scenes().addToBuild("stage", [](platform::Scene&) {});
        platform::SceneObject* holder = engine.scenes().loadNow(0)->create("ScriptHolder");
        registry = holder->add<ActiveItems>();
        registry->SaveSection.assign(2997, "");
        player = holder->add<Player>();
        registry->PlayerwithScript = holder;
    }
    fs::path file(const std::string& name) const { return storage.saveFolder() / name; }
};

}  // namespace

// Two games in one process: a fault injected into one game's storage fails only that game's write,
// and each game's file lands in its own folder, never in the other's.
TEST(TwoGames, EachSavesIntoItsOwnFolderAndFailsOnlyOnItsOwnFault) {
    struct Case {
        const char* name;
        const char* file;
        std::function<void(Game&)> save;
    };
    const Case cases[] = {
        {"slot labels", "playerdatatext.fun", [](Game& g) { g.registry->SaveActiveItems(); }},
        {"a slot", "8player.fun",
         [](Game& g) {
             // The result is dropped on purpose, as the same call is expected to fail for one game
             // and succeed for the other. The test judges by the files instead.
             SaveSystem::SavePlayer(SaveFolder::of(g.player->engine()), *g.player, Player::SelectedSection);
         }},
    };
    // The slot number is static and shared by both games, so they write the same file name and
    // only the folder tells them apart.
    Player::SelectedSection = 8;
    platform::ScopedMemorySink log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game a, b;
        {
            // Only the first game's storage gets the fault, and it strikes at the rename. The
            // inner braces end it before the first game saves again below.
            platform::ScopedStorageFault fault(a.storage, platform::StorageFaults::Step::Rename, ENOSPC);
            c.save(a);
            c.save(b);
        }
        EXPECT_FALSE(fs::exists(a.file(c.file))) << "the faulted game's write failed";
        EXPECT_TRUE(fs::exists(b.file(c.file))) << "the other game's write went through";
        EXPECT_TRUE(log->contains(a.file(c.file).string(), platform::LogLevel::Error));
        EXPECT_FALSE(log->contains(b.file(c.file).string(), platform::LogLevel::Error));

        // Until here both games hold the same data, and equal files would prove nothing. These
        // changes make the bytes differ if each game wrote its own.
        a.registry->SaveSection[0] = "Only in the first game";
        a.player->savedints.set("Skirt2", 1);
        c.save(a);
        ASSERT_TRUE(fs::exists(a.file(c.file))) << "the fault went with its scope";
        EXPECT_NE(bytesOf(a.file(c.file)), bytesOf(b.file(c.file))) << "each game wrote its own file";
    }
    // This test has no fixture to reset the static slot number, so it puts it back itself.
    Player::SelectedSection = 0;
}
