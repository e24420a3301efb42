/*
 * Feeds made-up pointer and key events to the input system and checks which object hears them,
 * which control ends up selected and which buttons click. Recorders on the objects add what they
 * hear to `calls`, which tests clear between steps, and outcomes are usually read after
 * engine.frame() or a whole tap. Many tests run a table of cases in one engine, so each case has
 * to remove, reset or rebuild what the one before it changed. Boxes are placed in units of a
 * 1080x1920 canvas while pointers use pixels of the 540x960 frame, so box numbers are halved to
 * find the tap points.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/PointerArea.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Image.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/UiFixture.hpp"

using namespace platform;
using uitest::Recorder;
using uitest::UiFixture;

namespace {

// Adds a main camera: the 540x960 frame sees 10 world units high, 96 pixels to the unit, world
// (0, 0) at frame (270, 480).
struct WorldFixture : UiFixture {
    void SetUp() override {
        UiFixture::SetUp();
        SceneObject* eye = scene->create("Main Camera");
        eye->setTag("MainCamera");
        eye->add<Camera>();
    }
    // A 1x1-unit opaque sprite that catches the pointer and records world pointer events.
    Recorder* worldObject(const std::string& name, Vec2 at, int order) {
        SceneObject* o = scene->create(name);
        o->setLocalPosition(at);
        // 100 pixels at 100 pixels to the unit make one unit, and the pivot {50, 50} centres it,
        // so an object at (0, 0) covers -0.5 to 0.5 on both axes.
        auto image = std::make_shared<Image>(100, 100);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) image->setPixel(x, y, {200, 100, 50, 255});
        auto* sprite = o->add<SpriteRenderer>();
        sprite->setSprite({image, {50, 50}, 100, name});
        sprite->setSortingOrder(order);
        o->add<PointerArea>();
        Recorder* r = record(o);
        r->world = true;
        return r;
    }
    // World y grows upwards and frame y downwards, hence the minus: (-2, 3) becomes (270 - 192,
    // 480 - 288) = (78, 192).
    static Vec2 screenOf(Vec2 world) { return {270 + world.x * 96, 480 - world.y * 96}; }
};

}  // namespace

TEST_F(UiFixture, OnlyTheTopmostElementDecidesWhoGetsAPress) {
    int lowerClicks = 0, coverClicks = 0;
    // Lower covers frame pixels 50 to 250 and Cover 100 to 200 on both axes, so the tap at (150,
    // 150) lies inside both, and only the stacking order and the cover's settings decide.
    button("Lower", 100, 100, 400, 400, &lowerClicks);
    struct Case {
        const char* name;
        std::function<void(SceneObject* cover, int* clicks)> dress;
        int lower, cover;
        const char* selected;  // the control the press went to, if any
    };
    const Case cases[] = {
        {"a plain image covers the button", [](SceneObject*, int*) {}, 0, 0, nullptr},
        {"an image that is no raycast target",
         [](SceneObject* c, int*) { c->get<UiImage>()->setRaycastTarget(false); }, 1, 0, "Lower"},
        {"a button on top takes it",
         [](SceneObject* c, int* n) { c->add<Button>()->onClick.addListener([n] { ++*n; }); }, 0, 1, "Cover"},
        {"a button that is not interactable swallows it",
         [](SceneObject* c, int* n) {
             auto* b = c->add<Button>();
             b->onClick.addListener([n] { ++*n; });
             // The listener stays attached, so a click that wrongly got through would be counted.
             b->interactable = false;
         },
         0, 0, nullptr},
        {"a group turning interaction off swallows it",
         [](SceneObject* c, int* n) {
             c->add<Button>()->onClick.addListener([n] { ++*n; });
             c->add<UiGroup>()->setInteractable(false);
         },
         0, 0, nullptr},
        {"a group that does not block raycasts lets it through",
         [](SceneObject* c, int* n) {
             c->add<Button>()->onClick.addListener([n] { ++*n; });
             c->add<UiGroup>()->setBlocksRaycasts(false);
         },
         1, 0, "Lower"},
    };
    for (const Case& c : cases) {
        lowerClicks = coverClicks = 0;
        SceneObject* cover = box("Cover", 200, 200, 200, 200);
        c.dress(cover, &coverClicks);
        tap({150, 150});
        EXPECT_EQ(lowerClicks, c.lower) << c.name;
        EXPECT_EQ(coverClicks, c.cover) << c.name;
        SceneObject* selected = input.currentSelected();
        EXPECT_EQ(selected ? selected->name() : std::string(), c.selected ? c.selected : "") << c.name;
        scene->destroy(cover);
    }
}

TEST_F(WorldFixture, APressAnywhereElseTakesTheSelectionAway) {
    // Frame areas: Chosen 50 to 150 on both axes, Plain 300 to 400 across, Other 300 to 400 down,
    // Thing around (270, 480). None overlap, so each tap point below hits just its own target.
    Button* chosen = button("Chosen", 100, 100, 200, 200, nullptr);
    record(chosen->object());
    box("Plain", 600, 100, 200, 200);
    button("Other", 100, 600, 200, 200, nullptr);
    worldObject("Thing", {0, 0}, 0);
    struct Case {
        const char* where;
        Vec2 at;
        const char* selectedAfter;  // null for nothing
    };
    const Case cases[] = {
        {"empty space", {500, 900}, nullptr},
        {"an element that is no control", {350, 100}, nullptr},
        {"the world", screenOf({0, 0}), nullptr},
        {"another control", {100, 350}, "Other"},
    };
    for (const Case& c : cases) {
        // Selects Chosen anew for each case; the log is cleared afterwards so that a deselect from
        // an earlier case is not counted.
        tap(centre(chosen->object()));
        ASSERT_EQ(input.currentSelected(), chosen->object()) << c.where;
        calls.clear();
        tap(c.at);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "Chosen.deselect"), 1) << c.where;
        SceneObject* selected = input.currentSelected();
        EXPECT_EQ(selected ? selected->name() : std::string(), c.selectedAfter ? c.selectedAfter : "")
            << c.where;
    }
}

TEST_F(UiFixture, AClickNeedsThePressAndTheReleaseOnTheSameElement) {
    int a = 0, b = 0;
    button("A", 100, 100, 200, 200, &a);
    button("B", 500, 100, 200, 200, &b);
    const Vec2 onA{100, 100}, onB{300, 100}, nowhere{500, 900};
    struct Case {
        const char* name;
        std::vector<Vec2> path;  // press at the first point, move through the rest, release at the last
        int a, b;
    };
    const Case cases[] = {
        {"down and up on A", {onA, onA}, 1, 0},
        {"down on A, up on B", {onA, onB}, 0, 0},
        {"down on A, out to B and back", {onA, onB, onA}, 1, 0},
        {"down on A, up on nothing", {onA, nowhere}, 0, 0},
        {"down on nothing, up on A", {nowhere, onA}, 0, 0},
    };
    for (const Case& c : cases) {
        a = b = 0;
        input.pointerDown(0, c.path.front());
        engine.frame();
        // The last point is moved to as well as released at, so the release happens where the
        // pointer already is. Going out and back still clicks, since only the press and release
        // points count.
        for (std::size_t i = 1; i < c.path.size(); ++i) {
            input.pointerMove(0, c.path[i]);
            engine.frame();
        }
        input.pointerUp(0, c.path.back());
        engine.frame();
        EXPECT_EQ(a, c.a) << c.name;
        EXPECT_EQ(b, c.b) << c.name;
    }
}

TEST_F(UiFixture, DraggingGoesToThePressedElementAndDropsOnTheOneUnderTheRelease) {
    record(box("A", 100, 100, 200, 200));
    record(box("B", 500, 100, 200, 200));
    input.pointerDown(0, {100, 100});
    input.pointerMove(0, {104, 100});  // under the drag threshold
    engine.frame();
    // Takes the pointer over B and past the drag threshold in one move, so hover changes from A to
    // B before the drag begins on A.
    input.pointerMove(0, {300, 100});
    engine.frame();
    input.pointerUp(0, {300, 100});
    engine.frame();
    // The 4-pixel move leaves no trace. A keeps receiving the drag though the pointer is over B,
    // and B hears just the hover and the drop, which arrives before A's endDrag.
    EXPECT_EQ(calls, (std::vector<std::string>{"A.enter", "A.down", "A.exit", "B.enter", "A.beginDrag",
                                               "A.drag", "A.up", "B.drop", "A.endDrag"}));
}

TEST_F(UiFixture, DragsGoToTheNearestObjectUpTheTreeThatTakesThem) {
    // A page strip (frame x 50..450, y 50..200) holding an item (frame x 60..160, y 60..160). The
    // pointer presses on the item, moves onto the strip and, for a drag, comes back to the item.
    enum class Item { Button, DraggingButton, DisabledButton, DisabledDraggingButton, PlainImage };
    struct Case {
        const char* name;
        Item item;
        bool moves;
        std::vector<std::string> calls;  // without enter, exit, select and deselect
        int clicks;
    };
    const Case cases[] = {
        {"a tap on the item clicks it", Item::Button, false, {"Item.down", "Item.up", "Item.click"}, 1},
        {"a drag from the item moves the strip and lets the item go without a click",
         Item::Button,
         true,
         {"Item.down", "Item.up", "Strip.beginDrag", "Strip.drag", "Strip.drag", "Item.drop",
          "Strip.endDrag"},
         0},
        {"an item that takes drags keeps its own and does not click",
         Item::DraggingButton,
         true,
         {"Item.down", "Item.beginDrag", "Item.drag", "Item.drag", "Item.up", "Item.drop", "Item.endDrag"},
         0},
        {"a disabled item still lets the strip move",
         Item::DisabledButton,
         true,
         {"Strip.beginDrag", "Strip.drag", "Strip.drag", "Item.drop", "Strip.endDrag"},
         0},
        {"a disabled item that takes drags swallows them, as it does the press",
         Item::DisabledDraggingButton,
         true,
         {},
         0},
        {"a plain image in the strip presses and drags the strip",
         Item::PlainImage,
         true,
         {"Strip.down", "Strip.beginDrag", "Strip.drag", "Strip.drag", "Strip.up", "Strip.drop",
          "Strip.endDrag"},
         0},
    };
    for (const Case& c : cases) {
        SceneObject* strip = box("Strip", 100, 100, 800, 300);
        record(strip);
        int clicks = 0;
        SceneObject* item = box("Item", 20, 20, 200, 200, strip);
        Button* b = nullptr;
        // A plain image gets neither a button nor a recorder, so the press and the drag pass up to
        // the strip. The others have both, and `drags` decides whether the item takes drags
        // itself.
        if (c.item != Item::PlainImage) {
            b = item->add<Button>();
            b->onClick.addListener([&clicks] { ++clicks; });
            b->interactable = c.item != Item::DisabledButton && c.item != Item::DisabledDraggingButton;
            record(item)->drags = c.item == Item::DraggingButton || c.item == Item::DisabledDraggingButton;
        }
        calls.clear();
        // The item ends at frame x 160, so 250 is on the strip alone, and the 140 pixels between
        // the points count as a drag.
        const Vec2 onItem{110, 110}, onStrip{250, 110};
        input.pointerDown(0, onItem);
        engine.frame();
        if (c.moves) {
            input.pointerMove(0, onStrip);
            engine.frame();
            // Once the strip takes the drag over, the item has had its up call and must drop the
            // pressed look while the pointer is still held. DraggingButton is left out because it
            // keeps its own press.
            if (b && c.item == Item::Button) {
                EXPECT_FALSE(b->isPressed()) << c.name << ": still shows pressed";
            }
            input.pointerMove(0, onItem);
            engine.frame();
        }
        // The release is over the item, so the drop goes to it even when the strip was the one
        // dragged. Only the plain image hands the drop up to the strip, and where no drag began
        // there is no drop.
        input.pointerUp(0, onItem);
        engine.frame();
        std::vector<std::string> heard;
        // Searching for "select" also catches "deselect", and neither object's name contains one
        // of the filtered words.
        for (const std::string& call : calls)
            if (call.find("enter") == std::string::npos && call.find("exit") == std::string::npos &&
                call.find("select") == std::string::npos)
                heard.push_back(call);
        EXPECT_EQ(heard, c.calls) << c.name;
        EXPECT_EQ(clicks, c.clicks) << c.name;
        scene->destroy(strip);
        engine.frame();
    }
}

TEST_F(WorldFixture, WorldPressesGoToTheFrontObjectAndItsReleaseFollowsThePress) {
    // Back covers x -0.5 to 0.5 and Front 0 to 1, so 0.25 is in both, and Front wins by its higher
    // sorting order.
    Recorder* back = worldObject("Back", {0, 0}, 0);
    Recorder* front = worldObject("Front", {0.5f, 0}, 1);
    input.pointerDown(0, screenOf({0.25f, 0}));  // where both overlap
    engine.frame();
    // The frame of the press gives down, each later frame with the pointer held gives held, and
    // the frame of the release gives up. Five frames thus leave four calls, as the last one has
    // nothing to report.
    engine.frame();
    input.pointerMove(0, screenOf({-2, 3}));  // off both of them, still held
    engine.frame();
    input.pointerUp(0, screenOf({-2, 3}));
    engine.frame();
    engine.frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"Front.down", "Front.held", "Front.held", "Front.up"}));
    ASSERT_EQ(front->worldPositions.size(), 4u);
    const Vec2 expected[] = {{0.25f, 0}, {0.25f, 0}, {-2, 3}, {-2, 3}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(front->worldPositions[i].x, expected[i].x, 1e-3f) << calls[i];
        EXPECT_NEAR(front->worldPositions[i].y, expected[i].y, 1e-3f) << calls[i];
    }
    EXPECT_TRUE(back->worldPositions.empty());

    calls.clear();
    box("Panel", 0, 0, 1080, 1920);  // UI over the world takes the press first
    tap(screenOf({0.25f, 0}));
    EXPECT_TRUE(calls.empty());
}

TEST_F(UiFixture, PrimaryPointerAndKeysDescribeTheLastFrame) {
    // Went-down and went-up answers hold for one frame, while held lasts from the press to the
    // release. A press reported after one frame must be gone after the next.
    input.pointerDown(0, {10, 20});
    input.keyDown("Escape");
    engine.frame();
    EXPECT_TRUE(input.primaryWentDownThisFrame());
    EXPECT_TRUE(input.primaryHeld());
    EXPECT_TRUE(input.keyWentDown("Escape"));
    input.pointerDown(7, {300, 300});  // a second touch does not take over
    input.pointerMove(0, {30, 40});
    engine.frame();
    EXPECT_FALSE(input.primaryWentDownThisFrame());
    EXPECT_FALSE(input.keyWentDown("Escape"));
    EXPECT_EQ(input.pointerPosition(), (Vec2{30, 40}));
    input.pointerUp(0, {30, 40});
    engine.frame();
    EXPECT_TRUE(input.primaryWentUpThisFrame());
    EXPECT_FALSE(input.primaryHeld());
}

TEST_F(UiFixture, AnElementSwitchedOffUnderThePointerHearsItLeave) {
    struct Case {
        const char* name;
        int pointer;
        bool byItsOwnClick;  // otherwise switched off between frames, the mouse resting on it
    };
    const Case cases[] = {
        {"the mouse clicks it and the click hides it", Input::kMouse, true},
        {"a finger taps it and the tap hides it", 1, true},
        {"the mouse rests on it while it is hidden", Input::kMouse, false},
    };
    SceneObject* panel = box("Panel", 100, 100, 400, 400);
    record(panel);
    Button* a = button("A", 0, 0, 200, 200, nullptr, panel);
    record(a->object());
    // Read by reference in the listener, which stays on the button through all cases, so each case
    // can switch the hiding on or off.
    bool hideOnClick = false;
    a->onClick.addListener([&] {
        if (hideOnClick) panel->setActive(false);
    });
    auto hovering = [&](bool withPresses) {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (c.ends_with(".enter") || c.ends_with(".exit") || (withPresses && c.ends_with(".down")))
                out.push_back(c);
        return out;
    };
    const Vec2 onA = centre(a->object());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        hideOnClick = c.byItsOwnClick;
        if (c.byItsOwnClick) {
            input.pointerDown(c.pointer, onA);
            engine.frame();
            input.pointerUp(c.pointer, onA);
        } else {
            input.pointerMove(c.pointer, onA);
            engine.frame();
            panel->setActive(false);
        }
        // For the click cases this frame handles the release: the click hides the panel, and the
        // exits must come in this same frame. For the resting mouse it is the first frame after
        // the hiding.
        engine.frame();
        ASSERT_FALSE(panel->activeSelf());
        EXPECT_EQ(hovering(false),
                  (std::vector<std::string>{"A.enter", "Panel.enter", "A.exit", "Panel.exit"}));

        // Shown again where the pointer still is, a press there enters it before pressing it.
        calls.clear();
        hideOnClick = false;
        panel->setActive(true);
        input.pointerDown(c.pointer, onA);
        engine.frame();
        EXPECT_EQ(hovering(true), (std::vector<std::string>{"A.enter", "Panel.enter", "A.down"}));
        input.pointerUp(c.pointer, onA);
        engine.frame();
        input.pointerMove(Input::kMouse, {1000, 1000});  // the mouse leaves for the next case
        engine.frame();
    }
}

namespace uitest {
namespace {

// Selected, hovered, pressed and dragged at once; then the objects go. Only the drag hears of it at
// once (it ends as a release would end it); later moves and releases reach nobody but hidden elements
// under a pointer, which hear it leave. After an unload the objects' memory is freed, so a pointer
// kept anywhere would be a use after free.
TEST_F(UiFixture, ObjectsThatGoAreForgottenAndTheirDragEnds) {
    struct Case {
        const char* name;
        std::function<void(UiFixture&)> goAway;
        std::vector<std::string> later;  // heard from then on
    };
    const std::vector<Case> cases{
        {"the scene is switched",
         [](UiFixture& f) {
             f.engine.scenes().loadScene("next");
             f.engine.frame();
         },
         {}},
        {"the objects are destroyed", [](UiFixture& f) { f.scene->destroy(f.canvas); }, {}},
        {"the objects are hidden",
         [](UiFixture& f) { f.canvas->setActive(false); },
         {"Hovered.exit", "Pressed.exit"}},
    };
    engine.scenes().addToBuild("next", [](Scene&) {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before has unloaded, destroyed or hidden its objects, so each case starts from
        // a freshly loaded scene and a new canvas.
        scene = engine.scenes().loadNow(0);
        canvas = scene->create("Canvas");
        canvas->add<Canvas>()->setReferenceResolution({1080, 1920});
        canvas->add<RectTransform>();
        SceneObject* selected = button("Selected", 0, 0, 200, 200, nullptr)->object();
        record(selected);
        record(box("Hovered", 400, 0, 200, 200));
        record(box("Pressed", 0, 400, 200, 200));
        record(box("Dragged", 400, 400, 200, 200));
        engine.frame();
        // Pointer 1 holds Pressed, pointer 2 drags Dragged, and pointer 0 ends up resting on
        // Hovered after the tap on Selected; separate pointers let all four states exist together.
        input.pointerDown(1, centre(scene->find("Pressed")));
        const Vec2 from = centre(scene->find("Dragged"));
        input.pointerDown(2, from);
        engine.frame();
        // Dragged covers frame x 200 to 300 and its centre is 250, so the pointer ends at 310,
        // already outside. That is why Dragged hears no exit later when it is hidden.
        input.pointerMove(2, from + Vec2{60, 0});
        engine.frame();
        tap(centre(selected));  // after the other presses, which would take the selection away
        input.pointerMove(0, centre(scene->find("Hovered")));
        engine.frame();
        ASSERT_EQ(input.currentSelected(), selected);
        ASSERT_NE(std::find(calls.begin(), calls.end(), "Dragged.beginDrag"), calls.end());
        calls.clear();

        // endDrag has to be heard inside this step: destroying and hiding run no frame of their
        // own, so the drag is ended right in those calls. The scene switch needs its one frame to
        // take place.
        c.goAway(*this);
        EXPECT_EQ(calls, std::vector<std::string>{"Dragged.endDrag"});
        EXPECT_EQ(input.currentSelected(), nullptr);
        // Gives all three pointers something more to do, so one that still held on to an old
        // object would call it. A single endDrag in the final log also shows that releasing
        // pointer 2 does not end the drag again.
        input.pointerMove(0, {10, 10});
        input.pointerUp(1, {10, 10});
        input.pointerMove(2, from + Vec2{120, 0});
        input.pointerUp(2, from + Vec2{120, 0});
        engine.frame();
        std::vector<std::string> expected{"Dragged.endDrag"};
        expected.insert(expected.end(), c.later.begin(), c.later.end());
        EXPECT_EQ(calls, expected);
        calls.clear();
    }
}

// A scene built but never made live holds objects too: when it is freed, the selection set on one
// of them goes without a call, and a later press elsewhere has no old selection to tell.
TEST_F(UiFixture, ObjectsOfAColdSceneAreForgottenWhenItIsFreed) {
    struct Case {
        const char* name;
        // Builds a cold scene holding `made` and returns the step that frees it.
        std::function<std::function<void()>(UiFixture&, SceneObject*&)> build;
    };
    const std::vector<Case> cases{
        {"a load waiting to be let in is dropped",
         [](UiFixture& f, SceneObject*& made) -> std::function<void()> {
             // The builder runs while the scene is being loaded and writes through the reference,
             // so `made` is set once the frame below has run, though the scene is not live.
             f.engine.scenes().addToBuild("waiting", [&made](Scene& s) { made = s.create("Waiting"); });
             f.engine.scenes().loadSceneAsync("waiting")->allowSceneActivation = false;
             f.engine.frame();
             return [&f] { f.engine.scenes().unloadAll(); };
         }},
        {"a scene made alone for the engine is freed",
         [](UiFixture& f, SceneObject*& made) -> std::function<void()> {
             // Held by a shared_ptr because std::function needs a callable it can copy, which a
             // captured unique_ptr would rule out.
             auto alone = std::make_shared<Scene>("alone", &f.engine);
             made = alone->create("Alone");
             // The local pointer goes when the outer lambda returns, so this lambda's copy is the
             // last owner and reset() frees the scene. It is mutable because reset() changes the
             // captured pointer.
             return [alone]() mutable { alone.reset(); };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = engine.scenes().loadNow(0);
        SceneObject* made = nullptr;
        std::function<void()> free = c.build(*this, made);
        ASSERT_NE(made, nullptr);
        ASSERT_FALSE(made->scene()->live());
        record(made);
        input.setSelected(made);
        ASSERT_EQ(input.currentSelected(), made);
        calls.clear();

        free();
        EXPECT_EQ(input.currentSelected(), nullptr);
        input.pointerDown(0, {10, 10});
        engine.frame();
        input.pointerUp(0, {10, 10});
        engine.frame();
        EXPECT_EQ(calls, std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace uitest
