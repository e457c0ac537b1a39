/*
 * Interprets an automation script against a running Application. Run hands each line to Execute,
 * which splits off the command word, checks its arguments and then works on the scene, on the
 * game's singletons or through the hooks. Frames are run through the step hook and time away
 * through CatchUp, while press and set find components by class name with root. A failed command
 * returns false with a reason in its error argument; Run adds the line number and ends the script
 * there.
 */
#include "app/headless/script.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <utility>
#include <vector>

#include "app/options.h"
#include "core/game_manager.h"
#include "core/save_load_manager.h"
#include "engine/json_record.h"
#include "engine/rich_text.h"
#include "engine/state_probe.h"
#include "game/away_manager.h"
#include "engine/scene.h"
#include "engine/text_format.h"
#include "map/player_movement.h"
#include "scenes/scenes.h"

namespace {
std::string trim(const std::string& s) {
    // Carriage returns count as blanks, so a script with CRLF line ends reads the same; a line of
    // blanks alone becomes empty.
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}
// A finite number and nothing else: "nan", "inf" and "1e999" are refused.
bool number(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // An empty string also leaves end at the terminator, so it needs its own test; trailing text
    // such as "5s" stops end early and is refused.
    return !s.empty() && !*end && std::isfinite(out);
}

// An error quotes the script's words; a line of a megabyte is quoted by its start.
std::string shortened(const std::string& why) {
    // Counted in bytes: 200 or fewer pass unchanged, while a reason of 1000 bytes reports 800 left
    // out.
    constexpr size_t kMaxQuote = 200;
    if (why.size() <= kMaxQuote) return why;
    return CutText(why, kMaxQuote) + "…（省略 " + std::to_string(why.size() - kMaxQuote) + " 字节）";
}

// The furthest a walk may aim: far beyond every floor, still a float.
constexpr double kMaxWalkCoordinate = 1e6;
}  // namespace

std::string PlayAway(Application& app, AwayManager& away, double seconds, bool asClosed) {
    if (!(asClosed ? away.PlayAsClosed(seconds) : away.Play(seconds)))
        return asClosed ? "离线挂机没有进行（没有可以读取的存档，本局已经结束，或时间为 0）"
                        : "离线挂机没有进行（本局已经结束，或时间为 0）";
    // Has to come before the summary is read; the replay flag still being set afterwards means the
    // replay did not get to its end.
    app.CatchUp();
    if (away.正在回放) return "离线挂机被中断";  // stopped from outside: the run ends here
    return "离线挂机总结\n" + StripRichText(away.SummaryText());
}

bool ScriptRunner::Run(const std::string& text, std::string& error) {
    // Editors may put a UTF-8 byte-order mark in front of the first line.
    std::istringstream in(text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? text.substr(3) : text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Asked before each line, so a command already under way is not cut short here; it ends
        // through its own hooks.
        if (hooks_.stopped && hooks_.stopped()) break;
        ++n;
        std::string why;
        if (line.find('\0') != std::string::npos) why = "行中有 NUL 字节（不是文本脚本？）";
        // A line with a NUL already has its reason and is never executed. Blank and comment lines
        // succeed in Execute, so they count in n and the number matches an editor's.
        if (!why.empty() || !Execute(line, why)) {
            error = "脚本第 " + std::to_string(n) + " 行: " + shortened(why);
            return false;
        }
        if (app_.quitRequested()) break;
    }
    // Quitting the game ends the script as a success. A stop noticed between lines gives false
    // with error untouched, so RunHeadless looks at its own stop flag before it prints anything.
    return !(hooks_.stopped && hooks_.stopped());
}

Component* ScriptRunner::root(const std::string& name) {
    Scene* s = app_.scene();
    if (!s) return nullptr;
    // A live object first: templates carry the same components but never run.
    Component* fromTemplate = nullptr;
    for (auto* c : s->components()) {
        if (c->removed || name != c->TypeName()) continue;
        if (!c->entity->inTemplate()) return c;
        if (!fromTemplate) fromTemplate = c;
    }
    // No live object matched: this is the first template component of that name, or null, which
    // press and set report as an object not found.
    return fromTemplate;
}

bool ScriptRunner::press(const std::string& what, std::string& error) {
    Scene* s = app_.scene();
    if (!s) {
        error = "还没有开始游戏（先 new-game 或 load-game）";
        return false;
    }
    // Bound operations are looked up by the whole text first, so a bound name wins over reading
    // the same text as an object path.
    if (auto it = s->operations.find(what); it != s->operations.end()) {
        auto fn = it->second;  // the call may rebind operations
        fn();
        return true;
    }
    auto path = probe::SplitPath(what);
    if (path.size() < 2) {
        error = "没有绑定这个操作: " + what;
        return false;
    }
    Component* r = root(path[0]);
    if (!r) {
        error = "找不到对象: " + path[0];
        return false;
    }
    // The first part has chosen the component; what remains is relative to it.
    path.erase(path.begin());
    if (!probe::CallMethod(r, path, error)) {
        error = "无法调用 " + what + ": " + error;
        return false;
    }
    return true;
}

namespace {
// Drives whichever control layout is on screen, the way a player's thumb would.
struct Steering {
    // Set means joystick mode; null means the keys below are used, and findSteering has made sure
    // there is at least one.
    Joystick* stick = nullptr;
    std::vector<std::pair<PlayerMove*, PointerHandler*>> keys;

    bool usesButtons() const { return !stick; }
    float speed(const PlayerController& pc) const { return stick ? pc.speed : keys.front().first->speed; }
    void drive(float dx, float dy, float dist, float tol) {
        // The stick gets a unit vector: an offset of 3 and 4 at distance 5 becomes 0.6 and 0.8.
        // walk returns on arrival before calling this, so dist is above tol and never zero.
        if (stick) {
            stick->Horizontal = dx / dist;
            stick->Vertical = dy / dist;
            return;
        }
        for (auto& [move, handler] : keys) {
            // Direction 1 raises y, 2 lowers it, 3 lowers x and 4 raises x. An axis already within
            // tol wants neither of its keys, so the player goes on along the other axis alone.
            bool want = (move->方向 == 1 && dy > tol) || (move->方向 == 2 && dy < -tol) ||
                        (move->方向 == 3 && dx < -tol) || (move->方向 == 4 && dx > tol);
            // Pointer events go out only where the wanted state differs from the current one, so a
            // key that is already held is not pressed again each frame.
            if (want == move->IsButtonPressed) continue;
            auto& fn = want ? handler->onPointerDown : handler->onPointerUp;
            if (fn) fn();
        }
    }
    void release() {
        if (stick) stick->Horizontal = stick->Vertical = 0;
        for (auto& [move, handler] : keys)
            if (move->IsButtonPressed && handler->onPointerUp) handler->onPointerUp();
    }
};

// Picks the joystick when it is active, otherwise the key panel. Only keys that have a pointer
// handler, move this very player and have a positive speed are taken.
bool findSteering(PlayerController& pc, Steering& out) {
    if (pc.moveStick && pc.moveStick->IsActiveAndEnabled()) {
        out.stick = pc.moveStick;
        return true;
    }
    Entity* keys = GameManager::instance ? GameManager::instance->上下操作面板 : nullptr;
    if (!keys || !keys->activeInHierarchy()) return false;
    std::vector<PlayerMove*> moves;
    keys->GetComponentsInChildren(moves);
    for (auto* m : moves)
        if (auto* h = m->GetComponent<PointerHandler>(); h && m->Player == pc.entity && m->speed > 0)
            out.keys.push_back({m, h});
    return !out.keys.empty();
}

std::string at(float x, float y) { return "(" + ToText(x) + ", " + ToText(y) + ")"; }
}  // namespace

// A closed loop: each turn reads the position, steers at the target, runs a step and measures
// again. It ends on arrival, at the time limit, when progress stalls, when frames stop or when the
// scene changes. With 30 units to go at speed 5 the straight walk takes 6 seconds and the limit is
// 17.
bool ScriptRunner::walk(float x, float y, std::string& error) {
    Scene* s = app_.scene();
    if (!s) {
        error = "还没有开始游戏（先 new-game 或 load-game）";
        return false;
    }
    auto* pc = s->FindComponent<PlayerController>(false);
    if (!pc) {
        error = "walk 找不到玩家的移动组件";
        return false;
    }
    Steering steer;
    if (!findSteering(*pc, steer)) {
        error = "walk 无法移动：摇杆和方向键都不在屏幕上";
        return false;
    }
    float speed = steer.speed(*pc);
    if (speed <= 0) {
        error = "walk 无法移动：移动速度为 0";
        return false;
    }
    Entity* player = pc->entity;
    auto distTo = [&](const Vec3& p) { return std::hypot(x - p.x, y - p.y); };
    Vec3 start = player->position();
    // Game seconds: twice the straight walk plus slack; progress is checked every second.
    double limit = s->time.time + distTo(start) / speed * 2 + 5;
    double checkAt = s->time.time + 1;
    // The closest distance so far, not the current one, so moving to and fro does not count as
    // progress.
    float best = distTo(start), bestAtCheck = best;
    float maxTravel = 0;   // the most one frame has moved: any closer is as close as it gets
    double frameSeconds = 0.001;
    // Lets go of the controls before reporting, or the player would keep moving in the frames of
    // whatever runs next.
    auto fail = [&](const std::string& why) {
        steer.release();
        Vec3 p = player->position();
        error = "walk 到不了 " + at(x, y) + "：玩家停在 " + at(p.x, p.y) + "，" + why;
        return false;
    };
    for (;;) {
        Vec3 p = player->position();
        float dx = x - p.x, dy = y - p.y, dist = std::hypot(dx, dy);
        // Movement comes in whole frames, so a target can lie up to half a frame's travel from the
        // nearest stop. At 0.5 units a frame the tolerance is 0.2501; slow movement keeps the
        // floor of 0.1.
        float tol = std::max(0.1f, maxTravel / 2 + 1e-4f);
        // Keys move along one axis each, so each axis is judged alone, with the same tol that
        // drive uses to release them; the stick is judged by straight distance.
        bool there = steer.usesButtons() ? std::fabs(dx) <= tol && std::fabs(dy) <= tol : dist <= tol;
        if (there) {
            steer.release();
            return true;
        }
        if (s->time.time > limit) return fail("没能在限定时间内走到");
        if (s->time.time >= checkAt) {
            // Each check asks for a quarter of a second's full-speed travel: at speed 4, the
            // closest distance must have shrunk by 1 unit since the last check.
            if (bestAtCheck - best < speed * 0.25f) return fail("被挡住了（区域边界？）");
            bestAtCheck = best;
            checkAt = s->time.time + 1;
        }
        steer.drive(dx, dy, dist, tol);
        long before = s->time.frameCount;
        hooks_.step(frameSeconds);
        // The runner's frame time is its own: grow the request until one frame runs.
        while (app_.scene() == s && s->time.frameCount == before) {
            // RunHeadless rounds seconds / dt to whole frames: at 1/60 a request of 0.008 gives
            // none and 0.016 gives one. The grown value is kept for later turns.
            frameSeconds *= 2;
            // Ends the doubling when no frame runs at all, as after a stop signal: from 0.001, the
            // sixteenth doubling gives 65.536.
            if (frameSeconds > 60) return fail("帧没有推进");
            hooks_.step(frameSeconds);
        }
        // Tested before s, player or steer is used again, since they belong to the scene that was
        // replaced; that is also why fail, which touches them, is not called.
        if (app_.scene() != s) {
            error = "walk 中止：场景已切换";
            return false;
        }
        Vec3 now = player->position();
        maxTravel = std::max(maxTravel, std::hypot(now.x - p.x, now.y - p.y));
        best = std::min(best, distTo(now));
    }
}

bool ScriptRunner::Execute(const std::string& raw, std::string& error) {
    std::string line = raw;
    // Cuts at the first '#' wherever it stands, so a value given to set cannot contain one.
    if (auto hash = line.find('#'); hash != std::string::npos) line = line.substr(0, hash);
    line = trim(line);
    if (line.empty()) return true;
    std::istringstream words(line);
    std::string cmd;
    words >> cmd;
    // The trimmed line begins with the command, so dropping that many bytes leaves its arguments
    // with their inner spaces.
    std::string rest = trim(line.substr(cmd.size()));

    if (cmd == "new-game" || cmd == "load-game") {
        if (!rest.empty()) {
            error = cmd + " 不需要参数";
            return false;
        }
        StartGame(app_, cmd == "load-game");
        return true;
    }
    if (cmd == "save-all" || cmd == "load-all") {
        if (!rest.empty()) {
            error = cmd + " 不需要参数";
            return false;
        }
        auto* slm = SaveLoadManager::instance;
        if (!app_.scene() || !slm) {
            error = "还没有开始游戏（先 new-game 或 load-game）";
            return false;
        }
        if (cmd == "save-all") slm->保存所有数据();
        else slm->读取所有数据();
        return true;
    }
    if (cmd == "title") {
        if (!rest.empty()) {
            error = "title 不需要参数";
            return false;
        }
        OpenTitle(app_);
        return true;
    }
    if (cmd == "press") {
        if (rest.empty()) {
            error = "press 需要一个操作名";
            return false;
        }
        return press(rest, error);
    }
    if (cmd == "step") {
        double secs;
        if (!number(rest, secs) || secs < 0 || secs > kMaxRunSeconds) {
            error = "step 需要 0 到 " + std::to_string(long(kMaxRunSeconds)) + " 之间的秒数";
            return false;
        }
        if (!app_.scene()) {
            error = "还没有开始游戏（先 new-game 或 load-game）";
            return false;
        }
        hooks_.step(secs);
        return true;
    }
    if (cmd == "away") {
        double secs;
        if (!number(rest, secs) || secs < 0 || secs > kMaxRunSeconds) {
            error = "away 需要 0 到 " + std::to_string(long(kMaxRunSeconds)) + " 之间的秒数";
            return false;
        }
        auto* away = AwayManager::instance;
        if (!app_.scene() || !away) {
            error = "还没有开始游戏（先 new-game 或 load-game）";
            return false;
        }
        // A replay that could not take place is no script error: its text is printed and the
        // script goes on.
        hooks_.print(PlayAway(app_, *away, secs, false));
        return true;
    }
    if (cmd == "walk") {
        std::string xs, ys, extra;
        // A missing coordinate stays empty and number refuses it; a third word lands in extra and
        // is refused too.
        words >> xs >> ys >> extra;
        double x, y;
        if (!number(xs, x) || !number(ys, y) || !extra.empty() || std::fabs(x) > kMaxWalkCoordinate ||
            std::fabs(y) > kMaxWalkCoordinate) {
            error = "walk 需要两个数字 X Y（绝对值不超过 1000000）";
            return false;
        }
        return walk(float(x), float(y), error);
    }
    if (cmd == "set") {
        std::string path, value;
        words >> path;
        // Everything after the path is the value, so "set A.b one two" sets "one two".
        value = trim(rest.substr(path.size()));
        if (path.empty() || value.empty()) {
            error = "set 需要路径和值";
            return false;
        }
        auto parts = probe::SplitPath(path);
        Component* r = root(parts[0]);
        if (!r) {
            error = "找不到对象: " + parts[0];
            return false;
        }
        parts.erase(parts.begin());
        // A path naming only the object leaves no parts; SetField is then skipped and the empty
        // error becomes the missing-field message.
        if (parts.empty() || !probe::SetField(r, parts, value, error)) {
            error = "无法设置 " + path + ": " + (error.empty() ? "缺少字段名" : error);
            return false;
        }
        return true;
    }
    if (cmd == "dump") {
        if (!rest.empty()) {
            error = "dump 不需要参数";
            return false;
        }
        // Invalid UTF-8 in the state is replaced instead of making the dump throw, and other
        // non-ASCII text is printed unescaped.
        hooks_.print(hooks_.dump().dump(2, ' ', false, OrderedJson::error_handler_t::replace));
        return true;
    }
    error = "未知命令: " + cmd;
    return false;
}
