#include "app/Monkey.hpp"

#include <algorithm>
#include <fstream>
#include <ostream>
#include <sstream>

#include "app/GameHost.hpp"
#include "app/HistoryKeys.hpp"
#include "app/StageChecks.hpp"
#include "app/StateDump.hpp"
#include "app/Targets.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"
#include "saving/HistoryStates.hpp"
#include "saving/Player.hpp"
#include "saving/SaveLoadFlow.hpp"
#include "settings/QuiScript.hpp"
#include "stage/ActiveItems.hpp"

namespace app {

using platform::SceneObject;
using platform::Vec2;

// Keeps the log lines that name a file moved aside, which the data-folder check asks for.
class MonkeyLog : public platform::LogSink {
   public:
    void write(platform::LogLevel, std::string_view line) override {
        if (line.find(".unreadable") != std::string_view::npos) lines.emplace_back(line);
    }
    std::vector<std::string> lines;
};

namespace {

constexpr int kPointer = 0;

// Buttons whose tap ends the game (Leave, and yes to the question Escape asks): the monkey plays on.
bool endsTheGame(const SceneObject* o) { return o->get<game::QuiScript>() != nullptr; }

bool shown(const SceneObject* o) { return o && o->activeInHierarchy(); }

// How a script names the object: its path, or its name where the path leads to another object
// (an item's template and its copy share a path once the copy is renamed).
std::string targetOf(GameHost& host, SceneObject* o) {
    try {
        if (resolveTarget(host, o->path()) == o) return o->path();
    } catch (const std::exception&) {
    }
    return o->name();
}

std::string point(Vec2 p) { return std::to_string(int(p.x)) + " " + std::to_string(int(p.y)); }

}  // namespace

Monkey::Monkey(GameHost& host, std::uint64_t seed, std::ostream& out, std::ostream& err)
    : host_(host), rng_(seed), seed_(seed), out_(out), err_(err), log_(std::make_shared<MonkeyLog>()) {
    platform::Log::addSink(log_);
}

Monkey::~Monkey() { platform::Log::removeSink(log_); }

// What a player does, and how often the monkey does it. An action is one entry here.
std::span<const Monkey::Action> Monkey::actionTable() {
    static const Action kActions[] = {
        {"tap a button", 30, &Monkey::tapButton},
        {"tap a tab", 8, &Monkey::tapTab},
        {"tap anywhere", 6, &Monkey::tapAnywhere},
        {"drag a worn item", 10, &Monkey::dragItem},
        {"drag a worn item onto the delete bar", 5, &Monkey::dragToDeleteBar},
        {"swipe", 5, &Monkey::swipe},
        {"undo or redo by key", 8, &Monkey::undoOrRedo},
        {"record the look, undo then redo", 3, &Monkey::undoThenRedo},
        {"save a slot then load it", 3, &Monkey::saveThenLoad},
        {"load a slot", 2, &Monkey::loadSlot},
        {"move a slider", 3, &Monkey::moveSlider},
        {"press a key", 3, &Monkey::pressKey},
        {"type a name", 1, &Monkey::typeText},
        {"reset", 1, &Monkey::reset},
        {"wait", 6, &Monkey::wait},
    };
    return kActions;
}

game::ActiveItems* Monkey::registry() {
    platform::Scene* scene = host_.engine().activeScene();
    SceneObject* holder = scene ? scene->findIncludingInactive("ScriptHolder") : nullptr;
    return holder ? holder->get<game::ActiveItems>() : nullptr;
}

int Monkey::run(int actions, const std::filesystem::path& tracePath) {
    int total = 0;
    const auto table = actionTable();
    for (const Action& a : table) total += a.weight;
    // In the trace too, so it replays from the same first frames.
    note("frames 2");
    frames(2);
    auto writeTrace = [&] {
        if (tracePath.empty()) return;
        std::ofstream file(tracePath);
        for (const std::string& line : trace_) file << line << "\n";
    };
    for (int n = 1; n <= actions; ++n) {
        int roll = pick(total);
        const Action* chosen = &table[0];
        for (const Action& a : table)
            if ((roll -= a.weight) < 0) {
                chosen = &a;
                break;
            }
        note("# " + std::to_string(n) + ": " + chosen->name);
        (this->*chosen->act)();
        std::string wrong = roundTripProblem_.empty() ? checkAll() : roundTripProblem_;
        if (host_.engine().quitRequested()) wrong = "the game quit";
        if (!wrong.empty()) {
            writeTrace();
            if (!tracePath.empty())
                std::ofstream(tracePath.string() + ".state.json") << gameState(host_).dump(2);
            err_ << "monkey: seed " << seed_ << ", action " << n << " (" << chosen->name << "): " << wrong
                 << "\n";
            if (!tracePath.empty())
                err_ << "monkey: the actions so far are in " << tracePath.string() << "\n";
            return 1;
        }
    }
    writeTrace();
    out_ << "monkey: seed " << seed_ << ", " << actions << " actions, every check held\n";
    return 0;
}

std::string Monkey::checkAll() {
    game::ActiveItems* r = registry();
    if (!r) return "";
    const std::filesystem::path data = host_.storage().dataDir();
    const std::pair<const char*, std::string> checks[] = {
        {"arms", checkArms(*r)},
        {"stage list", checkStageList(*r)},
        {"undo and redo buttons", checkHistoryButtons(*r, host_.storage().saveFolder())},
        {"undo state", checkShownState(*r, host_.storage().saveFolder())},
        {"data files", checkDataFiles(data, log_->lines)},
    };
    for (const auto& [rule, wrong] : checks)
        if (!wrong.empty()) return std::string(rule) + ":" + (wrong.front() == ' ' ? "" : " ") + wrong;
    return "";
}

int Monkey::pick(int n) { return n <= 1 ? 0 : int(std::uniform_int_distribution<int>(0, n - 1)(rng_)); }

float Monkey::between(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }

Vec2 Monkey::randomPoint() {
    const auto& c = host_.config();
    return {between(0, float(c.width - 1)), between(0, float(c.height - 1))};
}

// Every button that shows and takes taps now, found by walking the scene as a player's eye would.
std::vector<SceneObject*> Monkey::shownButtons() {
    std::vector<SceneObject*> out;
    platform::Scene* scene = host_.engine().activeScene();
    if (!scene) return out;
    for (SceneObject* o : scene->listDepthFirst()) {
        const auto* b = o->get<platform::Button>();
        const auto* rect = o->get<platform::RectTransform>();
        if (!b || !rect || !shown(o) || !b->isInteractable() || endsTheGame(o)) continue;
        const platform::Rect r = rect->screenRect();
        if (r.w > 0 && r.h > 0) out.push_back(o);
    }
    return out;
}

std::vector<SceneObject*> Monkey::wornItems() {
    std::vector<SceneObject*> out;
    if (game::ActiveItems* r = registry())
        for (SceneObject* e : r->PlayerSelectedActiveItem)
            if (shown(e)) out.push_back(e);
    return out;
}

void Monkey::frames(int n) {
    for (int i = 0; i < n && !host_.engine().quitRequested(); ++i) host_.frame();
}

// A slot's save or load from the card runs a moment after its tap; the round trips wait for it,
// as they check what they themselves recorded.
void Monkey::letTimedSlotsFinish() {
    game::ActiveItems* r = registry();
    auto* flow = r ? r->object()->get<game::SaveLoadFlow>() : nullptr;
    for (int i = 0; flow && flow->busy && i < 300; ++i) frames(1);
}

void Monkey::tapAt(Vec2 p) {
    host_.input().pointerDown(kPointer, p);
    frames(1);
    host_.input().pointerUp(kPointer, p);
    frames(1);
}

// Presses at `from`, moves to `to` over a few frames and lets go; with a delete bar, the way
// bends to wherever the bar shows once the drag has begun.
void Monkey::dragPath(Vec2 from, Vec2 to, SceneObject* deleteBar) {
    constexpr int kSteps = 12;
    host_.input().pointerDown(kPointer, from);
    frames(1);
    Vec2 at = from;
    for (int i = 1; i <= kSteps; ++i) {
        if (deleteBar && i == 3 && shown(deleteBar)) to = screenPointOf(host_, deleteBar);
        const float t = float(i) / kSteps;
        at = {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
        host_.input().pointerMove(kPointer, at);
        frames(1);
    }
    host_.input().pointerUp(kPointer, at);
    frames(1);
}

void Monkey::tapButton() {
    const auto buttons = shownButtons();
    if (buttons.empty()) return wait();
    tapOn(buttons[std::size_t(pick(int(buttons.size())))]);
}

void Monkey::tapOn(SceneObject* b) {
    const Vec2 p = screenPointOf(host_, b);
    if (tapRefusal(host_, b, p).empty()) {
        note("tap " + targetOf(host_, b));
        return tapAt(p);
    }
    // A button under another one (a closed panel, a page out of view) gets no tap: what is over it
    // does, so the trace says where the tap went (the whole pixel it names), as a script refuses a
    // tap its button cannot take.
    const Vec2 at{float(int(p.x)), float(int(p.y))};
    for (const SceneObject* o = host_.input().uiElementAt(at); o; o = o->parent())
        if (endsTheGame(o)) return wait();
    note("tapat " + point(at));
    tapAt(at);
}

void Monkey::tapTab() {
    auto buttons = shownButtons();
    std::erase_if(buttons, [](SceneObject* o) {
        const std::string& n = o->name();
        return n.size() < 3 || n.compare(n.size() - 3, 3, "Tab") != 0;
    });
    if (buttons.empty()) return tapButton();
    tapOn(buttons[std::size_t(pick(int(buttons.size())))]);
}

void Monkey::tapAnywhere() {
    const Vec2 p = randomPoint();
    for (const SceneObject* o = host_.input().uiElementAt(p); o; o = o->parent())
        if (endsTheGame(o)) return wait();
    note("tapat " + point(p));
    tapAt(p);
}

void Monkey::dragItem() {
    const auto items = wornItems();
    if (items.empty()) return tapButton();
    SceneObject* item = items[std::size_t(pick(int(items.size())))];
    const Vec2 from = screenPointOf(host_, item), to = randomPoint();
    note("drag " + targetOf(host_, item) + " " + point(to));
    dragPath(from, to, nullptr);
}

void Monkey::dragToDeleteBar() {
    const auto items = wornItems();
    game::ActiveItems* r = registry();
    if (items.empty() || !r) return tapButton();
    SceneObject* item = items[std::size_t(pick(int(items.size())))];
    const Vec2 from = screenPointOf(host_, item);
    note("# onto the delete bar");
    note("drag " + targetOf(host_, item) + " " + point({from.x, from.y + 200}));
    dragPath(from, {from.x, from.y + 200}, r->DeleteBtnDrag);
}

void Monkey::swipe() {
    const auto& c = host_.config();
    Vec2 from{between(40, float(c.width - 40)), between(float(c.height) * 0.55f, float(c.height - 40))};
    Vec2 to{std::clamp(from.x + (pick(2) ? 1 : -1) * between(80, 300), 0.0f, float(c.width - 1)), from.y};
    // Whole pixels, as the trace names them, so its replay moves the same way.
    from = {float(int(from.x)), float(int(from.y))};
    to = {float(int(to.x)), float(int(to.y))};
    note("swipe " + point(from) + " " + point(to));
    dragPath(from, to, nullptr);
}

void Monkey::undoOrRedo() {
    const bool undo = pick(2) == 0;
    note(std::string("# ") + (undo ? "Ctrl+Z" : "Ctrl+Y"));
    // Only a key that acted is a step to replay: off the stage, or with its button dark, it did nothing.
    if (pressHistoryKey(host_, undo ? HistoryKey::Undo : HistoryKey::Redo))
        note(std::string("call ScriptHolder HistoryStates.") + (undo ? "Undo" : "Redo"));
    frames(2);
}

namespace {

bool lit(SceneObject* button) {
    const auto* b = button ? button->get<platform::Button>() : nullptr;
    return b && b->isInteractable() && shown(button);
}

}  // namespace

// The look recorded now as an undo state comes back whole from it: a step back and forth again
// rebuilds it from the states' files.
void Monkey::undoThenRedo() {
    letTimedSlotsFinish();
    game::ActiveItems* r = registry();
    if (!r) return wait();
    note("call ScriptHolder ActiveItems.ThingsThatUpdateEveryClick");
    r->ThingsThatUpdateEveryClick();
    if (!lit(r->ButtonUndo)) return;
    const Look before = lookOnStage(*r);
    // While she types a slot's name the keys are the field's, and undo and redo stay as they are.
    if (!pressHistoryKey(host_, HistoryKey::Undo)) {
        note("# Ctrl+Z went to the name field being typed into");
        return;
    }
    note("# Ctrl+Z, then Ctrl+Y");
    note("call ScriptHolder HistoryStates.Undo");
    note("call ScriptHolder HistoryStates.Redo");
    frames(2);
    // The look just recorded lies ahead of the undo: redo must reach it.
    if (!lit(r->ButtonRedo)) {
        roundTripProblem_ = "redo stayed dark after an undo from the look just recorded";
        return;
    }
    pressHistoryKey(host_, HistoryKey::Redo);
    frames(2);
    if (std::string wrong = compareLooks(before, lookOnStage(*r)); !wrong.empty())
        roundTripProblem_ =
            "the look recorded as an undo state did not come back from undo then redo:" + wrong;
}

// A look saved into a slot and loaded at once is the look that was saved.
void Monkey::saveThenLoad() {
    letTimedSlotsFinish();
    game::ActiveItems* r = registry();
    auto* player = r && r->PlayerwithScript ? r->PlayerwithScript->get<game::Player>() : nullptr;
    if (!player) return wait();
    const int slot = pick(3);
    (slot == 0 ? player->Selectedslot1() : slot == 1 ? player->Selectedslot2() : player->Selectedslot3());
    const Look before = lookOnStage(*r);
    note("call Player Player.Selectedslot" + std::to_string(slot + 1));
    note("call Player Player.SavePlayer");
    note("call Player Player.LoadPlayer");
    if (!player->SavePlayer()) {
        roundTripProblem_ = "the slot could not be saved";
        return;
    }
    frames(1);
    if (!player->LoadPlayer()) {
        roundTripProblem_ = "the slot just saved could not be loaded";
        return;
    }
    frames(2);
    if (std::string wrong = compareLooks(before, lookOnStage(*r)); !wrong.empty())
        roundTripProblem_ = "slot " + std::to_string(game::Player::SelectedSection) +
                            " saved then loaded did not bring the look back:" + wrong;
}

void Monkey::loadSlot() {
    game::ActiveItems* r = registry();
    auto* player = r && r->PlayerwithScript ? r->PlayerwithScript->get<game::Player>() : nullptr;
    if (!player) return wait();
    const int slot = pick(3);
    (slot == 0 ? player->Selectedslot1() : slot == 1 ? player->Selectedslot2() : player->Selectedslot3());
    note("call Player Player.Selectedslot" + std::to_string(slot + 1));
    note("call Player Player.LoadPlayer");
    player->LoadPlayer();
    frames(2);
}

void Monkey::moveSlider() {
    std::vector<SceneObject*> sliders;
    if (platform::Scene* scene = host_.engine().activeScene())
        for (SceneObject* o : scene->listDepthFirst())
            if (o->get<platform::Slider>() && o->get<platform::RectTransform>() && shown(o))
                sliders.push_back(o);
    if (sliders.empty()) return tapButton();
    SceneObject* s = sliders[std::size_t(pick(int(sliders.size())))];
    const platform::Rect rect = s->get<platform::RectTransform>()->screenRect();
    const Vec2 from = screenPointOf(host_, s);
    const Vec2 to{between(rect.x, rect.x + rect.w), from.y};
    note("drag " + targetOf(host_, s) + " " + point(to));
    dragPath(from, to, nullptr);
}

void Monkey::pressKey() {
    static const char* const keys[] = {"Escape", "Return", "Backspace", "Delete", "Left", "Right", "Tab"};
    const char* key = keys[pick(int(std::size(keys)))];
    note(std::string("press ") + key);
    host_.input().keyDown(key);
    frames(1);
}

void Monkey::typeText() {
    static const char* const names[] = {"My look", "Ümlaut ✓", "見た目", "", "a very long name for a look"};
    const char* text = names[pick(int(std::size(names)))];
    note(*text ? std::string("type ") + text : std::string("# type nothing"));
    host_.input().textInput(text);
    frames(1);
}

void Monkey::reset() {
    platform::Scene* scene = host_.engine().activeScene();
    SceneObject* clear = scene ? scene->find("ClearBTN") : nullptr;
    if (!lit(clear)) return tapButton();
    note("tap ClearBTN");
    tapAt(screenPointOf(host_, clear));
}

void Monkey::wait() {
    const int n = 1 + pick(90);
    note("frames " + std::to_string(n));
    frames(n);
}

}  // namespace app
