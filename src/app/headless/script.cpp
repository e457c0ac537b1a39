#include "app/headless/script.h"

#include <cstdlib>
#include <sstream>

#include "engine/inspect.h"
#include "engine/scene.h"
#include "scenes/scenes.h"

namespace {
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}
bool number(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && !*end;
}
}  // namespace

bool ScriptRunner::Run(const std::string& text, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        std::string why;
        if (!Execute(line, why)) {
            error = "脚本第 " + std::to_string(n) + " 行: " + why;
            return false;
        }
        if (app_.quitRequested()) break;
    }
    return true;
}

Component* ScriptRunner::root(const std::string& name) {
    Scene* s = app_.scene();
    if (!s) return nullptr;
    for (auto* c : s->components())
        if (!c->removed && name == c->TypeName()) return c;
    return nullptr;
}

bool ScriptRunner::press(const std::string& what, std::string& error) {
    Scene* s = app_.scene();
    if (!s) {
        error = "还没有开始游戏（先 new-game 或 load-game）";
        return false;
    }
    if (auto it = s->operations.find(what); it != s->operations.end()) {
        auto fn = it->second;  // the call may rebind operations
        fn();
        return true;
    }
    auto path = inspect::SplitPath(what);
    if (path.size() < 2) {
        error = "没有绑定这个操作: " + what;
        return false;
    }
    Component* r = root(path[0]);
    if (!r) {
        error = "找不到对象: " + path[0];
        return false;
    }
    path.erase(path.begin());
    if (!inspect::CallMethod(r, path, error)) {
        error = "无法调用 " + what + ": " + error;
        return false;
    }
    return true;
}

bool ScriptRunner::walk(float, float, std::string& error) {
    error = "walk 需要玩家移动功能，本版本尚未提供";
    return false;
}

bool ScriptRunner::Execute(const std::string& raw, std::string& error) {
    std::string line = raw;
    if (auto hash = line.find('#'); hash != std::string::npos) line = line.substr(0, hash);
    line = trim(line);
    if (line.empty()) return true;
    std::istringstream words(line);
    std::string cmd;
    words >> cmd;
    std::string rest = trim(line.substr(cmd.size()));

    if (cmd == "new-game" || cmd == "load-game") {
        if (!rest.empty()) {
            error = cmd + " 不需要参数";
            return false;
        }
        StartGame(app_, cmd == "load-game");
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
        if (!number(rest, secs) || secs < 0) {
            error = "step 需要一个不小于 0 的秒数";
            return false;
        }
        if (!app_.scene()) {
            error = "还没有开始游戏（先 new-game 或 load-game）";
            return false;
        }
        hooks_.step(secs);
        return true;
    }
    if (cmd == "walk") {
        std::string xs, ys, extra;
        words >> xs >> ys >> extra;
        double x, y;
        if (!number(xs, x) || !number(ys, y) || !extra.empty()) {
            error = "walk 需要两个数字 X Y";
            return false;
        }
        return walk(float(x), float(y), error);
    }
    if (cmd == "set") {
        std::string path, value;
        words >> path;
        value = trim(rest.substr(path.size()));
        if (path.empty() || value.empty()) {
            error = "set 需要路径和值";
            return false;
        }
        auto parts = inspect::SplitPath(path);
        Component* r = root(parts[0]);
        if (!r) {
            error = "找不到对象: " + parts[0];
            return false;
        }
        parts.erase(parts.begin());
        if (parts.empty() || !inspect::SetField(r, parts, value, error)) {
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
        hooks_.print(hooks_.dump().dump(2, ' ', false, OrderedJson::error_handler_t::replace));
        return true;
    }
    error = "未知命令: " + cmd;
    return false;
}
