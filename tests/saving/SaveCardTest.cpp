// The save card's slots on a hand-built stage: pages and their file numbers, the page field, the
// names, deleting, the portraits and the timed save and load flows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "menus/CheckifAnimationEnded.hpp"
#include "menus/PanelOpener.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Png.hpp"
#include "saving/PersistentSaveSystem.hpp"
#include "saving/PortraitCamera.hpp"
#include "saving/SaveFiles.hpp"
#include "saving/SaveInputText.hpp"
#include "saving/SaveLoadFlow.hpp"
#include "saving/SaveSlotNumber.hpp"
#include "saving/SaveSlotPicture.hpp"
#include "saving/SaveSystem.hpp"
#include "saving/SlotPortraits.hpp"
#include "support/StageFixture.hpp"

namespace {

using platform::SceneObject;
using stagetest::Vec3;

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// next line runs. An existing file is replaced, and a failed open goes unreported, so the folder
// must already be there.
void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Shared stage for the tests below. The arrays count slots from 0, while the helpers and the
// player's methods count them from 1, so slot 2 is fields[1], names[1] and pictures[1]. The
// pointers are filled by buildCard() and are null before it has run.
struct SaveCard : stagetest::StageFixture {
    game::BTN_Instantiate* jeans = nullptr;
    SceneObject *panel = nullptr, *card = nullptr, *notice = nullptr, *cameraObject = nullptr;
    game::SaveInputText* names[3] = {};
    platform::InputField* fields[3] = {};
    game::SaveSlotPicture* pictures[3] = {};
    platform::InputField* pageField = nullptr;
    game::CheckifAnimationEnded* panelEnded = nullptr;
    game::SaveLoadFlow* flow = nullptr;
    game::PortraitCamera* portraits = nullptr;

    void SetUp() override {
        StageFixture::SetUp();
        // A static member outlives each test, so the selection left by the test before must be put
        // back to the first file.
        game::Player::SelectedSection = 0;
        // The hook has to be in place before open(), since the card's objects are wired into the
        // player and registry there. The jeans come after open(), and gatherButtons() follows them
        // so that the new item is among the gathered buttons.
        beforeLoad = [this] { buildCard(); };
        open();
        jeans = addItem("Jeans", registry->PantsCategory, {.layer = "Pants"});
        gatherButtons();
    }

    void buildCard() {
        panel = scene->create("Panel");
        panelEnded = panel->add<game::CheckifAnimationEnded>();
        SceneObject* openerObject = scene->create("PanelOpener");
        auto* opener = openerObject->add<game::PanelOpener>();
        opener->Panel = panel;
        opener->ScriptHolder = holder;
        registry->PanelOpener = openerObject;
        card = scene->create("SaveCard", panel);
        SceneObject* playerObject = registry->PlayerwithScript;
        SceneObject* numbers[3];
        for (int k = 0; k < 3; ++k) {
            const std::string n = std::to_string(k + 1);
            numbers[k] = scene->create("SlotNumber" + n, card);
            numbers[k]->add<platform::Label>();
            auto* number = numbers[k]->add<game::SaveSlotNumber>();
            // File numbers start at 0 while the object names start at 1: the first slot is
            // "SlotNumber1" with file number 0. These are the numbers of page 1, and a page turn
            // replaces them.
            number->Filenumber = k;
            number->ScriptHolder = holder;
            SceneObject* field = scene->create("SlotName" + n, card);
            fields[k] = field->add<platform::InputField>();
            names[k] = field->add<game::SaveInputText>();
            names[k]->ScriptHolder = holder;
            // The name field is tied to its slot's number object, not to a fixed number, so a
            // typed name goes to whichever file that slot shows on the current page.
            names[k]->SlotNumber = numbers[k];
            SceneObject* pictureObject = scene->create("SlotPicture" + n, card);
            pictures[k] = pictureObject->add<game::SaveSlotPicture>();
            pictures[k]->player = playerObject;
            // This index counts from 1, unlike Filenumber above. Mixing the two would make a
            // picture follow its neighbour's file.
            pictures[k]->SelectedInitilaSlot = k + 1;
            pictures[k]->screenshot_backround = scene->create("Portrait", pictureObject);
            pictures[k]->screenshot_backround->add<platform::UiImage>();
            pictures[k]->pinkBG = scene->create("Frame", pictureObject);
            pictures[k]->emptyMark = scene->create("Empty", pictureObject);
            pictures[k]->loadButton = scene->create("Load" + n, card);
            pictures[k]->loadButton->add<platform::Button>();
        }
        player->SectionNumber = numbers[0];
        player->SectionNumber2 = numbers[1];
        player->SectionNumber3 = numbers[2];
        player->Sect1Text = fields[0]->object();
        player->Sect2Text = fields[1]->object();
        player->Sect3Text = fields[2]->object();
        player->SaveSlot1 = pictures[0]->object();
        player->SaveSlot2 = pictures[1]->object();
        player->SaveSlot3 = pictures[2]->object();
        // The registry counts the same three picture objects from 0 and the player counts them
        // from 1, so the registry's SaveSlot1 is the player's SaveSlot2.
        registry->SaveSlot0 = pictures[0]->object();
        registry->SaveSlot1 = pictures[1]->object();
        registry->SaveSlot2 = pictures[2]->object();
        SceneObject* page = scene->create("PageField", card);
        pageField = page->add<platform::InputField>();
        player->currentPage = page;
        player->prevPageButton = scene->create("PrevPage", card);
        player->prevPageButton->add<platform::Button>();
        player->nextPageButton = scene->create("NextPage", card);
        player->nextPageButton->add<platform::Button>();
        // One label for each file: 999 pages of 3 slots give 2997, with indexes 0 to 2996. The
        // last page's third slot uses index 2996, so a shorter list would be overrun there.
        registry->SaveSection.assign(2997, "");

        cameraObject = scene->create("PortraitCamera");
        cameraObject->setLocalPosition(Vec3{2, 1, -10});
        auto* camera = cameraObject->add<platform::Camera>();
        camera->setOrthographicSize(4);
        // Zero alpha leaves the parts of the portrait where nothing is drawn transparent, which
        // the portrait test checks at the corner pixel.
        camera->setBackgroundColor({0, 0, 0, 0});
        // The size of this image is the size of the saved portrait, and the portrait test expects
        // the same 384 by 512.
        camera->setTargetImage(std::make_shared<platform::Image>(384, 512));
        portraits = cameraObject->add<game::PortraitCamera>();
        portraits->Camera = cameraObject;
        portraits->LoadMenu = card;
        registry->SaveLoadCamera = cameraObject;

        notice = scene->create("Notice");
        notice->add<platform::Label>();
        // Hidden at the start, so a test that finds the notice active knows that the flow showed
        // it.
        notice->setActive(false);
        flow = holder->add<game::SaveLoadFlow>();
        flow->ScriptHolder = holder;
        flow->notice = notice;
    }

    game::SaveFolder folder() const { return game::SaveFolder(storage); }
    std::filesystem::path outfit(int n) const { return game::SaveSystem::outfitPath(folder(), n); }
    std::filesystem::path portrait(int n) const { return game::SaveSystem::picturePath(folder(), n); }
    // Reads the number through the player's own references, so it also checks that a page turn
    // reached those objects. Any slot other than 1 or 2 is taken as the third.
    int fileNumberOf(int slot) const {
        SceneObject* o = slot == 1   ? player->SectionNumber
                         : slot == 2 ? player->SectionNumber2
                                     : player->SectionNumber3;
        return o->get<game::SaveSlotNumber>()->Filenumber;
    }
    std::vector<int> pageNumbers() const { return {fileNumberOf(1), fileNumberOf(2), fileNumberOf(3)}; }
    // A failed ASSERT here leaves this helper but not the test that called it, so the test goes on
    // with the old page and reports further failures.
    void toPage(int p) { ASSERT_TRUE(player->SubmitPageNumber(std::to_string(p))); }
    // A typed name, ended as the player ends it.
    void name(int slot, const std::string& text) {
        platform::InputField* f = fields[slot - 1];
        // The listener must be attached before endEdit(), whose event carries the text to
        // SubmitName. It captures the slot by value and turns it into an index from 0.
        f->onEndEdit.addListener([this, slot](const std::string& t) { names[slot - 1]->SubmitName(t); });
        f->beginEdit();
        f->setText(text);
        f->endEdit();
        // Without this a second name() on the same slot would submit the text twice. It clears all
        // listeners of the field, so a test that adds its own must add it again after calling
        // name().
        f->onEndEdit.removeAllListeners();
    }
    // Seconds of frames.
    void run(double seconds) { frames(static_cast<int>(seconds * 60 + 0.5)); }
    // Compares whole names, so "Jeans" does not match an item whose name merely contains it.
    bool wearing(const std::string& n) const {
        for (const auto& w : worn())
            if (w == n) return true;
        return false;
    }
    // Counts lines, not occurrences: a line that holds the text twice still adds one.
    std::size_t linesWith(std::string_view text) const {
        std::size_t n = 0;
        for (const auto& l : log->lines()) n += l.text.find(text) != std::string::npos;
        return n;
    }
};

TEST_F(SaveCard, PagesShowThreeFileNumbersEach) {
    struct Case {
        int page;
        std::vector<int> numbers;
    };
    // Page p starts at file 3 * (p - 1). Page 998 gives 3 * 997 = 2991, and page 999 ends at 2996,
    // the last index of the label list.
    const Case cases[] = {
        {1, {0, 1, 2}}, {2, {3, 4, 5}}, {3, {6, 7, 8}}, {998, {2991, 2992, 2993}}, {999, {2994, 2995, 2996}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        toPage(c.page);
        EXPECT_EQ(pageNumbers(), c.numbers);
        // LoadPageAdd holds the page's first file number, the offset to which a slot's place on
        // the page is added.
        EXPECT_EQ(registry->LoadPageAdd, c.numbers[0]);
        EXPECT_EQ(game::Player::SelectedSection, c.numbers[2]) << "the third slot is selected after a turn";
        EXPECT_EQ(pageField->text(), std::to_string(c.page));
        // The static calculation must agree with the numbers the slot objects hold, since callers
        // may use either.
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(game::Player::fileNumber(c.page, k), c.numbers[k - 1]);
    }
}

// The badge counts slots as the player does while the files keep their numbers from 0.
TEST_F(SaveCard, SlotBadgesCountFromOneOnEveryPage) {
    struct Case {
        int page;
        std::vector<std::string> badges;
    };
    const Case cases[] = {{1, {"1", "2", "3"}}, {2, {"4", "5", "6"}}, {999, {"2995", "2996", "2997"}}};
    auto badge = [this](int slot) {
        SceneObject* o = slot == 1   ? player->SectionNumber
                         : slot == 2 ? player->SectionNumber2
                                     : player->SectionNumber3;
        return o->get<platform::Label>()->text();
    };
    // Shown before any turn of the page, as the card first opens.
    frames(1);
    // The extra parentheses keep the commas inside the braces from being read as separate
    // arguments of the macro.
    EXPECT_EQ((std::vector<std::string>{badge(1), badge(2), badge(3)}), cases[0].badges);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        toPage(c.page);
        EXPECT_EQ((std::vector<std::string>{badge(1), badge(2), badge(3)}), c.badges);
    }
}

TEST_F(SaveCard, TheArrowsStopAtTheFirstAndLastPage) {
    auto lit = [](SceneObject* arrow) { return arrow->get<platform::Button>()->interactable; };
    toPage(1);
    EXPECT_FALSE(lit(player->prevPageButton));
    EXPECT_TRUE(lit(player->nextPageButton));
    toPage(999);
    EXPECT_TRUE(lit(player->prevPageButton));
    EXPECT_FALSE(lit(player->nextPageButton));
    // Emptied so that the message checked below can come only from the NextPage() call that
    // follows.
    log->clear();
    player->NextPage();
    EXPECT_EQ(registry->CurrentPage, 999);
    EXPECT_TRUE(logged("CurrentPage is 999, Cannot go Next Page"));
    // The refused step must leave the page at 999 exactly: had it been counted past the end, this
    // step back would land on 999 and not on 998.
    player->PrevPage();
    EXPECT_EQ(registry->CurrentPage, 998);
    EXPECT_EQ(pageNumbers(), (std::vector<int>{2991, 2992, 2993}));
    toPage(1);
    player->PrevPage();
    EXPECT_EQ(registry->CurrentPage, 1);
    EXPECT_EQ(pageNumbers(), (std::vector<int>{0, 1, 2}));
    // The same check at the other end: after a refused step back from page 1, one step forward
    // must show page 2 with files 3 to 5.
    player->NextPage();
    EXPECT_EQ(pageNumbers(), (std::vector<int>{3, 4, 5}));
}

TEST_F(SaveCard, APageFieldOutsideOneTo999ChangesNoPage) {
    // Page 5 shows files 12 to 14. Some refused texts, such as "+5", "5x" and " 5", would give 5
    // to a lenient number parser, so for them the returned false is what tells a refusal from an
    // accepted page.
    toPage(5);
    const char* refused[] = {
        "0", "1000", "-5", "x",  "99999999999", "\xef\xbc\x91\xef\xbc\x92" /* full-width 12 */,
        "",  "+5",   "5x", " 5", "0x7"};
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        // Puts the refused text in the field as if it had been typed, without firing the field's
        // events. Otherwise the field would show "5" all along and the check that it is restored
        // would prove nothing.
        pageField->setTextWithoutNotify(text);
        EXPECT_FALSE(player->SubmitPageNumber(text));
        EXPECT_EQ(registry->CurrentPage, 5);
        EXPECT_EQ(pageNumbers(), (std::vector<int>{12, 13, 14}));
        EXPECT_EQ(pageField->text(), "5") << "the field shows the page again";
    }
    EXPECT_TRUE(player->SubmitPageNumber("999"));
    EXPECT_EQ(pageNumbers(), (std::vector<int>{2994, 2995, 2996}));
    // Leading zeros are accepted and read as decimal, so "007" is page 7.
    EXPECT_TRUE(player->SubmitPageNumber("007"));
    EXPECT_EQ(registry->CurrentPage, 7);
}

TEST_F(SaveCard, EachNameFieldNamesItsOwnSlot) {
    toPage(2);
    player->Selectedslot1();
    // A stale choice that points at file 3. The names typed below must go to files 4 and 5, taken
    // from their own slots, and leave label 3 empty.
    registry->SaveSlot = 3;  // chosen for the first slot's name before
    name(2, "Picnic");
    name(3, "Party");
    EXPECT_EQ(registry->SaveSection[3], "");
    EXPECT_EQ(registry->SaveSection[4], "Picnic");
    EXPECT_EQ(registry->SaveSection[5], "Party");
    // The names are in the labels file, and come back with the page.
    auto labels = game::PersistentSaveSystem::LoadPersistantSave(folder());
    ASSERT_TRUE(labels);
    EXPECT_EQ(labels->SavedFileText[4], "Picnic");
    // Page 1 has no name for its second slot, so the field must be emptied on the way. That makes
    // the text found after turning back come from the stored label and not from a leftover in the
    // field.
    toPage(1);
    EXPECT_EQ(fields[1]->text(), "");
    toPage(2);
    EXPECT_EQ(fields[1]->text(), "Picnic");
    EXPECT_EQ(fields[2]->text(), "Party");
    name(2, "");
    EXPECT_EQ(registry->SaveSection[4], "") << "an empty name clears the label";
}

TEST_F(SaveCard, DeleteTakesThePressedSlotAndItsNameOnlyWhenItsLookIsGone) {
    for (int n : {0, 1, 2}) {
        // SavePlayer() writes the file whose number is in SelectedSection, so this loop fills all
        // three slots of page 1.
        game::Player::SelectedSection = n;
        ASSERT_TRUE(player->SavePlayer());
        writeBytes(portrait(n), "picture");
    }
    name(1, "First");
    name(3, "Third");
    toPage(1);  // the refresh leaves the third slot selected
    ASSERT_EQ(game::Player::SelectedSection, 2);
    // Slot 1 is deleted while file 2 is selected. The file removed must follow the argument, not
    // the selection, or the third look would be lost.
    player->DeleteSlot(1);
    EXPECT_FALSE(std::filesystem::exists(outfit(0)));
    EXPECT_FALSE(std::filesystem::exists(portrait(0)));
    EXPECT_TRUE(std::filesystem::exists(outfit(2)));
    EXPECT_EQ(registry->SaveSection[0], "");
    EXPECT_EQ(registry->SaveSection[2], "Third");
    EXPECT_EQ(fields[0]->text(), "");
    EXPECT_EQ(fields[2]->text(), "Third");

    // A look that cannot be removed keeps its name.
    std::filesystem::remove(outfit(2));
    // A folder that is not empty takes the look's place, because removing a single path fails on
    // it. This makes the deletion fail without depending on file permissions.
    std::filesystem::create_directory(outfit(2));
    writeBytes(outfit(2) / "inside", "x");
    player->DeleteSlot(3);
    EXPECT_EQ(registry->SaveSection[2], "Third");
    EXPECT_EQ(fields[2]->text(), "Third");
}

TEST_F(SaveCard, APortraitIsTheCamerasPictureOfTheWorldAndShowsOnItsSlot) {
    // Capture() names its file by the selected number. File 5 is the third slot of page 2, which
    // is why the test later looks at pictures[2] there.
    game::Player::SelectedSection = 5;
    // The card is hidden beforehand so that the check after the capture proves that Capture()
    // itself turns it on.
    card->setActive(false);
    ASSERT_TRUE(portraits->Capture());
    EXPECT_TRUE(card->activeSelf()) << "the card shows again";
    auto image = platform::loadPng(portrait(5));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 384);
    EXPECT_EQ(image->height(), 512);
    EXPECT_EQ(image->pixel(0, 0).a, 0) << "a transparent background";
    const auto& drawn = *cameraObject->get<platform::Camera>()->targetImage();
    int same = 0;
    // Samples every 16th pixel: 384 / 16 = 24 columns and 512 / 16 = 32 rows, so 768 pixels must
    // match.
    for (int y = 0; y < 512; y += 16)
        for (int x = 0; x < 384; x += 16) same += image->pixel(x, y) == drawn.pixel(x, y);
    EXPECT_EQ(same, 24 * 32) << "the file holds what the camera drew";
    toPage(2);
    EXPECT_TRUE(pictures[2]->last_screenshot_save);
    EXPECT_TRUE(pictures[2]->pinkBG->activeSelf());
    EXPECT_FALSE(pictures[2]->emptyMark->activeSelf());
    EXPECT_FALSE(pictures[0]->pinkBG->activeSelf()) << "slot 3 has no portrait";
    EXPECT_TRUE(pictures[0]->emptyMark->activeSelf());
}

TEST_F(SaveCard, APortraitThatCannotBeShownLeavesTheSlotWithoutPictureAndIsLoggedOnce) {
    // One pixel over the 2048 limit in width and small in height, so the width alone causes the
    // refusal. It is a valid PNG, unlike the other case.
    platform::Image huge(2049, 4);
    std::vector<std::uint8_t> tooWide = platform::encodePng(huge);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // Starts with the PNG signature and goes on with plain text, so a check of the first bytes
    // alone would accept it and the refusal has to come from decoding.
    const std::string junk = "\x89PNG\r\n\x1a\nnot really";
    const Case cases[] = {{"not a picture", {junk.begin(), junk.end()}}, {"wider than 2048 px", tooWide}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(portrait(1), std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()),
                   static_cast<std::streamsize>(c.bytes.size()));
        // Clears what is remembered about portraits, so the second case reads its own file and
        // logs its own line.
        game::SlotPortraits::of(engine).forget();
        log->clear();
        // The page is shown twice on purpose. The second refresh must use the remembered failure,
        // or the count of log lines below would be 2.
        toPage(1);
        toPage(1);
        EXPECT_FALSE(pictures[1]->last_screenshot_save);
        EXPECT_FALSE(pictures[1]->pinkBG->activeSelf());
        EXPECT_FALSE(pictures[1]->screenshot_backround->activeSelf());
        EXPECT_EQ(linesWith("is not shown"), 1u);
    }
    // A new portrait in its place is seen at once, though the bad one was remembered.
    game::Player::SelectedSection = 1;
    // forget() is not called here: writing a new portrait must by itself replace the remembered
    // failure for file 1.
    ASSERT_TRUE(portraits->Capture());
    toPage(1);
    EXPECT_TRUE(pictures[1]->last_screenshot_save);
    EXPECT_TRUE(pictures[1]->pinkBG->activeSelf());
}

TEST_F(SaveCard, AFailedPortraitWriteLeavesNoOldPortrait) {
    game::Player::SelectedSection = 4;
    ASSERT_TRUE(portraits->Capture());
    ASSERT_TRUE(std::filesystem::exists(portrait(4)));
    card->setActive(false);
    // The write fails as on a full disk. A good portrait of file 4 already exists, so the test can
    // tell whether a failed capture leaves it behind.
    storage.faults().inject(platform::StorageFaults::Step::Write, ENOSPC);
    EXPECT_FALSE(portraits->Capture());
    storage.faults().clear();
    EXPECT_FALSE(std::filesystem::exists(portrait(4))) << "the old portrait shows another look";
    EXPECT_TRUE(card->activeSelf());
    // Without a camera there is no portrait either, and the card still comes back.
    card->setActive(false);
    // The early way out for a missing camera must also bring the card back, so the card is hidden
    // again just before.
    portraits->Camera = nullptr;
    EXPECT_FALSE(portraits->CaptureSmallPortrait());
    EXPECT_TRUE(card->activeSelf());
}

TEST_F(SaveCard, ASaveWaitsForThePanelThenWritesTheTappedSlot) {
    // Page 3 holds files 6 to 8, so the second slot tapped below is file 7. Page 5's second slot
    // is file 13, which is where the save would land if the number were read after the wait.
    toPage(3);
    jeans->TurnItemOn();
    registry->SaveActiveItemsWithCamera2();
    EXPECT_TRUE(flow->busy);
    toPage(5);  // the number was taken at the tap
    run(0.2);
    panelEnded->TriggerboolClosed();
    // At this point 0.45 seconds have passed since the tap but only 0.25 since the panel closed,
    // so the look must not be written yet. The next 0.4 seconds bring it to 0.65 after the
    // closing, past the half second.
    run(0.25);
    EXPECT_FALSE(std::filesystem::exists(outfit(7))) << "half a second after the panel stopped";
    run(0.4);
    EXPECT_TRUE(std::filesystem::exists(outfit(7)));
    EXPECT_TRUE(std::filesystem::exists(portrait(7)));
    EXPECT_FALSE(std::filesystem::exists(outfit(13)));
    EXPECT_FALSE(flow->busy);
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_EQ(notice->get<platform::Label>()->text(), "Saved");
}

TEST_F(SaveCard, AFlowsWaitEndsEvenWhenThePanelNeverReports) {
    struct Case {
        const char* name;
        bool ended;  // the panel was closed already
        double before, after;
    };
    // Without an event the wait ends by itself at about 2 seconds, and with the panel closed
    // already it ends at about half a second. Each case looks 0.1 seconds before and after its
    // limit.
    const Case cases[] = {{"no event", false, 1.9, 2.1}, {"closed before", true, 0.4, 0.6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panelEnded->AnimationEnded = c.ended;
        game::Player::SelectedSection = 0;
        registry->SaveActiveItemsWithCamera1();
        const int n = game::Player::SelectedSection;
        ASSERT_EQ(n, 0);
        run(c.before);
        EXPECT_FALSE(std::filesystem::exists(outfit(n)));
        // The difference can come out just under 0.2 in floating point. run() rounds to the
        // nearest frame, so it still gives 12 frames.
        run(c.after - c.before);
        EXPECT_TRUE(std::filesystem::exists(outfit(n)));
        // The second case must start with no file, or its check before the limit would fail on the
        // first case's save.
        std::filesystem::remove(outfit(n));
    }
}

TEST_F(SaveCard, TapsOnSlotsAreIgnoredWhileAFlowRuns) {
    registry->SaveActiveItemsWithCamera1();
    registry->SaveActiveItemsWithCamera3();
    registry->SaveActiveItemsLoad2();
    EXPECT_TRUE(logged("the tap is ignored"));
    // The panel sends no event in this test, so the flow needs the full 2 seconds before it writes
    // and becomes free.
    run(2.1);
    EXPECT_TRUE(std::filesystem::exists(outfit(0)));
    EXPECT_FALSE(std::filesystem::exists(outfit(2)));
    EXPECT_TRUE(flow->Save(3)) << "the next tap after the flow is heard";
}

TEST_F(SaveCard, AFailedSaveSaysSoAndTakesNoPortrait) {
    panelEnded->AnimationEnded = true;
    // The fault stays on through the whole run, because the file is opened at the end of the wait
    // and not at the tap.
    storage.faults().inject(platform::StorageFaults::Step::Open, EACCES);
    registry->SaveActiveItemsWithCamera1();
    run(0.6);
    storage.faults().clear();
    EXPECT_FALSE(std::filesystem::exists(portrait(0)));
    EXPECT_EQ(notice->get<platform::Label>()->text(), "Could not save");
    EXPECT_FALSE(flow->busy);
}

// With a few dozen kilobytes free the look and labels were written, the portrait was not, the old
// portrait was gone, and the notice said "Saved". A save says so only when every file of it is in
// place; a look kept without its portrait says the picture was not kept, and the slot shows none
// rather than the old look's. A look that could not be written keeps its old look and portrait.
TEST_F(SaveCard, ASaveOnANearlyFullDiskSaysWhatItKept) {
    panelEnded->AnimationEnded = true;
    // A busy picture before the camera, so the portrait is the largest file of a save, as in the game.
    auto noise = std::make_shared<platform::Image>(384, 512);
    std::uint32_t state = 12345;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 384; ++x) {
            // Unsigned arithmetic wraps at 32 bits, and the fixed seed gives the same picture on
            // every run. Noise compresses badly, which keeps the PNG larger than the look and
            // labels.
            state = state * 1664525u + 1013904223u;
            noise->row(y)[x] = state | 0xFF000000u;
        }
    scene->create("Backdrop")
        ->add<platform::SpriteRenderer>()
        ->setSprite({noise, {192, 256}, 64, "Backdrop"});
    // A first save with no limit on space gives the real file sizes, from which the limit for the
    // cases is worked out.
    registry->SaveActiveItemsWithCamera1();
    run(0.6);
    ASSERT_EQ(notice->get<platform::Label>()->text(), "Saved");
    const auto sizeOf = [](const std::filesystem::path& f) { return std::filesystem::file_size(f); };
    const std::string labels = game::PersistentSaveSystem::labelsPath(folder());
    // Room for the larger of the two small files, with 512 bytes to spare. The assertion below
    // stops the test if the portrait would fit as well, as the first case would then prove
    // nothing.
    const std::uintmax_t lookRoom = std::max(sizeOf(outfit(0)), sizeOf(labels)) + 512;
    ASSERT_LT(lookRoom, sizeOf(portrait(0))) << "the portrait is the largest file of a save";
    // Reading inside a lambda closes the stream before the loop writes the same file again. This
    // look is without the jeans, which is how the old and new looks are told apart.
    const std::string oldLook = [&] {
        std::ifstream in(outfit(0), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();

    struct Case {
        const char* what;
        std::uintmax_t free;
        const char* notice;
        bool lookWritten, portraitThere;
    };
    const Case cases[] = {
        {"room for the look and labels, not the portrait", lookRoom, "Saved without its picture", true,
         false},
        {"room for nothing", 16, "Could not save", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first slot's old look and portrait, then the new look the save should keep.
        writeBytes(outfit(0), oldLook);
        ASSERT_TRUE(platform::savePng(platform::Image(8, 8), portrait(0)));
        // The slot must show the old portrait before the save, so that an empty picture afterwards
        // is the work of the save and not of a missing refresh.
        pictures[0]->RefreshSavedImages();
        ASSERT_TRUE(pictures[0]->last_screenshot_save);
        jeans->TurnItemOn();
        // Set after the old files are in place and cleared before the load, so the shortage
        // touches nothing but the save.
        storage.faults().limitFreeSpace(c.free);
        registry->SaveActiveItemsWithCamera1();
        run(0.6);
        storage.faults().clear();
        EXPECT_EQ(notice->get<platform::Label>()->text(), c.notice);
        EXPECT_EQ(std::filesystem::exists(portrait(0)), c.portraitThere);
        EXPECT_EQ(pictures[0]->last_screenshot_save.has_value(), c.portraitThere);
        // The jeans come off before loading, so wearing them afterwards means that the file holds
        // the new look. In the second case the old look is loaded, and they stay off.
        jeans->TurnItemOff();
        registry->SaveActiveItemsLoad1();
        run(0.6);
        EXPECT_EQ(wearing("Jeans"), c.lookWritten);
        EXPECT_FALSE(flow->busy);
    }
}

TEST_F(SaveCard, LoadingAnEmptySlotPutsOnTheDefaultLook) {
    panelEnded->AnimationEnded = true;
    jeans->TurnItemOn();
    ASSERT_TRUE(wearing("Jeans"));
    // The second slot of page 1 is file 1, which has not been written in this test. A missing file
    // means the default look, while a damaged one, as in the next test, leaves the worn look
    // alone.
    registry->SaveActiveItemsLoad2();
    run(0.6);
    EXPECT_FALSE(wearing("Jeans"));
    EXPECT_TRUE(wearing("Shorts"));
    // The flag must be down once the load is over, on this path as well as on the one where the
    // file is refused.
    EXPECT_FALSE(registry->JustPressedLoad);
}

TEST_F(SaveCard, ADamagedSlotKeepsTheLookAndItsFile) {
    panelEnded->AnimationEnded = true;
    jeans->TurnItemOn();
    writeBytes(outfit(1), "junk");
    registry->SaveActiveItemsLoad2();
    run(0.6);
    EXPECT_TRUE(wearing("Jeans"));
    EXPECT_FALSE(registry->JustPressedLoad);
    EXPECT_TRUE(logged("holds no look to load"));
    EXPECT_TRUE(std::filesystem::exists(outfit(1)));
}

TEST_F(SaveCard, ASavedLookComesBackByItsLoadButton) {
    panelEnded->AnimationEnded = true;
    jeans->TurnItemOn();
    registry->SaveActiveItemsWithCamera3();
    run(0.6);
    // Takes the jeans off, so that finding them worn after the load shows they came from the file.
    registry->ResetGame();
    ASSERT_FALSE(wearing("Jeans"));
    registry->SaveActiveItemsLoad3();
    run(0.6);
    EXPECT_TRUE(wearing("Jeans"));
    // Showing the page again refreshes the load buttons: file 2 was saved above, while file 0 was
    // not.
    toPage(1);
    EXPECT_TRUE(pictures[2]->loadButton->get<platform::Button>()->interactable);
    EXPECT_FALSE(pictures[0]->loadButton->get<platform::Button>()->interactable) << "an empty slot";
}

// A garment's companion comes back with a look only if the look held it.
TEST_F(SaveCard, ACompanionComesBackOnlyIfTheLookWoreIt) {
    panelEnded->AnimationEnded = true;
    game::BTN_Instantiate* band = addItem("Band", registry->TopCategory, {.layer = "Tops"});
    // Turning the jeans on now turns the band on too. A load that wears the jeans the same way
    // would bring the band back even when the saved look had left it out.
    jeans->attachedButtonToTurnOn = band->object();
    gatherButtons();
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "kept" : "taken off");
        registry->ResetGame();
        jeans->TurnItemOn();
        ASSERT_TRUE(wearing("Band"));
        if (!kept) band->TurnItemOn();  // a second press takes it off
        // Confirms that the press had its effect before the save, so a wrong result after the load
        // can be blamed on saving or loading.
        ASSERT_EQ(wearing("Band"), kept);
        registry->SaveActiveItemsWithCamera3();
        run(0.6);
        registry->ResetGame();
        registry->SaveActiveItemsLoad3();
        run(0.6);
        EXPECT_TRUE(wearing("Jeans"));
        EXPECT_EQ(wearing("Band"), kept);
    }
}

TEST_F(SaveCard, AnUnreadableLabelsFileIsKeptAsideBeforeTheFirstWrite) {
    const std::filesystem::path labels = game::PersistentSaveSystem::labelsPath(folder());
    writeBytes(labels, "not labels");
    prefs->setInt("Thisismorethenfirsttime", 1);
    // The damaged file is already there when the game starts again, so the new run has to cope
    // with labels it cannot read.
    relaunch();
    // Naming a slot is the first write of the labels. The old bytes must be moved aside before it,
    // or the new file would overwrite them.
    name(1, "Mine");
    EXPECT_TRUE(std::filesystem::exists(labels.string() + ".unreadable"));
    std::ifstream kept(labels.string() + ".unreadable");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not labels");
    // The new file must be readable at the usual path too, so setting the damaged one aside did
    // not cost the name just typed.
    auto back = game::PersistentSaveSystem::LoadPersistantSave(folder());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->SavedFileText[0], "Mine");
}

}  // namespace
