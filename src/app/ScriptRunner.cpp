#include "app/ScriptRunner.hpp"

#include <cmath>
#include <fstream>
#include <istream>
#include <ostream>

#include "app/GameHost.hpp"
#include "app/Numbers.hpp"
#include "app/ScriptLines.hpp"
#include "app/ScriptTargets.hpp"
#include "app/StageChecks.hpp"
#include "app/StateDump.hpp"
#include "app/UndoShortcuts.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Png.hpp"
#include "platform/render/Renderer.hpp"
#include "stage/ActiveItems.hpp"

namespace app {

namespace {

// Down, move and up events all carry this one pointer id, so they belong to the same gesture.
constexpr int kPointer = 0;
// One move a frame: with a frame for the press and one for the release, a whole drag takes 14
// frames.
constexpr int kDragSteps = 12;

// Picture pixels: the largest frame is 8192 on a side, and a swipe may start or end off it.
constexpr double kMostCoordinate = 100000;
// An hour of the game's time, at 60 frames a second.
constexpr double kMostSeconds = 3600;
constexpr std::uint64_t kMostFrames = 216000;

float coordinate(const std::string& word, const char* what) {
    return static_cast<float>(decimalNumber(word, -kMostCoordinate, kMostCoordinate, what));
}

void expectText(const std::string& text, const char* command) {
    if (text.size() > kMaxTextBytes)
        throw std::invalid_argument(std::string(command) + ": the text is " + std::to_string(text.size()) +
                                    " bytes; at most " + std::to_string(kMaxTextBytes) + " go in one line");
}

// The counts include the command word itself, so "tap TARGET" asks for exactly 2.
void expectWords(const std::vector<std::string>& words, std::size_t min, std::size_t max, const char* form) {
    if (words.size() < min || words.size() > max)
        throw std::invalid_argument(std::string("expected '") + form + "'");
}

}  // namespace

// The host and both streams are held by reference and must outlive the runner.
ScriptRunner::ScriptRunner(GameHost& host, std::ostream& out, std::ostream& err)
    : host_(host), out_(out), err_(err) {}

int ScriptRunner::run(std::istream& script, const std::string& scriptName) {
    ScriptLines lines(script);
    std::string line;
    // A quit asked for by the game ends the run as it would close the window.
    while (!quit_ && !host_.engine().quitRequested()) {
        try {
            if (!lines.next(line)) break;
        } catch (const std::length_error& e) {
            err_ << scriptName << ":" << lines.number() + 1 << ": " << e.what() << "\n";
            return 1;
        }
        std::string rest;
        const auto words = splitWords(line, &rest);
        if (words.empty() || (!words[0].empty() && words[0].front() == '#')) continue;
        try {
            runLine(words, rest);
        } catch (const std::exception& e) {
            // Both cut: a reason may quote a word of the line, and the line may be a megabyte.
            err_ << scriptName << ":" << lines.number() << ": " << excerpt(e.what(), 400)
                 << "\n  in: " << excerpt(line, 200) << "\n";
            return 1;
        }
    }
    return 0;
}

void ScriptRunner::step(const std::string& line) {
    std::string rest;
    const auto words = splitWords(line, &rest);
    if (words.empty() || (!words[0].empty() && words[0].front() == '#')) return;
    runLine(words, rest);
}

void ScriptRunner::runLine(const std::vector<std::string>& w, const std::string& rest) {
    const std::string& cmd = w[0];
    if (cmd == "tap") {
        expectWords(w, 2, 2, "tap TARGET");
        platform::SceneObject* target = resolveTarget(host_, w[1]);
        const platform::Vec2 p = screenPointOf(host_, target);
        // A tap that cannot reach its button would test nothing: the run stops and says why.
        if (const std::string why = tapRefusal(host_, target, p); !why.empty())
            throw std::invalid_argument("cannot tap \"" + w[1] + "\": " + why);
        tapAt(p.x, p.y);
    } else if (cmd == "tapat") {
        expectWords(w, 3, 3, "tapat X Y");
        tapAt(coordinate(w[1], "X"), coordinate(w[2], "Y"));
    } else if (cmd == "drag" && w.size() == 4 && w[2] == "onto") {
        const platform::Vec2 p = screenPointOf(host_, resolveTarget(host_, w[1]));
        platform::SceneObject* onto = resolveTarget(host_, w[3], true);
        drag(p, screenPointOf(host_, onto), onto);
    } else if (cmd == "drag") {
        expectWords(w, 4, 4, "drag TARGET X Y");
        const platform::Vec2 p = screenPointOf(host_, resolveTarget(host_, w[1]));
        drag(p, {coordinate(w[2], "X"), coordinate(w[3], "Y")});
    } else if (cmd == "swipe") {
        expectWords(w, 5, 5, "swipe X1 Y1 X2 Y2");
        drag({coordinate(w[1], "X1"), coordinate(w[2], "Y1")},
             {coordinate(w[3], "X2"), coordinate(w[4], "Y2")});
    } else if (cmd == "press") {
        expectWords(w, 2, 2, "press KEY");
        // The undo and redo keys go where the window sends them: to the buttons, unless a field is typed
        // into.
        if (w[1] == "Ctrl+Z")
            pressUndoShortcut(host_, UndoShortcut::Undo);
        else if (w[1] == "Ctrl+Y" || w[1] == "Ctrl+Shift+Z")
            pressUndoShortcut(host_, UndoShortcut::Redo);
        else
            host_.input().keyDown(w[1]);
        frames(1);
    } else if (cmd == "type") {
        if (w.size() < 2) throw std::invalid_argument("expected 'type TEXT'");
        expectText(rest, "type");
        host_.input().textInput(rest);
        frames(1);
    } else if (cmd == "compose") {
        // As an input method composes: the text shows in the field, not yet typed.
        if (w.size() < 2) throw std::invalid_argument("expected 'compose TEXT'");
        expectText(rest, "compose");
        composing_ = rest;
        host_.input().composition(rest);
        frames(1);
    } else if (cmd == "commit") {
        // As the input method hands over what it composed: the composition ends, the text is typed.
        expectWords(w, 1, 1, "commit");
        host_.input().composition("");
        host_.input().textInput(std::exchange(composing_, {}));
        frames(1);
    } else if (cmd == "wait") {
        expectWords(w, 2, 2, "wait SECONDS");
        const double s = decimalNumber(w[1], 0, kMostSeconds, "SECONDS");
        frames(static_cast<int>(std::ceil(s * 60.0 - 1e-4)));
    } else if (cmd == "frames") {
        expectWords(w, 2, 2, "frames N");
        frames(static_cast<int>(wholeNumber(w[1], 0, kMostFrames, "N")));
    } else if (cmd == "shot") {
        expectWords(w, 2, 2, "shot FILE.png");
        shot(w[1]);
    } else if (cmd == "state") {
        expectWords(w, 2, 2, "state FILE|-");
        writeState(w[1]);
    } else if (cmd == "query") {
        expectWords(w, 2, 2, "query TARGET");
        // Flushed, so a program feeding the script line by line gets each answer as it asks.
        out_ << queryObject(host_, resolveTarget(host_, w[1], true)).dump() << "\n" << std::flush;
    } else if (cmd == "check") {
        expectWords(w, 1, 1, "check");
        // The monkey's rules, so a fault it found shows on the line of its trace where it happens.
        game::ActiveItems* r = stageRegistry(host_);
        if (!r) throw std::invalid_argument("no stage to check");
        if (const std::string wrong =
                checkEveryRule(*r, host_.storage().saveFolder(), host_.storage().dataDir(), {});
            !wrong.empty())
            throw std::runtime_error("a rule is broken: " + wrong);
    } else if (cmd == "call") {
        call(w);
    } else if (cmd == "quit") {
        expectWords(w, 1, 1, "quit");
        host_.engine().quit();
        frames(1);
        quit_ = true;
    } else {
        throw std::invalid_argument(
            "unknown command '" + excerpt(cmd) +
            "' (known: tap, tapat, drag, swipe, press, type, wait, frames, shot, state, "
            "query, check, call, quit)");
    }
}

// Stops early once the game asks to quit, so a long wait can run fewer frames than asked.
void ScriptRunner::frames(int n) {
    for (int i = 0; i < n && !host_.engine().quitRequested(); ++i) host_.frame();
}

// A frame runs between press and release, so the game meets them in separate frames.
void ScriptRunner::tapAt(float x, float y) {
    host_.input().pointerDown(kPointer, {x, y});
    frames(1);
    host_.input().pointerUp(kPointer, {x, y});
    frames(1);
}

// With `aim`, the way bends to where it shows once the drag has begun (the delete bar shows only
// while an item is carried); one that never shows leaves the way as it was.
void ScriptRunner::drag(platform::Vec2 from, platform::Vec2 to, platform::SceneObject* aim) {
    // The aim is looked up once, at the third move, after the press and two moves have each had a
    // frame. If x runs from 0 to 120, the second move is at 20; should the aim now be at 240, the
    // third goes to a quarter of the new way, 60.
    constexpr int kAimAgain = 3;
    host_.input().pointerDown(kPointer, from);
    frames(1);
    for (int i = 1; i <= kDragSteps; ++i) {
        if (aim && i == kAimAgain && aim->activeInHierarchy()) to = screenPointOf(host_, aim);
        // At the last step t is exactly 1, so the final move and the release are at the same
        // point.
        const float t = static_cast<float>(i) / kDragSteps;
        host_.input().pointerMove(kPointer, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        frames(1);
    }
    host_.input().pointerUp(kPointer, to);
    frames(1);
}

void ScriptRunner::shot(const std::string& file) {
    host_.renderer().forceCompose();
    if (!platform::savePng(host_.renderer().frame(), file))
        throw std::runtime_error("could not write the picture to '" + file + "' (see the log)");
}

void ScriptRunner::writeState(const std::string& file) {
    const std::string text = gameState(host_).dump(2) + "\n";
    if (file == "-") {
        out_ << text << std::flush;
        return;
    }
    std::ofstream f(file, std::ios::binary);
    // A file that could not be opened leaves the stream failed, so this one test covers opening as
    // well as inserting the text.
    if (!(f << text)) throw std::runtime_error("could not write the state to '" + file + "'");
}

void ScriptRunner::call(const std::vector<std::string>& w) {
    expectWords(w, 3, 4, "call TARGET Behaviour.Operation [ARG]");
    platform::SceneObject* target = resolveTarget(host_, w[1], true);
    const auto dot = w[2].find('.');
    if (dot == std::string::npos)
        throw std::invalid_argument("expected Behaviour.Operation, not '" + excerpt(w[2]) + "'");
    const std::string type = w[2].substr(0, dot), op = w[2].substr(dot + 1);
    const std::string argument = w.size() > 3 ? w[3] : std::string();
    std::string types;
    for (const auto& b : target->behaviours()) {
        types += (types.empty() ? "" : ", ") + std::string(b->typeName());
        if (b->typeName() != type) continue;
        switch (b->invoke(op, argument)) {
            case platform::InvokeResult::Done:
                frames(1);
                return;
            case platform::InvokeResult::BadArgument:
                throw std::invalid_argument(type + "." + op + " on '" + target->path() +
                                            "' cannot take the argument '" + excerpt(argument) + "'");
            case platform::InvokeResult::UnknownOperation:
                throw std::invalid_argument("'" + target->path() + "' has no behaviour " + type +
                                            " with an operation " + op);
        }
    }
    throw std::invalid_argument("'" + target->path() + "' has no behaviour " + type +
                                " (it has: " + (types.empty() ? std::string("none") : types) + ")");
}

}  // namespace app
