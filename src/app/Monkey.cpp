#include "app/Monkey.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "app/GameHost.hpp"
#include "app/ScriptTargets.hpp"
#include "app/StageChecks.hpp"
#include "app/StateDump.hpp"
#include "app/UndoShortcuts.hpp"
#include "menus/UnderBubbles.hpp"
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
#include "stage/BTN_Instantiate.hpp"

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

// Buttons whose tap ends the game (Leave, and yes to the question Escape asks): the monkey plays on.
bool endsTheGame(const SceneObject* o) { return o->get<game::QuiScript>() != nullptr; }

bool shown(const SceneObject* o) { return o && o->activeInHierarchy(); }

std::string point(Vec2 p) { return std::to_string(int(p.x)) + " " + std::to_string(int(p.y)); }

// A point on whole pixels, as a script line names it, so the line does exactly what the monkey did.
Vec2 whole(Vec2 p) { return {float(int(p.x)), float(int(p.y))}; }

std::string quoted(const std::string& word) {
    return word.find_first_of(" \t\"") == std::string::npos ? word : "\"" + word + "\"";
}

}  // namespace

Monkey::Monkey(GameHost& host, std::uint64_t seed, std::ostream& out, std::ostream& err)
    : host_(host),
      runner_(host, out, err),
      rng_(seed),
      seed_(seed),
      out_(out),
      err_(err),
      log_(std::make_shared<MonkeyLog>()) {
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
        {"take a worn item off from the bubble", 4, &Monkey::takeOffFromBubble},
        {"swipe", 5, &Monkey::swipe},
        {"undo or redo by key", 8, &Monkey::undoOrRedo},
        {"record the look, undo then redo", 3, &Monkey::undoThenRedo},
        {"save a slot then load it", 3, &Monkey::saveThenLoad},
        {"load a slot", 2, &Monkey::loadSlot},
        {"load a slot over the look, then undo it", 1, &Monkey::loadThenUndo},
        {"move a slider", 3, &Monkey::moveSlider},
        {"press a key", 3, &Monkey::pressKey},
        {"type a name", 1, &Monkey::typeText},
        {"reset", 1, &Monkey::reset},
        {"reset, then undo it", 1, &Monkey::resetThenUndo},
        {"ask to reset, then keep the look", 1, &Monkey::keepLookAtReset},
        {"wait", 6, &Monkey::wait},
    };
    return kActions;
}

game::ActiveItems* Monkey::registry() { return stageRegistry(host_); }

int Monkey::run(int actions, const std::filesystem::path& tracePath) {
    int total = 0;
    const auto table = actionTable();
    for (const Action& a : table) total += a.weight;
    // True when the trace is written (or none was asked for); otherwise the run says so and fails.
    auto writeTrace = [&] {
        if (tracePath.empty()) return true;
        std::ofstream file(tracePath);
        for (const std::string& line : trace_) file << line << "\n";
        file.close();
        if (file) return true;
        const int err = errno;
        err_ << "monkey: cannot write the trace to '" << tracePath.string() << "': " << std::strerror(err)
             << "\n";
        return false;
    };
    // Tried first, so a long run into a missing folder stops before it starts, not after.
    if (!writeTrace()) return 1;
    play("frames 2");
    for (int n = 1; n <= actions; ++n) {
        int roll = pick(total);
        const Action* chosen = &table[0];
        for (const Action& a : table)
            if ((roll -= a.weight) < 0) {
                chosen = &a;
                break;
            }
        note("# " + std::to_string(n) + ": " + chosen->name);
        const std::string wrong = perform(*chosen);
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
    if (!writeTrace()) return 1;
    out_ << "monkey: seed " << seed_ << ", " << actions << " actions, every check held\n";
    return 0;
}

std::string Monkey::perform(const Action& action) {
    lastTap_.button = nullptr;
    (this->*action.act)();
    std::string wrong = problem_.empty() ? checkAll() : problem_;
    if (host_.engine().quitRequested()) wrong = "the game quit";
    return wrong;
}

std::string Monkey::act(std::string_view name) {
    for (const Action& a : actionTable())
        if (name == a.name) {
            note(std::string("# ") + a.name);
            return perform(a);
        }
    throw std::invalid_argument("the monkey has no action '" + std::string(name) + "'");
}

std::string Monkey::checkAll() {
    game::ActiveItems* r = registry();
    return r ? checkEveryRule(*r, host_.storage().saveFolder(), host_.storage().dataDir(), log_->lines,
                              &filesRead_, lastTap_.button ? &lastTap_ : nullptr)
             : "";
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

// Every step is played as the script line the trace keeps, through the script runner: the trace
// replays what the monkey did frame for frame.
void Monkey::play(const std::string& line) {
    note(line);
    try {
        runner_.step(line);
    } catch (const std::exception& e) {
        if (problem_.empty()) problem_ = "the step \"" + line + "\" could not be played: " + e.what();
    }
}

// A call whose answer the monkey needs, made as the script's call makes it (one frame after it).
bool Monkey::callFor(const std::string& line, const std::function<bool()>& call) {
    note(line);
    const bool answer = call();
    if (!host_.engine().quitRequested()) host_.frame();
    return answer;
}

// A slot's save or load from the card runs a moment after its tap; the round trips wait for it,
// as they check what they themselves recorded.
void Monkey::letTimedSlotsFinish() {
    game::ActiveItems* r = registry();
    auto* flow = r ? r->object()->get<game::SaveLoadFlow>() : nullptr;
    int n = 0;
    for (; flow && flow->busy && n < 300 && !host_.engine().quitRequested(); ++n) host_.frame();
    if (n > 0) note("frames " + std::to_string(n));
}

// How a script names the object: its path, or its name where the path leads to another object
// (an item's template and its copy share a path once the copy is renamed); empty when neither does.
std::string Monkey::targetOf(SceneObject* o, bool hiddenToo) {
    for (const std::string& name : {o->path(), o->name()}) try {
            if (resolveTarget(host_, name, hiddenToo) == o) return quoted(name);
        } catch (const std::exception&) {
        }
    return {};
}

void Monkey::drag(SceneObject* item, Vec2 to) {
    to = whole(to);
    if (const std::string target = targetOf(item); !target.empty())
        return play("drag " + target + " " + point(to));
    play("swipe " + point(screenPointOf(host_, item)) + " " + point(to));
}

void Monkey::tapButton() {
    const auto buttons = shownButtons();
    if (buttons.empty()) return wait();
    tapOn(buttons[std::size_t(pick(int(buttons.size())))]);
}

void Monkey::tapOn(SceneObject* b) {
    const Vec2 p = screenPointOf(host_, b);
    if (const std::string target = targetOf(b); !target.empty() && tapRefusal(host_, b, p).empty()) {
        noteTap(b);
        return play("tap " + target);
    }
    // A button under another one (a closed panel, a page out of view) gets no tap: what is over it
    // does, so the trace says where the tap went, as a script refuses a tap its button cannot take.
    tapAtPoint(p);
}

void Monkey::noteTap(SceneObject* button) {
    lastTap_.button = nullptr;
    if (game::ActiveItems* r = registry()) lastTap_ = {button, wornNow(*r)};
}

void Monkey::tapAtPoint(Vec2 p) {
    p = whole(p);
    SceneObject* button = nullptr;
    for (SceneObject* o = host_.input().uiElementAt(p); o; o = o->parent()) {
        if (endsTheGame(o)) return wait();
        if (!button && o->get<platform::Button>()) button = o;
    }
    if (button) noteTap(button);
    play("tapat " + point(p));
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

void Monkey::tapAnywhere() { tapAtPoint(randomPoint()); }

void Monkey::dragItem() {
    const auto items = wornItems();
    if (items.empty()) return tapButton();
    drag(items[std::size_t(pick(int(items.size())))], randomPoint());
}

void Monkey::dragToDeleteBar() {
    const auto items = wornItems();
    game::ActiveItems* r = registry();
    const std::string bar = r && r->DeleteBtnDrag ? targetOf(r->DeleteBtnDrag, true) : std::string();
    if (items.empty() || bar.empty()) return tapButton();
    SceneObject* item = items[std::size_t(pick(int(items.size())))];
    const std::string target = targetOf(item);
    if (target.empty()) return drag(item, screenPointOf(host_, r->DeleteBtnDrag));
    play("drag " + target + " onto " + bar);
}

bool Monkey::tapReaches(SceneObject* b) {
    return !targetOf(b).empty() && tapRefusal(host_, b, screenPointOf(host_, b)).empty();
}

namespace {

// The take-off button of the bubble's card on show, if it takes taps.
SceneObject* shownTakeOff(const game::UnderBubbles& bubble) {
    for (SceneObject* b : bubble.TakeOffChoices)
        if (const auto* button = b ? b->get<platform::Button>() : nullptr;
            button && shown(b) && button->isInteractable())
            return b;
    return nullptr;
}

bool wears(game::ActiveItems& r, SceneObject* item) {
    return shown(item) && std::find(r.PlayerSelectedActiveItem.begin(), r.PlayerSelectedActiveItem.end(),
                                    item) != r.PlayerSelectedActiveItem.end();
}

}  // namespace

// What a second tap keeps on (a garment with colours, a pose item) is tapped again, and the
// bubble's take-off takes it off: the bubble must offer it, and the item must be off afterwards.
// A button out of view is pressed by a call, as a script presses one; with nothing such worn, one
// is put on first.
void Monkey::takeOffFromBubble() {
    // A slot load still running from an earlier tap would dress her again mid-check.
    letTimedSlotsFinish();
    game::ActiveItems* r = registry();
    platform::Scene* scene = host_.engine().activeScene();
    auto* bubble =
        r && r->ClothingColourBubble ? r->ClothingColourBubble->get<game::UnderBubbles>() : nullptr;
    if (!bubble || !scene) return tapButton();
    if (!shownTakeOff(*bubble)) {
        std::vector<game::BTN_Instantiate*> keptOn, wornKeptOn;
        for (auto* w : scene->findAll<game::BTN_Instantiate>(true))
            if (!w->ThisisAnAccessory && (w->ThishasExtraColours || game::isPoseItem(*w)) &&
                !targetOf(w->object(), true).empty()) {
                keptOn.push_back(w);
                if (wears(*r, w->attachedClothingItemClone)) wornKeptOn.push_back(w);
            }
        if (keptOn.empty()) return tapButton();
        const bool worn = !wornKeptOn.empty();
        const auto& from = worn ? wornKeptOn : keptOn;
        game::BTN_Instantiate* again = from[std::size_t(pick(int(from.size())))];
        const bool tapped = tapReaches(again->object());
        if (tapped)
            tapOn(again->object());
        else
            play("call " + targetOf(again->object(), true) + " BTN_Instantiate.TurnItemOn");
        play("wait 0.5");
        if (!shownTakeOff(*bubble)) {
            // A pose item's first tap offers nothing; its second tap must. A call may press a
            // button that a card or the tutorial covers, which then closes the bubble at once.
            if (worn && tapped && problem_.empty())
                problem_ =
                    "a second tap on " + again->object()->name() + " kept its item on and offered no way off";
            return;
        }
    }
    SceneObject* takeOff = shownTakeOff(*bubble);
    auto* offered = bubble->OfferedFor ? bubble->OfferedFor->get<game::BTN_Instantiate>() : nullptr;
    SceneObject* item = offered ? offered->attachedClothingItemClone : nullptr;
    const bool worn = item && wears(*r, item);
    const bool reaches = tapReaches(takeOff);
    tapOn(takeOff);
    if (reaches && worn && wears(*r, item) && problem_.empty())
        problem_ = "the bubble's take-off left " + item->name() + " on";
}

void Monkey::swipe() {
    const auto& c = host_.config();
    const Vec2 from{between(40, float(c.width - 40)), between(float(c.height) * 0.55f, float(c.height - 40))};
    const Vec2 to{std::clamp(from.x + (pick(2) ? 1 : -1) * between(80, 300), 0.0f, float(c.width - 1)),
                  from.y};
    // A swipe pressed on Leave and let go on it is a tap there: the monkey plays on, as its taps do.
    for (const SceneObject* o = host_.input().uiElementAt(whole(from)); o; o = o->parent())
        if (endsTheGame(o)) return wait();
    play("swipe " + point(from) + " " + point(to));
}

void Monkey::undoOrRedo() {
    play(pick(2) == 0 ? "press Ctrl+Z" : "press Ctrl+Y");
    play("frames 1");
}

namespace {

bool lit(SceneObject* button) {
    const auto* b = button ? button->get<platform::Button>() : nullptr;
    return b && b->isInteractable() && shown(button);
}

// Her colour numbers: hair, second hair colour, eyes, skin and the four kinds of clothes.
std::vector<int> coloursOf(const game::ActiveItems& r) {
    return {r.SelectedColour,      r.SecondSelectedColour, r.SelectedEyeColour,   r.SelectedSkinColour,
            r.SelectedShirtColour, r.SelectedJacketColour, r.SelectedDressColour, r.SelectedBottomColour};
}

}  // namespace

// The look recorded now as an undo state comes back whole from it: a step back and forth again
// rebuilds it from the states' files.
void Monkey::undoThenRedo() {
    letTimedSlotsFinish();
    game::ActiveItems* r = registry();
    if (!r) return wait();
    play("call ScriptHolder ActiveItems.ThingsThatUpdateEveryClick");
    if (!lit(r->ButtonUndo)) return;
    // While she types a slot's name the keys are the field's, and undo and redo stay as they are.
    if (typingIntoField(host_)) {
        note("# Ctrl+Z would go to the name field being typed into");
        return;
    }
    const Look before = lookOnStage(*r);
    const std::vector<int> colours = coloursOf(*r);
    const platform::Image picture = stagePicture(*r);
    play("press Ctrl+Z");
    play("frames 1");
    // The look just recorded lies ahead of the undo: redo must reach it.
    if (!lit(r->ButtonRedo)) {
        problem_ = "redo stayed dark after an undo from the look just recorded";
        return;
    }
    play("press Ctrl+Y");
    play("frames 1");
    if (std::string wrong = compareLooks(before, lookOnStage(*r)); !wrong.empty())
        problem_ = "the look recorded as an undo state did not come back from undo then redo:" + wrong;
    else if (coloursOf(*r) != colours)
        problem_ = "her colours did not come back with the look from undo then redo";
    else if (std::string differ = comparePictures(picture, stagePicture(*r)); !differ.empty())
        problem_ = "undo then redo did not draw the look as it was:" + differ;
}

// The slot controller with one of the page's first three slots selected; null when there is none.
game::Player* Monkey::selectSlot() {
    game::ActiveItems* r = registry();
    auto* player = r && r->PlayerwithScript ? r->PlayerwithScript->get<game::Player>() : nullptr;
    if (player) play("call Player Player.Selectedslot" + std::to_string(pick(3) + 1));
    return player;
}

// A look saved into a slot and loaded at once is the look that was saved.
void Monkey::saveThenLoad() {
    letTimedSlotsFinish();
    game::Player* player = selectSlot();
    if (!player) return wait();
    game::ActiveItems* r = registry();
    const Look before = lookOnStage(*r);
    const platform::Image picture = stagePicture(*r);
    if (!callFor("call Player Player.SavePlayer", [&] { return player->SavePlayer(); })) {
        problem_ = "the slot could not be saved";
        return;
    }
    if (!callFor("call Player Player.LoadPlayer", [&] { return player->LoadPlayer(); })) {
        problem_ = "the slot just saved could not be loaded";
        return;
    }
    play("frames 1");
    if (std::string wrong = compareLooks(before, lookOnStage(*r)); !wrong.empty())
        problem_ = "slot " + std::to_string(game::Player::SelectedSection) +
                   " saved then loaded did not bring the look back:" + wrong;
    else if (std::string differ = comparePictures(picture, stagePicture(*r)); !differ.empty())
        problem_ = "slot " + std::to_string(game::Player::SelectedSection) +
                   " saved then loaded did not draw the look as it was:" + differ;
}

void Monkey::loadSlot() {
    if (!selectSlot()) return wait();
    play("call Player Player.LoadPlayer");
    play("frames 1");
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
    drag(s, {between(rect.x, rect.x + rect.w), screenPointOf(host_, s).y});
}

void Monkey::pressKey() {
    static const char* const keys[] = {"Escape", "Return", "Backspace", "Delete", "Left", "Right", "Tab"};
    play(std::string("press ") + keys[pick(int(std::size(keys)))]);
}

void Monkey::typeText() {
    static const char* const names[] = {"My look", "Ümlaut ✓", "見た目", "x", "a very long name for a look"};
    play(std::string("type ") + names[pick(int(std::size(names)))]);
}

// Undo brings back `before` and her colours `coloursBefore`, as they were before a step that
// changed the look and was recorded.
void Monkey::undoBringsBack(const Look& before, const std::vector<int>& coloursBefore,
                            const std::string& step) {
    game::ActiveItems* r = registry();
    if (!r || !problem_.empty() || compareLooks(before, lookOnStage(*r)).empty()) return;
    if (!lit(r->ButtonUndo)) {
        problem_ = "undo stayed dark after " + step;
        return;
    }
    if (typingIntoField(host_)) {
        note("# Ctrl+Z would go to the name field being typed into");
        return;
    }
    play("press Ctrl+Z");
    play("frames 1");
    if (std::string wrong = compareLooks(before, lookOnStage(*r)); !wrong.empty())
        problem_ = "one undo did not bring back the look before " + step + ":" + wrong;
    else if (const std::vector<int> now = coloursOf(*r); now != coloursBefore) {
        auto numbers = [](const std::vector<int>& v) {
            std::string out;
            for (int n : v) out += (out.empty() ? "" : " ") + std::to_string(n);
            return out;
        };
        problem_ = "one undo did not bring back her colours before " + step + ": " + numbers(now) + " for " +
                   numbers(coloursBefore);
    }
}

void Monkey::loadThenUndo() {
    letTimedSlotsFinish();
    game::Player* player = selectSlot();
    if (!player) return wait();
    game::ActiveItems* r = registry();
    const Look before = lookOnStage(*r);
    const std::vector<int> colours = coloursOf(*r);
    callFor("call Player Player.LoadPlayer", [&] { return player->LoadPlayer(); });
    undoBringsBack(before, colours, "slot " + std::to_string(game::Player::SelectedSection) + " was loaded");
}

// Taps the reset button; true when the tap reached it and its card asks.
bool Monkey::askToReset() {
    platform::Scene* scene = host_.engine().activeScene();
    SceneObject* clear = scene ? scene->find("ClearBTN") : nullptr;
    if (!lit(clear)) {
        tapButton();
        return false;
    }
    // Only a tap that reaches the button asks; one that lands on what covers it proves nothing.
    const bool reaches = tapReaches(clear);
    tapOn(clear);
    if (!reaches) return false;
    SceneObject* ask = scene->find("ResetAskCanvas");
    if (!shown(ask) && problem_.empty()) problem_ = "the reset button did not ask first";
    return shown(ask);
}

// "Yes" to the reset's card: everything off, and every copy button makes copies again.
void Monkey::answerYes() {
    play("tap ResetYesBTN");
    if (game::ActiveItems* r = registry())
        if (std::string wrong = checkCopyButtonsAfterReset(*r); !wrong.empty() && problem_.empty())
            problem_ = "after a reset " + wrong;
}

void Monkey::reset() {
    if (askToReset()) answerYes();
}

// A slot load tapped earlier lands when its timer says: within the check it would be one more
// change after the reset, and one undo would stop at the reset's look.
void Monkey::resetThenUndo() {
    letTimedSlotsFinish();
    game::ActiveItems* r = registry();
    if (!r) return wait();
    const Look before = lookOnStage(*r);
    const std::vector<int> colours = coloursOf(*r);
    if (!askToReset()) return;
    answerYes();
    undoBringsBack(before, colours, "the reset");
}

// Every way to say no to the reset's card: its button, the back key, a touch beside the card.
void Monkey::keepLookAtReset() {
    // A slot load landing while the card asks would dress her without any yes.
    letTimedSlotsFinish();
    game::ActiveItems* r = registry();
    if (!r) return wait();
    const Look before = lookOnStage(*r);
    const int state = game::HistoryStates::HistoryStateVersion;
    if (!askToReset()) return;
    switch (pick(3)) {
        case 0:
            play("tap ResetNoBTN");
            break;
        case 1:
            play("press Escape");
            play("frames 1");
            break;
        default:
            play("tapat " +
                 point(whole({float(host_.config().width) / 2, float(host_.config().height) * 0.03f})));
    }
    if (!problem_.empty()) return;
    const Look after = lookOnStage(*r);
    auto names = [](const Look& look) {
        std::vector<std::string> out;
        for (const auto& [name, item] : look) out.push_back(name);
        return out;
    };
    if (shown(host_.engine().activeScene()->find("ResetAskCanvas")))
        problem_ = "the reset's card stayed after its no";
    else if (names(after) != names(before))
        problem_ = "a no to the reset changed what she wears:" + compareLooks(before, after);
    // A step of an earlier tap may come due while the card asks and restack her, as its own undo
    // state; with none recorded, nothing at all may have changed.
    else if (std::string wrong = compareLooks(before, after);
             !wrong.empty() && game::HistoryStates::HistoryStateVersion == state)
        problem_ = "a no to the reset changed her look without an undo state:" + wrong;
}

void Monkey::wait() { play("frames " + std::to_string(1 + pick(90))); }

}  // namespace app
