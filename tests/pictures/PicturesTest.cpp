// The camera and the share button: what a player sees before, during and after a picture, and what
// lands on disk. A small scene: a pink stage, a red wardrobe over the bottom half of the screen
// (on the canvas), a panel whose close animation takes half a second, the two buttons, the flash
// and the notice.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "menus/CheckifAnimationEnded.hpp"
#include "menus/PanelOpener.hpp"
#include "pictures/BTN_TakeScreenshot.hpp"
#include "pictures/PictureRun.hpp"
#include "pictures/ShareScreenshotScript.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Png.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/system/Prefs.hpp"
#include "platform/system/Storage.hpp"
#include "platform/system/headless/HeadlessServices.hpp"
#include "platform/ui/Ui.hpp"
#include "support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;
using namespace platform;

// These repeat the camera's background and the panel's colour from build(), so a colour changed in
// one place has to change in the other.
constexpr Image::Rgba kStagePink{250, 236, 244, 255};
constexpr Image::Rgba kWardrobeRed{220, 20, 40, 255};

// Runs the engine with a silent sound backend, headless services and a 54 by 96 frame, and writes
// into a temporary folder. The order of the members matters: each is built after those it refers
// to, and the folder, declared first, is removed last.
struct PicturesFixture : ::testing::Test {
    testsupport::TempDir dir;
    Storage storage{dir.path() / "data"};
    fs::path pictures = dir.path() / "Pictures";
    // Held by pointer so that a test can put a new one with an empty record in its place; the
    // engine must then be given the new address.
    std::unique_ptr<HeadlessServices> services = std::make_unique<HeadlessServices>(pictures);
    SilentAudioBackend silent;
    AudioSystem audio{silent};
    Engine engine;
    Renderer renderer{54, 96};
    UiRenderer ui{engine};
    Input input;
    AnimatorSystem animators;
    Scene* scene = nullptr;
    SceneObject *canvas = nullptr, *panel = nullptr, *camera = nullptr, *share = nullptr, *flash = nullptr,
                *notice = nullptr, *holder = nullptr, *under = nullptr;
    int underTaps = 0;

    void SetUp() override {
        storage.ensureFolders();
        engine.setService(&storage);
        engine.setService<Services>(services.get());
        engine.setService(&audio);
        engine.setService(&renderer);
        engine.setService(&input);
        renderer.addOverlay(&ui);
        engine.addSystem(&input);
        engine.addSystem(&animators);
        engine.addSystem(&renderer);
        input.setFrameSize(54, 96);
        // The scene's own builder is empty. loadNow() gives a bare scene and build() fills it
        // afterwards, when the services it may need are already set.
        engine.scenes().addToBuild("pictures", [](Scene&) {});
        scene = engine.scenes().loadNow(0);
        build();
        // One frame is drawn before the test body, so a test can read the screen as it looks
        // before a press.
        engine.frame();
    }
    // The scene goes first, while the systems and services its objects use still exist. The
    // systems are declared after the engine and so are destroyed before it, which is why the
    // engine has to let go of them here.
    void TearDown() override {
        engine.scenes().unloadAll();
        engine.removeSystem(&renderer);
        engine.removeSystem(&animators);
        engine.removeSystem(&input);
    }

    // With a size delta of zero the box fills its anchors exactly. Anchors measure y from the
    // bottom while pixel rows count from the top, so the wardrobe at 0 to 0.5 covers rows 48 to
    // 95, and row 90 lies inside it.
    SceneObject* box(const std::string& name, SceneObject* parent, Vec2 min, Vec2 max, Color colour) {
        SceneObject* o = scene->create(name, parent);
        auto* rect = o->add<RectTransform>();
        rect->setAnchors(min, max);
        rect->setSizeDelta({0, 0});
        o->add<UiImage>()->setColor(colour);
        return o;
    }

    void build() {
        SceneObject* eye = scene->create("MainCamera");
        eye->setTag("MainCamera");
        eye->setLocalPosition(Vec3{0, 0, -10});
        eye->add<Camera>()->setBackgroundColor(Color::bytes(250, 236, 244));
        canvas = scene->create("Canvas");
        // On the 54 by 96 frame one pixel stands for 20 canvas units in both directions.
        canvas->add<platform::Canvas>()->setReferenceResolution({1080, 1920});
        canvas->add<RectTransform>();
        canvas->add<UiGroup>();
        panel = box("Wardrobe", canvas, {0, 0}, {1, 0.5f}, Color::bytes(220, 20, 40));
        auto* animator = panel->add<Animator>();
        auto closing = std::make_shared<AnimationClip>();
        // The panel slides 20 units in half a second, far too little to leave the screen. If the
        // wardrobe is absent from a picture, the interface was hidden; the slide alone would not
        // do it.
        closing->track("", AnimatedProperty::PositionY, {{0, 0}, {0.5f, -20}});
        auto opening = std::make_shared<AnimationClip>();
        opening->track("", AnimatedProperty::PositionY, {{0, -20}, {0.5f, 0}});
        animator->setClip("ClosePanel", true, closing);
        animator->setClip("ClosePanel", false, opening);
        // Covers about x 22 to 32 and rows 29 to 38 of the frame, so a tap at (27, 33) hits it
        // while the pixel at (27, 20) lies clear above it.
        under = box("Under", canvas, {0.4f, 0.6f}, {0.6f, 0.7f}, Color::bytes(0, 0, 255));
        under->add<Button>()->onClick.addListener([this] { ++underTaps; });
        // The two buttons fill the top corners, each a fifth of the width and a tenth of the
        // height. That is why the tests look at pixels (2, 2) and (51, 2) to see whether they were
        // hidden.
        camera = box("BTN_camera", canvas, {0, 0.9f}, {0.2f, 1}, Color::bytes(255, 255, 255));
        share = box("BTN_share", canvas, {0.8f, 0.9f}, {1, 1}, Color::bytes(255, 255, 255));
        SceneObject* cameraIcon = box("CameraIcon", camera, {0, 0}, {1, 1}, Color::bytes(0, 0, 0));
        SceneObject* shareIcon = box("ShareIcon", share, {0, 0}, {1, 1}, Color::bytes(0, 0, 0));
        SceneObject* cover = scene->create("Cover");  // a second canvas, over everything
        cover->add<platform::Canvas>()->setSortOrder(10);
        cover->add<RectTransform>();
        // The flash and the notice belong to the cover canvas, so hiding the main canvas does not
        // hide them. A picture has to leave them out separately.
        flash = box("Flash", cover, {0, 0}, {1, 1}, Color::bytes(255, 255, 255, 0));
        flash->setActive(false);
        notice = scene->create("Notice", cover);
        notice->add<RectTransform>();
        notice->add<Label>();
        notice->setActive(false);
        // The run lives on an object of its own outside the canvas, so hiding the canvas or a
        // button does not switch it off.
        holder = scene->create("ScriptHolder");
        holder->add<game::PictureRun>();
        // Sets what both buttons have in common. The sound source sits on the button's own object,
        // whose name silent.plays() counts by, and playOnAwake is off so that the count begins
        // with the first picture.
        auto wire = [&](game::PictureButton* b) {
            b->panel1 = panel;
            b->Canvas = canvas;
            b->img = flash;
            b->ScriptHolder = holder;
            b->notice = notice;
            auto* sound = b->object()->add<AudioSource>();
            sound->clip = AudioClip::tone("Shutter", 1000, 0.1f);
            sound->playOnAwake = false;
        };
        auto* takes = camera->add<game::BTN_TakeScreenshot>();
        takes->attachedCameraImage = cameraIcon;
        takes->BTN_share = share;
        wire(takes);
        auto* shares = share->add<game::ShareScreenshotScript>();
        shares->attachedShareImage = shareIcon;
        shares->BTN_camera = camera;
        wire(shares);
    }

    game::BTN_TakeScreenshot& cameraButton() { return *camera->get<game::BTN_TakeScreenshot>(); }
    game::ShareScreenshotScript& shareButton() { return *share->get<game::ShareScreenshotScript>(); }
    bool panelClosed() { return panel->get<Animator>()->getBool("ClosePanel"); }
    void closePanel() {
        panel->get<Animator>()->setBool("ClosePanel", true);
        // Forty frames outlast the slide of half a second, which takes 30, so the panel is at rest
        // afterwards.
        frames(40);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame();
    }
    // Runs until the interface is back, at most five seconds.
    void finish() {
        // Runs no frame at all if nothing is busy, so call it after a press. A failed ASSERT
        // leaves just this helper, not the test that called it.
        for (int i = 0; i < 300 && holder->get<game::PictureRun>()->busy; ++i) engine.frame();
        ASSERT_FALSE(holder->get<game::PictureRun>()->busy);
    }
    // Looks at the canvas's alpha and the share button but not the camera button, which tests
    // check on their own where it matters.
    bool interfaceShown() const { return canvas->get<UiGroup>()->alpha() == 1 && share->activeSelf(); }
    fs::path galleryFile(const std::string& name) const { return pictures / "DressUp" / name; }
    Image decoded(const fs::path& file) {
        auto image = loadPng(file);
        EXPECT_TRUE(image) << file;
        // A file that cannot be read fails the test but still gives an empty image, so the caller
        // goes on to its own checks without reading an empty result.
        return image ? *image : Image();
    }
    float flashAlpha() const { return flash->get<UiImage>()->color().a; }
};

TEST_F(PicturesFixture, APictureShowsTheStageWithoutTheInterfaceAndTheInterfaceComesBack) {
    // Without this check the pink found later at the same spot would prove nothing, since the
    // wardrobe might never have been drawn there.
    ASSERT_EQ(renderer.frame().pixel(27, 90), kWardrobeRed) << "the wardrobe shows before";
    // The sink has to exist before the press to catch the lines logged during the run.
    ScopedMemorySink log;
    cameraButton().OnSaveScreenshotPress();
    EXPECT_TRUE(panelClosed()) << "the wardrobe panel slides away first";
    finish();
    const Image saved = decoded(galleryFile("Image.png"));
    ASSERT_EQ(saved.width(), 54);
    ASSERT_EQ(saved.height(), 96);
    EXPECT_EQ(saved.pixel(27, 90), kStagePink) << "the wardrobe was hidden";
    EXPECT_EQ(saved.pixel(2, 2), kStagePink) << "the camera button was hidden";
    EXPECT_EQ(saved.pixel(51, 2), kStagePink) << "the share button was hidden";
    EXPECT_TRUE(interfaceShown());
    EXPECT_TRUE(camera->get<UiImage>()->drawingEnabled());
    EXPECT_EQ(silent.plays("BTN_camera"), 1) << "the shutter";
    // The flash outlasts the run: busy has already fallen while the flash is still fading.
    EXPECT_TRUE(flash->activeSelf());
    EXPECT_TRUE(log->contains("Permission result: Granted", LogLevel::Info));
    EXPECT_TRUE(
        log->contains("Media save result: True " + galleryFile("Image.png").string(), LogLevel::Info));
    EXPECT_EQ(notice->get<Label>()->text(), "Saved to Pictures/DressUp");
    EXPECT_TRUE(notice->activeSelf());
}

// An overlay on a canvas of its own (a tutorial's veil, a card) is left out of the picture, and
// draws again once the picture is taken, with its objects and their state untouched.
TEST_F(PicturesFixture, AnOverlayCanvasIsLeftOutOfThePictureAndDrawsAgainAfter) {
    SceneObject* overlay = scene->create("Overlay");
    // Below the cover's 10, so the flash still draws over the veil, which is why the test waits
    // for the flash to fade before it looks for the veil again.
    overlay->add<platform::Canvas>()->setSortOrder(5);
    overlay->add<RectTransform>();
    box("Veil", overlay, {0, 0}, {1, 1}, Color::bytes(10, 200, 30));
    engine.frame();
    ASSERT_EQ(renderer.frame().pixel(27, 20), (Image::Rgba{10, 200, 30, 255})) << "the veil shows before";
    cameraButton().OnSaveScreenshotPress();
    finish();
    const Image saved = decoded(galleryFile("Image.png"));
    EXPECT_EQ(saved.pixel(27, 20), kStagePink) << "the veil is not in the picture";
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_TRUE(overlay->get<platform::Canvas>()->enabled());
    frames(120);  // the flash, over everything, fades first
    EXPECT_EQ(renderer.frame().pixel(27, 20), (Image::Rgba{10, 200, 30, 255})) << "and shows again after";
}

TEST_F(PicturesFixture, TheFlashFadesToNothingSwitchesOffAndNeverTakesATouch) {
    cameraButton().OnSaveScreenshotPress();
    finish();
    ASSERT_TRUE(flash->activeSelf());
    const Vec2 middle{27, 33};  // the button under the flash
    input.pointerDown(0, middle);
    engine.frame();
    input.pointerUp(0, middle);
    engine.frame();
    EXPECT_EQ(underTaps, 1) << "the tap went through the flash";
    float last = flashAlpha();
    bool fell = true;
    // Ninety frames are one and a half seconds, enough for a fade of about one. The alpha is
    // compared only while the flash is on, and `last` is updated after the comparison, so a rise
    // between two frames is noticed.
    for (int i = 0; i < 90 && flash->activeSelf(); ++i) {
        engine.frame();
        if (flash->activeSelf() && flashAlpha() > last) fell = false;
        if (flash->activeSelf()) last = flashAlpha();
    }
    EXPECT_TRUE(fell);
    EXPECT_FALSE(flash->activeSelf()) << "about a second later the flash is off";
    EXPECT_EQ(flashAlpha(), 0.0f);
}

TEST_F(PicturesFixture, ASecondPressWhileAPictureIsTakenDoesNothing) {
    struct Case {
        const char* name;
        bool secondIsShare;
    };
    for (const Case c : {Case{"camera twice", false}, Case{"camera then share", true}}) {
        SCOPED_TRACE(c.name);
        // Each case starts with no pictures and an empty record. Otherwise the second case would
        // find the first one's Image.png and save Image 1.png, which the check below rules out.
        fs::remove_all(pictures);
        services = std::make_unique<HeadlessServices>(pictures);
        // The engine still holds the address of the services just replaced, so it gets the new one
        // before another frame runs.
        engine.setService<Services>(services.get());
        cameraButton().OnSaveScreenshotPress();
        // Three frames fall well inside the half second of the slide, so the first picture is
        // still waiting when the second press comes.
        frames(3);
        if (c.secondIsShare)
            shareButton().ShareScreenshot();
        else
            cameraButton().OnSaveScreenshotPress();
        finish();
        // A second press that had been queued rather than dropped would get the chance to start
        // here and be counted.
        frames(5);
        EXPECT_EQ(services->record()["pictures"].size(), 1u);
        EXPECT_EQ(services->record()["shared"].size(), 0u);
        EXPECT_FALSE(fs::exists(galleryFile("Image 1.png")));
        EXPECT_TRUE(interfaceShown());
        // Opens the panel again so that the next case has a slide to wait for; with the panel
        // closed the picture is taken almost at once.
        panel->get<Animator>()->setBool("ClosePanel", false);
        frames(40);
    }
}

TEST_F(PicturesFixture, WithThePanelClosedAlreadyItStaysClosedAndThePictureIsTakenAtOnce) {
    closePanel();
    cameraButton().OnSaveScreenshotPress();
    EXPECT_TRUE(panelClosed()) << "pressing the camera must not open the panel again";
    // Three frames would be too few if the run still waited for a slide of 30 frames.
    frames(3);
    EXPECT_EQ(services->record()["pictures"].size(), 1u);
    finish();
    EXPECT_TRUE(panelClosed());
}

TEST_F(PicturesFixture, APanelThatNeverStopsHoldsThePictureForTwoSecondsAtMost) {
    auto forever = std::make_shared<AnimationClip>();
    forever->track("", AnimatedProperty::PositionY, {{0, 0}, {0.5f, -20}});
    // A looping clip never reaches its end, so only the time limit can let the picture go on.
    forever->loop = true;
    panel->get<Animator>()->setClip("ClosePanel", true, forever);
    cameraButton().OnSaveScreenshotPress();
    frames(60);
    EXPECT_EQ(services->record()["pictures"].size(), 0u) << "still waiting after one second";
    // 60 and 70 make 130 frames, a little over the limit of two seconds, or 120 frames.
    frames(70);
    EXPECT_EQ(services->record()["pictures"].size(), 1u) << "taken after two seconds";
    finish();
    EXPECT_TRUE(interfaceShown());
}

// Through the wardrobe's controller: the picture waits for the girl's flag that her animation
// ended, and goes on after two seconds when it never comes.
TEST_F(PicturesFixture, ThroughThePanelOpenerThePictureWaitsForTheGirlTwoSecondsAtMost) {
    struct Case {
        const char* name;
        int raiseAfterFrames;  // -1: never
        int pictureBy;         // frames after the press
        int notBefore;
    };
    // The bounds leave some frames of room. A flag raised before frame 30 lets the picture through
    // between counts 30 and 33, and the limit of 120 frames may show as 118 to 126.
    const Case cases[] = {
        {"the girl's animation ends after half a second", 30, 33, 30},
        {"it never reports", -1, 126, 118},
    };
    SceneObject* girl = scene->create("Girl");
    auto* ended = girl->add<game::CheckifAnimationEnded>();
    SceneObject* openerObject = scene->create("PanelOpener");
    auto* opener = openerObject->add<game::PanelOpener>();
    opener->Panel = panel;
    opener->Girl = girl;
    // The button now gets the object with the opener instead of the panel itself, so the press
    // goes through the controller and the wait is for the girl's flag, not the panel's animator.
    cameraButton().panel1 = openerObject;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag stays up after the first case; left so, the second would not wait at all.
        ended->AnimationEnded = false;
        const std::size_t before = services->record()["pictures"].size();
        cameraButton().OnSaveScreenshotPress();
        EXPECT_TRUE(opener->isClosed()) << "the press closed the panel through its opener";
        int frame = 0;
        for (; frame < 200 && services->record()["pictures"].size() == before; ++frame) {
            // The flag goes up before the frame runs, so a picture taken in that same frame leaves
            // the loop with a count of 31. A value of -1 never matches, since frame starts at 0.
            if (frame == c.raiseAfterFrames) ended->TriggerboolClosed();
            engine.frame();
        }
        EXPECT_GE(frame, c.notBefore);
        EXPECT_LE(frame, c.pictureBy);
        finish();
        EXPECT_TRUE(opener->isClosed()) << "the panel is not opened again";
        EXPECT_TRUE(interfaceShown());
        // Gives the next case an open panel to close, with time for the slide to end.
        opener->OpenThisPanel();
        frames(40);
    }
}

TEST_F(PicturesFixture, ARefusedSaveShowsNoFlashPlaysNoShutterAndSaysSo) {
    struct Case {
        const char* name;
        std::function<void(PicturesFixture&)> breakGallery;
        const char* reason;
    };
    // A plain file stands where a folder is needed, first at the top folder and then one level
    // down at the album, so making the folder fails at each level in turn.
    const Case cases[] = {
        {"the pictures folder is a file",
         [](PicturesFixture& f) { std::ofstream(f.pictures) << "not a folder"; },
         "could not create the folder"},
        {"the album is a file",
         [](PicturesFixture& f) {
             fs::create_directories(f.pictures);
             std::ofstream(f.pictures / "DressUp") << "not a folder";
         },
         "could not create the folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also removes the plain file that the case before put in the folder's place.
        fs::remove_all(pictures);
        c.breakGallery(*this);
        ScopedMemorySink log;
        // The count of sounds runs on through all cases, so each one compares with the value
        // before its own press.
        const int shutters = silent.plays("BTN_camera");
        cameraButton().OnSaveScreenshotPress();
        finish();
        EXPECT_EQ(silent.plays("BTN_camera"), shutters);
        EXPECT_FALSE(flash->activeSelf());
        EXPECT_TRUE(interfaceShown());
        EXPECT_EQ(notice->get<Label>()->text(), "Picture not saved");
        EXPECT_TRUE(log->contains("Media save result: False DressUp/Image.png", LogLevel::Error));
        EXPECT_TRUE(log->containsAny(c.reason));
        panel->get<Animator>()->setBool("ClosePanel", false);
        frames(40);
    }
}

TEST_F(PicturesFixture, PicturesNeverReplaceEarlierOnes) {
    closePanel();
    cameraButton().OnSaveScreenshotPress();
    finish();
    const auto first = readFileBytes(galleryFile("Image.png"), 1 << 20);
    ASSERT_TRUE(first);
    under->get<UiImage>()->setColor(Color::bytes(0, 200, 0));  // the second picture differs
    cameraButton().OnSaveScreenshotPress();
    finish();
    // A third picture shows that the number goes on counting: Image, Image 1, Image 2.
    cameraButton().OnSaveScreenshotPress();
    finish();
    EXPECT_EQ(readFileBytes(galleryFile("Image.png"), 1 << 20), first) << "the first picture is unchanged";
    EXPECT_TRUE(fs::exists(galleryFile("Image 1.png")));
    EXPECT_TRUE(fs::exists(galleryFile("Image 2.png")));
}

TEST_F(PicturesFixture, TheLastFlashAndNoticeNeverShowInTheNextPicture) {
    closePanel();
    // The notice is made black and stretched over the whole cover, so that its text would change
    // the pixels if it got into the second picture.
    notice->get<Label>()->setColor(Color::bytes(0, 0, 0));
    notice->get<RectTransform>()->setAnchors({0, 0}, {1, 1});
    cameraButton().OnSaveScreenshotPress();
    finish();
    // Both have to be showing at the second press; if they had already gone, equal pictures would
    // prove nothing.
    ASSERT_TRUE(flash->activeSelf());
    ASSERT_TRUE(notice->activeSelf());
    cameraButton().OnSaveScreenshotPress();
    finish();
    // The stage does not change between the presses, so equal bytes mean that nothing of the flash
    // or the notice was drawn into the second file.
    EXPECT_EQ(readFileBytes(galleryFile("Image 1.png"), 1 << 20),
              readFileBytes(galleryFile("Image.png"), 1 << 20))
        << "the second picture shows the same stage as the first";
}

TEST_F(PicturesFixture, ASharedPictureIsWrittenToTheCacheAndHandedOnWithTheInterfaceBack) {
    ScopedMemorySink log;
    const fs::path cached = storage.cacheFolder() / "Dress Up.png";
    // Both rounds write to the same file in the cache. Unlike a gallery picture, a shared one
    // replaces the one before it, and the changed background colour shows whose pixels the file
    // holds.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const Image::Rgba stage = round == 0 ? kStagePink : Image::Rgba{0, 200, 0, 255};
        if (round == 1) scene->find("MainCamera")->get<Camera>()->setBackgroundColor(Color::bytes(0, 200, 0));
        shareButton().ShareScreenshot();
        finish();
        EXPECT_TRUE(interfaceShown());
        EXPECT_TRUE(camera->activeSelf());
        ASSERT_EQ(services->record()["shared"].size(), std::size_t(round + 1));
        EXPECT_EQ(services->record()["shared"][round]["path"], cached.string());
        EXPECT_EQ(services->record()["shared"][round]["subject"], "Subject goes here");
        const Image picture = decoded(cached);
        EXPECT_EQ(picture.pixel(27, 90), stage) << "the second picture replaced the first";
    }
    EXPECT_EQ(silent.plays("BTN_share"), 2);
    EXPECT_TRUE(log->contains("Share result: Opened, selected app: the desktop's opener", LogLevel::Info));
}

TEST_F(PicturesFixture, AShareWhoseWriteFailedSharesNothingNotEvenTheLastPicture) {
    using Step = StorageFaults::Step;
    closePanel();
    // One share that succeeds comes first, so there is an earlier file that a failed share could
    // wrongly hand on or damage.
    shareButton().ShareScreenshot();
    finish();
    ASSERT_EQ(services->record()["shared"].size(), 1u);
    const auto earlier = readFileBytes(storage.cacheFolder() / "Dress Up.png", 1 << 20);
    // The write is made to fail at each of its stages, from opening the file to the final rename,
    // and the outcome must be the same: no new share, no sound, no flash, and the earlier file
    // byte for byte as it was.
    for (const Step step : {Step::Open, Step::Write, Step::Sync, Step::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        // The check below expects the flash to be off, so the one from the share that succeeded
        // has to fade first.
        frames(70);  // the last flash is over
        // The fault lasts for one round and is lifted when the scope ends, so the next round meets
        // just its own.
        ScopedStorageFault fault(storage, step, ENOSPC);
        ScopedMemorySink log;
        const int shutters = silent.plays("BTN_share");
        shareButton().ShareScreenshot();
        finish();
        EXPECT_EQ(services->record()["shared"].size(), 1u);
        EXPECT_EQ(silent.plays("BTN_share"), shutters);
        EXPECT_FALSE(flash->activeSelf());
        EXPECT_TRUE(interfaceShown());
        EXPECT_EQ(notice->get<Label>()->text(), "Picture not saved");
        EXPECT_TRUE(log->containsAny("Picture not shared"));
        EXPECT_EQ(readFileBytes(storage.cacheFolder() / "Dress Up.png", 1 << 20), earlier);
    }
}

TEST_F(PicturesFixture, HidingTheOtherButtonCannotStopTheSequenceHalfWay) {
    // The steps run on an object that stays shown: hiding the pressed button itself mid-way
    // must not leave the interface hidden.
    cameraButton().OnSaveScreenshotPress();
    // Two frames in, the run is still waiting for the panel to close, so the button goes away
    // before the picture is taken.
    frames(2);
    camera->setActive(false);
    finish();
    camera->setActive(true);
    EXPECT_TRUE(interfaceShown());
    // Being visible is not enough: the canvas must also take touches again, or the player would
    // see buttons that do nothing.
    EXPECT_EQ(canvas->get<UiGroup>()->blocksRaycasts(), true);
}

}  // namespace
