#pragma once
// The monkey: a headless player that never stops. It draws actions at random from a table of
// everything a player can do (taps on any button that shows, drags of worn items, the delete bar,
// swipes, keys, sliders, undo and redo, slot saves and loads, waits), and after each one checks the
// rules of StageChecks. The same seed gives the same run. The first broken rule stops it with the
// seed, the action's number and what broke, and the actions so far are written as a script that
// the headless runner replays (so a fault can be cut down to the few lines that show it).
//
//   app::Monkey monkey(host, seed, std::cout, std::cerr);
//   int status = monkey.run(2000);      // 0, or 1 with the broken rule on `err`
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/ScriptRunner.hpp"
#include "app/StageChecks.hpp"
#include "platform/core/Math.hpp"

namespace platform {
class SceneObject;
}
namespace game {
class ActiveItems;
class Player;
}  // namespace game

namespace app {

class GameHost;
class MonkeyLog;

class Monkey {
   public:
    Monkey(GameHost& host, std::uint64_t seed, std::ostream& out, std::ostream& err);
    ~Monkey();
    // Runs `actions` actions; the trace of the run goes to `tracePath` when it is not empty.
    int run(int actions, const std::filesystem::path& tracePath = {});
    // Does the action of the table named `name` once, as a run would, and checks every rule after
    // it: what broke, "" when all held. Throws std::invalid_argument for a name not in the table.
    std::string act(std::string_view name);

    // One entry of the action table: its name, how often it is drawn, and what it does.
    struct Action {
        const char* name;
        int weight;
        void (Monkey::*act)();
    };

   private:
    static std::span<const Action> actionTable();
    // Does one action and checks the rules after it: what broke, "" when all held.
    std::string perform(const Action& action);
    game::ActiveItems* registry();
    game::Player* selectSlot();
    std::string checkAll();
    int pick(int n);
    float between(float lo, float hi);
    platform::Vec2 randomPoint();
    std::vector<platform::SceneObject*> shownButtons();
    std::vector<platform::SceneObject*> wornItems();
    void play(const std::string& line);
    bool callFor(const std::string& line, const std::function<bool()>& call);
    void letTimedSlotsFinish();
    std::string targetOf(platform::SceneObject* o, bool hiddenToo = false);
    // Whether a tap on the button reaches it (a tap that lands on what covers it proves nothing).
    bool tapReaches(platform::SceneObject* button);
    // Taps where the button shows; the trace names it when the tap reaches it, else the point.
    void tapOn(platform::SceneObject* button);
    void tapAtPoint(platform::Vec2 p);
    // Keeps the button a tap is about to reach and what she wears before it.
    void noteTap(platform::SceneObject* button);
    void drag(platform::SceneObject* item, platform::Vec2 to);
    void note(const std::string& line) { trace_.push_back(line); }

    // The actions.
    void tapButton();
    void tapTab();
    void tapAnywhere();
    void dragItem();
    void dragToDeleteBar();
    void takeOffFromBubble();
    void swipe();
    void undoOrRedo();
    void undoThenRedo();
    void saveThenLoad();
    void loadSlot();
    void moveSlider();
    void pressKey();
    void typeText();
    void reset();
    void resetThenUndo();
    void keepLookAtReset();
    void loadThenUndo();
    void wait();
    // Helpers of the reset's and the load's actions.
    bool askToReset();
    void answerYes();
    void undoBringsBack(const Look& before, const std::vector<int>& coloursBefore, const std::string& step);

    GameHost& host_;
    ScriptRunner runner_;
    std::mt19937_64 rng_;
    std::uint64_t seed_;
    std::ostream& out_;
    std::ostream& err_;
    std::shared_ptr<MonkeyLog> log_;
    std::vector<std::string> trace_;
    DataFilesRead filesRead_;
    // The button the last action's tap reached, with what she wore before it, for the rules that
    // compare a tap with the look before it.
    LastTap lastTap_;
    // A step that could not be played, or what a save-and-load or an undo-and-redo brought back wrong.
    std::string problem_;
};

}  // namespace app
