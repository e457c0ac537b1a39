#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/json_record.h"

// The automation script: one command a line, '#' starts a comment.
//   new-game | load-game          start as the title screen's two buttons do
//   press NAME | press PATH.NAME  call a bound operation, or one object's operation
//   save-all | load-all           save or load the whole game, as the confirmation panels do
//   walk X Y                      move the player there through the movement code
//   step SECONDS                  run that many seconds of frames
//   set PATH VALUE                set a field (PATH starts with a manager's class or PlayerUnit)
//   away SECONDS                  play that much time away at once, as after closing while idle hunting
//   dump                          print the whole game state as one JSON object
class AwayManager;
// Plays `seconds` away at once (no slices: the whole replay in this call) and
// returns the summary as plain text. `asClosed`: hunting as the record of closing says.
std::string PlayAway(Application& app, AwayManager& away, double seconds, bool asClosed);

class ScriptRunner {
public:
    struct Hooks {
        std::function<void(const std::string&)> print;  // dump output
        std::function<OrderedJson()> dump;
        std::function<void(double seconds)> step;
        std::function<bool()> stopped;  // asked to stop from outside: the rest is skipped
    };
    ScriptRunner(Application& app, Hooks hooks) : app_(app), hooks_(std::move(hooks)) {}

    // Runs every line; stops at the first error or when stopped. Returns false with `error`
    // naming the line.
    bool Run(const std::string& text, std::string& error);
    // One command; `error` without the line number.
    bool Execute(const std::string& line, std::string& error);

private:
    Component* root(const std::string& name);
    bool press(const std::string& what, std::string& error);
    bool walk(float x, float y, std::string& error);

    Application& app_;
    Hooks hooks_;
};
