// slime-balance: plays seeded runs headless and prints one JSON line per run.
// The matrix, the parallel runs and the report are tools/balance/balance.py's.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/balance/balance_play.h"
#include "core/table_check.h"
#include "engine/engine.h"

namespace {
const char* kUsage =
    "用法: slime-balance --data-dir DIR [选项]\n"
    "  --difficulty LIST   逗号分隔的难度，每个一局，同一个存档文件夹（默认 0；6 为无尽）\n"
    "  --way idle|player   只挂机，或像玩家一样学技能、买遗物、读档（默认 idle）\n"
    "  --seed N            随机种子（默认 1）\n"
    "  --hours H           每局最多的游戏时间（默认 4）\n"
    "  --stop-at-floor F   站上第 F 层就结束这一局\n"
    "  --climb             赢了升一级难度、输了重来，直到赢下列表最后一个难度\n"
    "  --max-runs N        --climb 最多几局（默认 20）\n"
    "  --resources DIR     游戏数据文件夹\n"
    "  --trace             把游戏的每条消息（带游戏时间）写到 stderr\n";

// Returns false for a command line that cannot be run, and main then prints the usage and exits
// with 2. The difficulties are checked after the loop, when the last --difficulty has replaced the
// earlier ones.
bool parse(int argc, char** argv, balance::RunPlan& plan, std::string& resources) {
    plan.maxRuns = 20;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i past the value, so that the loop does not read it as an option.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        // Flags without a value must be tested before value(v), which would swallow the argument
        // after them.
        if (a == "--climb") {
            plan.climb = true;
        } else if (a == "--trace") {
            plan.trace = true;
        } else if (!value(v)) {
            return false;
        } else if (a == "--difficulty") {
            plan.difficulties.clear();
            std::stringstream list(v);
            // "0,3,6" becomes {0, 3, 6}.
            for (std::string d; std::getline(list, d, ',');) plan.difficulties.push_back(std::atoi(d.c_str()));
        } else if (a == "--way") {
            if (!balance::ParseWay(v, plan.way)) return false;
        } else if (a == "--seed") {
            plan.seed = std::strtoull(v.c_str(), nullptr, 10);
        } else if (a == "--hours") {
            plan.hours = std::atof(v.c_str());
        } else if (a == "--stop-at-floor") {
            plan.stopAtFloor = std::atoi(v.c_str());
        } else if (a == "--max-runs") {
            plan.maxRuns = std::atoi(v.c_str());
        } else if (a == "--data-dir") {
            plan.dataDir = v;
        } else if (a == "--resources") {
            resources = v;
        } else {
            return false;
        }
    }
    if (plan.difficulties.empty()) plan.difficulties.push_back(0);
    for (int d : plan.difficulties)
        if (d < 0 || d > 6) return false;
    // atof and atoi give 0 for text without a number, so "--hours abc" is refused here too.
    return !plan.dataDir.empty() && plan.hours > 0 && plan.maxRuns > 0;
}
}  // namespace

int main(int argc, char** argv) {
    balance::RunPlan plan;
    std::string resources;
    if (!parse(argc, argv, plan, resources)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    Resources::SetRoot(resources.empty() ? Resources::FindDefaultRoot(argv[0]) : resources);
    // Log errors go to stderr, which leaves stdout to the JSON lines.
    Log::SetSink([](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) std::fprintf(stderr, "[错误] %s\n", line.c_str());
    });
    // An empty string means the tables passed; exit code 3 tells a table error from a usage error.
    if (std::string why = CheckGameTables(); !why.empty()) {
        std::fprintf(stderr, "[错误] %s\n", why.c_str());
        return 3;
    }
    // Play returns only after its last run, so the lines come out together at the end.
    for (const auto& run : balance::Play(plan)) std::printf("%s\n", run.dump().c_str());
    return 0;
}
