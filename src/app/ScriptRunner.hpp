#pragma once
// Runs a script of player actions against a headless game, one command a line (see README.md).
// Taps and drags go through the same input path as the window, so hit testing decides who gets
// them. The first line that fails stops the run: the message names the line and says why, and
// run() returns 1. Lines, typed text and numbers each have their bound (ScriptLines.hpp, and the
// ranges in ScriptRunner.cpp); what goes past it is refused, not cut or wrapped round.
#include <iosfwd>
#include <string>
#include <vector>

#include "app/ScriptLines.hpp"
#include "platform/core/Math.hpp"

namespace platform {
class SceneObject;
}

namespace app {

class GameHost;

class ScriptRunner {
   public:
    ScriptRunner(GameHost& host, std::ostream& out, std::ostream& err);
    int run(std::istream& script, const std::string& scriptName);
    // Runs one line as run() would; a line that fails throws with the reason.
    void step(const std::string& line);

   private:
    struct Failure {
        std::string message;
    };
    void runLine(const std::vector<std::string>& words, const std::string& rest);
    void tapAt(float x, float y);
    void drag(platform::Vec2 from, platform::Vec2 to, platform::SceneObject* aim = nullptr);
    void frames(int n);
    void shot(const std::string& file);
    void writeState(const std::string& file);
    void call(const std::vector<std::string>& words);

    GameHost& host_;
    std::ostream& out_;
    std::ostream& err_;
    // What the last compose line is composing, typed by the next commit.
    std::string composing_;
    bool quit_ = false;
};

}  // namespace app
