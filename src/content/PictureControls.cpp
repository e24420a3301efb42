/*
 * Builds the controls around the stage that are not about dressing: picture taking, volume
 * settings, the rating and leave cards, music and button sounds. One Build value carries scene,
 * texts and sound folder through all the steps, while lasting behaviour sits in components, many
 * of them on the script holder. Objects made elsewhere, such as the settings overlay, the gear and
 * the edit buttons, are looked up by name, so they must exist first. The wardrobe sounds come last
 * because they walk the finished scene and attach themselves to the buttons found there.
 */
#include "content/PictureControls.hpp"

#include <memory>
#include <string>

#include "content/Sounds.hpp"
#include "content/Texts.hpp"
#include "content/UiBuilder.hpp"
#include "menus/EscapeCloses.hpp"
#include "menus/EscapeKey.hpp"
#include "menus/PressSound.hpp"
#include "pictures/BTN_TakeScreenshot.hpp"
#include "pictures/PictureMode.hpp"
#include "pictures/PictureRun.hpp"
#include "pictures/ShareScreenshotScript.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"
#include "platform/ui/Ui.hpp"
#include "settings/PlayTimerScript.hpp"
#include "settings/QuiScript.hpp"
#include "settings/RateOurApp.hpp"
#include "settings/SetVolumeScript.hpp"
#include "settings/Volume.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/BTNHair.hpp"
#include "stage/BTNItemWHands.hpp"
#include "stage/BTN_Instantiate.hpp"

namespace content {

namespace {

using platform::Color;
using platform::SceneObject;
using platform::Vec2;

const Color kWhite = Color::bytes(255, 255, 255);

// Holds references and lives for one buildPicturesAndSettings call, so no click listener may
// capture it; listeners reach what they need through their target object or captured scene
// pointers.
struct Build {
    platform::Scene& scene;
    const Assets& assets;
    const StageParts& parts;
    UiBuilder ui;
    Texts texts;
    std::filesystem::path sounds;
};

// The symbol is a child label named `iconName`. The picture buttons later find theirs by that name
// in the whole scene, so such a name has to be unique. The symbol scales with the button: size 200
// gives a font size of 96.
SceneObject* roundButton(Build& b, const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 at,
                         float size, const char* symbol, const std::string& iconName = "Symbol") {
    SceneObject* o = b.ui.box(name, parent, anchor, at, {size, size});
    b.ui.image(o, kWhite, "round_button");
    b.ui.label(b.ui.rect(iconName, o, {0, 0}, {1, 1}), symbol, size * 0.48f, kInk)->setBold(true);
    b.ui.button(o);
    return o;
}

// `slot` is both the key of the text and the slot given to the label. The label lets touches
// through, so the card behind it receives the tap.
SceneObject* textButton(Build& b, const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 at,
                        Vec2 size, const std::string& slot) {
    SceneObject* o = b.ui.box(name, parent, anchor, at, size);
    b.ui.image(o, Color::bytes(214, 112, 160), "card");
    giveSlot(b.ui.label(b.ui.rect("Text", o, {0, 0}, {1, 1}, {}, {-20, -10}), b.texts[slot], 44, kWhite),
             slot)
        ->setRaycastTarget(false);
    b.ui.button(o);
    return o;
}

// Adds a silent source: it plays when told to, and buildMusic is the one caller that switches
// playOnAwake back on. `group` names the mixer output the sound goes to.
platform::AudioSource* soundOn(Build& b, SceneObject* o, const std::string& file, const char* group = "SFX") {
    auto* source = o->add<platform::AudioSource>();
    source->clip = loadSound(b.sounds, file);
    source->output = group;
    source->playOnAwake = false;
    return source;
}

// A sound of its own that buttons play over one another.
platform::AudioSource* soundObject(Build& b, const std::string& name, const std::string& file) {
    return soundOn(b, b.scene.create(name), file);
}

// A missing button or source is simply skipped, so callers can pass lookups straight in. The
// listener's target is the source's object, not the button, which lets many buttons share one
// source.
void playOn(platform::Button* button, platform::AudioSource* source) {
    if (button && source)
        button->onClick.addListener(source->object(), [](SceneObject* o) {
            if (auto* s = o->get<platform::AudioSource>()) s->playOneShot(s->clip);
        });
}

// ---- pictures

void buildPictureButtons(Build& b, SceneObject* holder) {
    SceneObject* cover = b.scene.create("PictureCanvas");
    // Sorted at 50, above the rating card at 40 and the leave card at 45. Flash and notice take no
    // touches, so they never block what lies under them.
    cover->add<platform::Canvas>()->setSortOrder(50);
    cover->add<platform::RectTransform>();
    SceneObject* flash = b.ui.rect("Flash", cover, {0, 0}, {1, 1});
    b.ui.image(flash, Color::bytes(255, 255, 255, 0))->setRaycastTarget(false);
    flash->setActive(false);
    SceneObject* notice = b.ui.box("PictureNotice", cover, {0.5f, 0.5f}, {0, 0}, {820, 130});
    b.ui.image(notice, Color::bytes(255, 250, 253, 235), "card")->setRaycastTarget(false);
    b.ui.label(b.ui.rect("Text", notice, {0, 0}, {1, 1}), "", 46, kInk)->setRaycastTarget(false);
    notice->setActive(false);

    // The wardrobe panel's controller when there is one, else the panel itself.
    auto* registry = game::registryOf(holder);
    SceneObject* panel = registry && registry->PanelOpener ? registry->PanelOpener
                                                           : b.scene.findIncludingInactive("WardrobePanel");
    // Created on the stage canvas and kept active while it is being filled; it is hidden at the
    // end of the wiring.
    SceneObject* controls = b.ui.rect("PictureControls", b.parts.canvas, {0, 0}, {1, 1});
    // Behind the camera and share buttons: a tap anywhere else leaves the picture mode.
    SceneObject* back = b.ui.rect("PictureModeBack", controls, {0, 0}, {1, 1});
    // Fully transparent, so the stage stays visible behind the buttons while this covers the whole
    // screen for taps.
    b.ui.image(back, Color::bytes(255, 255, 255, 0));
    b.ui.button(back);
    // Camera and share stand 130 either side of the middle. At 200 wide they span -230 to -30 and
    // 30 to 230, which leaves a gap of 60.
    SceneObject* camera =
        roundButton(b, "BTN_camera", controls, {0.5f, 0.18f}, {-130, 0}, 200, "\u25c9", "CameraIcon");
    SceneObject* share =
        roundButton(b, "BTN_share", controls, {0.5f, 0.18f}, {130, 0}, 200, "\u21aa", "ShareIcon");
    // Sets what both picture buttons have in common. Flash and notice are shared between them,
    // while each button gets a shutter source on its own object.
    auto wire = [&](game::PictureButton& p) {
        p.panel1 = panel;
        p.Canvas = b.parts.canvas;
        p.img = flash;
        p.ScriptHolder = holder;
        p.notice = notice;
        p.savedText = b.texts["PictureSaved"];
        p.notSavedText = b.texts["PictureNotSaved"];
        soundOn(b, p.object(), "shutter.wav");
    };
    auto* takes = camera->add<game::BTN_TakeScreenshot>();
    takes->attachedCameraImage = b.scene.findIncludingInactive("CameraIcon");
    // Camera and share each hold the other, so both objects must exist before either behaviour is
    // filled in.
    takes->BTN_share = share;
    wire(*takes);
    camera->get<platform::Button>()->onClick.addListener(
        camera, [](SceneObject* o) { o->get<game::BTN_TakeScreenshot>()->OnSaveScreenshotPress(); });
    auto* shares = share->add<game::ShareScreenshotScript>();
    shares->attachedShareImage = b.scene.findIncludingInactive("ShareIcon");
    shares->BTN_camera = camera;
    wire(*shares);
    share->get<platform::Button>()->onClick.addListener(
        share, [](SceneObject* o) { o->get<game::ShareScreenshotScript>()->ShareScreenshot(); });

    // The mode sits on the controls object itself, and both the way in and the way out call it
    // there.
    auto* mode = controls->add<game::PictureMode>();
    mode->Panel = panel;
    mode->Controls = controls;
    controls->setActive(false);
    back->get<platform::Button>()->onClick.addListener(
        controls, [](SceneObject* o) { o->get<game::PictureMode>()->Leave(); });
    // Placed on the stage canvas and not inside the controls, since it has to be reachable while
    // they are hidden.
    SceneObject* enter = roundButton(b, "PictureModeBTN", b.parts.canvas, {0, 1}, {386, -90}, 124, "\u25c9");
    enter->get<platform::Button>()->onClick.addListener(
        controls, [](SceneObject* o) { o->get<game::PictureMode>()->Enter(); });
}

// ---- settings

// A row `y` above the card's bottom edge.
SceneObject* volumeSlider(Build& b, SceneObject* card, const std::string& name, const std::string& slot,
                          float y) {
    giveSlot(b.ui.label(b.ui.rect(name + "Label", card, {0, 0}, {0, 0}, {190, y}, {300, 80}), b.texts[slot],
                        44, kInk),
             slot);
    // Label and track are anchored to the bottom corners, so a row keeps its place above the lower
    // edge whatever the card's height. The returned track is the object that carries the Slider.
    SceneObject* track = b.ui.rect(name, card, {1, 0}, {1, 0}, {-230, y}, {300, 50});
    b.ui.image(track, Color::bytes(236, 206, 222), "card");
    // The knob is stretched to the track's height, so its 10 is added to the track's 50: it comes
    // out 60 by 60 and stays round.
    SceneObject* knob = b.ui.rect("Knob", track, {0, 0}, {0, 1}, {}, {60, 10});
    b.ui.image(knob, Color::bytes(214, 112, 160), "round_button");
    auto* slider = track->add<platform::Slider>();
    slider->setRange(game::kMinVolume, 1);
    slider->handleRect = knob;
    // Sets the starting position without raising onValueChanged, so building the slider does not
    // count as the player moving it.
    slider->setValueWithoutNotify(game::kDefaultVolume);
    return track;
}

void buildSoundSettings(Build& b, SceneObject* holder) {
    // Inside the settings overlay, below the magnet: the overlay grows downwards to hold them.
    SceneObject* card = b.scene.findIncludingInactive("SettingsOverlay");
    // With an overlay, that card is enlarged and reused; without one, a card of its own is made.
    // The rows at 230, 145 and 66 fit both, as even the smaller card is 316 high.
    if (auto* rect = card ? card->get<platform::RectTransform>() : nullptr) {
        rect->setSizeDelta({760, 720});
        rect->setAnchoredPosition({0, -150});
    } else {
        card = b.ui.rect("SoundSettings", b.parts.canvas, {0.5f, 0.425f}, {0.5f, 0.425f}, {}, {760, 316});
        b.ui.image(card, Color::bytes(255, 250, 253), "card");
    }
    SceneObject* music = volumeSlider(b, card, "MusicSlider", "MusicVolume", 230);
    SceneObject* sfx = volumeSlider(b, card, "SFXSlider", "SoundVolume", 145);
    auto* volumes = card->add<game::SetVolumeScript>();
    volumes->slider = music;
    volumes->SFXslider = sfx;
    volumes->ScriptHolder = holder;
    // Without an engine or an audio service the mixers stay unset and the rest of the card is
    // still built. Music and effects use the same mixer.
    if (auto* audio = b.scene.engine() ? b.scene.engine()->service<platform::AudioSystem>() : nullptr)
        volumes->mixer = volumes->SFXmixer = &audio->mixer();
    music->get<platform::Slider>()->onValueChanged.addListener(
        card, [](SceneObject* o, float v) { o->get<game::SetVolumeScript>()->SetLevel(v); });
    sfx->get<platform::Slider>()->onValueChanged.addListener(
        card, [](SceneObject* o, float v) { o->get<game::SetVolumeScript>()->SetSFXLevel(v); });
    SceneObject* leave = textButton(b, "LeaveBTN", card, {0.5f, 0}, {0, 66}, {280, 80}, "LeaveGame");
    leave->add<game::QuiScript>();
    leave->get<platform::Button>()->onClick.addListener(
        leave, [](SceneObject* o) { o->get<game::QuiScript>()->QuitGame(); });
    // Just the card made here is hidden; an existing overlay keeps the state its builder gave it.
    if (card->name() == "SoundSettings") card->setActive(false);
    // Opening or closing the settings keeps the volumes and is when the rating card may show.
    if (SceneObject* gear = b.scene.findIncludingInactive("SettingsBTN"))
        gear->get<platform::Button>()->onClick.addListener(holder, [card](SceneObject* h) {
            // The volume behaviour was added to this card above, so it is used unchecked.
            // RateOurApp is not on the holder yet when this listener is added; it is looked up at
            // each tap, by which time buildRatingCard has run.
            card->get<game::SetVolumeScript>()->SaveVolumePrefs();
            if (auto* rate = h->get<game::RateOurApp>()) rate->CheckIfRequirementsMet();
        });
}

void buildRatingCard(Build& b, SceneObject* holder) {
    SceneObject* canvas = b.scene.create("RateGameCanvas");
    canvas->add<platform::Canvas>()->setSortOrder(40);
    canvas->add<platform::RectTransform>();
    // Unlike the leave card's dim, this one has no listener: a touch beside the card does not
    // close it.
    b.ui.image(b.ui.rect("Dim", canvas, {0, 0}, {1, 1}), Color::bytes(60, 30, 50, 110));
    SceneObject* card = b.ui.box("RateCard", canvas, {0.5f, 0.55f}, {0, 0}, {860, 560});
    b.ui.image(card, Color::bytes(255, 250, 253), "card");
    giveSlot(b.ui.label(b.ui.rect("Title", card, {0, 1}, {1, 1}, {0, -90}, {-60, 100}),
                        b.texts["EnjoyingGameName"], 52, kInk),
             "EnjoyingGameName")
        ->setBold(true);
    auto* body = b.ui.label(b.ui.rect("Body", card, {0, 0.5f}, {1, 0.5f}, {0, 20}, {-80, 160}),
                            b.texts["RateThisGame"], 40, kInk);
    giveSlot(body, "RateThisGame");
    body->setWrap(true);
    SceneObject* rate = textButton(b, "RateBTN", card, {0.5f, 0}, {-180, 100}, {300, 110}, "Yes");
    SceneObject* later = textButton(b, "RateLaterBTN", card, {0.5f, 0}, {180, 100}, {300, 110}, "NotReally");
    // The prompt lives on the holder and not on its canvas, because the canvas starts inactive and
    // the settings gear looks for the prompt on the holder.
    auto* prompt = holder->add<game::RateOurApp>();
    prompt->ScriptHolder = holder;
    prompt->RateGameCanvas = canvas;
    prompt->storePage = storePage(b.assets.folder() / "store.json");
    rate->get<platform::Button>()->onClick.addListener(
        holder, [](SceneObject* h) { h->get<game::RateOurApp>()->RateTheApp(); });
    later->get<platform::Button>()->onClick.addListener(
        holder, [](SceneObject* h) { h->get<game::RateOurApp>()->ClosePrompt(); });
    // Escape is tied to the later button, so dismissing the card this way counts as that answer.
    canvas->add<game::EscapeCloses>()->closeButton = later;
    canvas->setActive(false);
}

// Asked when Escape meets the bare stage: yes leaves as the Leave button does, no (or Escape
// again, or a touch beside the card) stays.
void buildLeaveCard(Build& b, SceneObject* holder) {
    SceneObject* canvas = b.scene.create("LeaveGameCanvas");
    auto* c = canvas->add<platform::Canvas>();
    c->setScaleMode(platform::CanvasScale::Expand);
    // Between the rating card at 40 and the picture canvas at 50, so it covers an open rating
    // card.
    c->setSortOrder(45);
    canvas->add<platform::RectTransform>();
    SceneObject* dim = b.ui.rect("Dim", canvas, {0, 0}, {1, 1});
    b.ui.image(dim, Color::bytes(60, 30, 50, 110));
    // The dim is created before the card and lies behind it, so it gets the touches that miss the
    // card.
    b.ui.button(dim)->onClick.addListener(canvas, [](SceneObject* o) { o->setActive(false); });
    SceneObject* card = b.ui.box("LeaveCard", canvas, {0.5f, 0.55f}, {0, 0}, {760, 420});
    b.ui.image(card, Color::bytes(255, 250, 253), "card");
    giveSlot(b.ui.label(b.ui.rect("Question", card, {0, 1}, {1, 1}, {0, -120}, {-60, 120}),
                        b.texts["LeaveAsk"], 52, kInk),
             "LeaveAsk")
        ->setBold(true);
    SceneObject* yes = textButton(b, "LeaveYesBTN", card, {0.5f, 0}, {-170, 100}, {280, 110}, "LeaveYes");
    SceneObject* no = textButton(b, "LeaveNoBTN", card, {0.5f, 0}, {170, 100}, {280, 110}, "LeaveNo");
    // QuitGame is called on the component of the tapped button, so this button needs a QuiScript
    // of its own beside the Leave button's.
    yes->add<game::QuiScript>();
    yes->get<platform::Button>()->onClick.addListener(
        yes, [](SceneObject* o) { o->get<game::QuiScript>()->QuitGame(); });
    no->get<platform::Button>()->onClick.addListener(canvas, [](SceneObject* o) { o->setActive(false); });
    canvas->add<game::EscapeCloses>()->closeButton = no;
    // The link is made just when the holder already has its EscapeKey, so that has to be added
    // before this builder runs; otherwise the card exists but the key does not know it.
    if (auto* key = holder->get<game::EscapeKey>()) key->LeaveCard = canvas;
    canvas->setActive(false);
}

// ---- sounds

void buildMusic(Build& b) {
    SceneObject* o = b.scene.create("Music");
    auto* music = soundOn(b, o, "music_loop.wav", "Music");
    // Overrides the silent defaults of soundOn: the music starts by itself and repeats.
    music->loop = true;
    music->playOnAwake = true;
}

// Putting on and taking off sound different: the button's item is shown or not after the tap.
void wardrobeSounds(Build& b) {
    auto* on = soundObject(b, "Sound_PutOn", "pop_on.wav");
    auto* off = soundObject(b, "Sound_TakeOff", "pop_off.wav");
    auto* tab = soundObject(b, "Sound_Tab", "click.wav");
    auto* pose = soundObject(b, "Sound_Pose", "whoosh.wav");
    auto* edit = soundObject(b, "Sound_Edit", "tick.wav");
    SceneObject* sounds = on->object();
    // The whole scene is walked, hidden pages included. The chain gives a button one sound at
    // most, and components are tested before the name, so an item button whose name ends in "Tab"
    // still sounds like an item.
    for (SceneObject* o : b.scene.listDepthFirst()) {
        auto* button = o->get<platform::Button>();
        if (!button) continue;
        if (o->get<game::BTN_Instantiate>()) {
            button->onClick.addListener(o, [sounds, off](SceneObject* self) {
                // Reads the state the tap has left behind, so the button's own listener must have
                // been added earlier and run first. No copy, or one hidden by itself or by a
                // parent, means the item came off and plays the take-off sound.
                SceneObject* item = self->get<game::BTN_Instantiate>()->attachedClothingItemClone;
                auto* s = item && item->activeInHierarchy() ? sounds->get<platform::AudioSource>() : off;
                s->playOneShot(s->clip);
            });
        } else if (o->get<game::BTNHair>()) {
            // Hair uses the put-on sound for every tap, without looking at what is shown.
            playOn(button, on);
        } else if (o->get<game::BTNItemWHands>()) {
            playOn(button, pose);
        } else if (o->name().ends_with("Tab")) {
            playOn(button, tab);
        }
    }
    // The bubble's take-off sounds as a tap that takes an item off.
    for (SceneObject* o : b.scene.listDepthFirst())
        if (auto* button = o->name() == "TakeOffBTN" ? o->get<platform::Button>() : nullptr)
            playOn(button, off);
    for (const char* name :
         {"ButtonUndo", "ButtonRedo", "ButtonFlip", "ButtonbringtoTop", "ButtonMagnet", "ButtonDelete"})
        if (SceneObject* o = b.scene.findIncludingInactive(name)) playOn(o->get<platform::Button>(), edit);
    if (SceneObject* head = b.scene.findIncludingInactive("Head")) {
        // The source is added before PressSound, so the behaviour finds a sound on its object.
        soundOn(b, head, "laugh.wav");
        head->add<game::PressSound>();
    }
    if (SceneObject* bin = b.scene.findIncludingInactive("Sound_Bin"))
        if (auto* source = bin->get<platform::AudioSource>())
            if (auto clip = loadSound(b.sounds, "bin.wav")) source->clip = clip;
}

}  // namespace

void buildPicturesAndSettings(platform::Scene& scene, const Assets& assets, const StageParts& parts) {
    Build b{scene,
            assets,
            parts,
            UiBuilder(scene, assets),
            Texts(assets.folder() / "texts.json"),
            assets.folder() / "sounds"};
    // The canvas may already have a group from an earlier builder; adding one just when it is
    // missing avoids a second.
    if (!parts.canvas->get<platform::UiGroup>()) parts.canvas->add<platform::UiGroup>();
    SceneObject* holder = parts.scriptHolder;
    holder->add<game::PictureRun>();
    holder->add<game::PlayTimerScript>()->ScriptHolder = holder;
    buildPictureButtons(b, holder);
    buildSoundSettings(b, holder);
    buildRatingCard(b, holder);
    buildLeaveCard(b, holder);
    buildMusic(b);
    // Has to stay behind the builders that add buttons: a button created after this walk would get
    // no sound from it.
    wardrobeSounds(b);
}

}  // namespace content
