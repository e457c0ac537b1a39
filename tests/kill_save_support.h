#pragma once
// Kills a game with SIGKILL while it saves, again and again, and checks after
// each kill that the folder holds one whole save, the old one or the new one.
//
// The saving runs in a forked child, so whatever the parent has built (a
// scene, say) is there in the child at no cost; or the child starts its own
// game in `childStart`, as a restarted game would. The child calls `save(g)` for
// g = the next generation, g + 1, ... until it is killed; each save must leave
// something by which `load` can tell its generation. After the kill the parent
// takes the folder (which finishes or rolls back a cut-off save, as a start
// would) and calls `load`, which says which generation the folder holds, or
// -1 (and why) when it holds a mix or a damaged file. Now and then the parent
// leaves a killed child's folder as it is, so the next child does the
// recovery and may be killed in the middle of it.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/persistent_files.h"
#include "engine/settings_store.h"

struct KillDuringSaves {
    std::function<bool(int generation)> save;          // in the child; true when the save landed
    std::function<int(std::string* why)> load;         // in the parent; 0 for a folder with no save yet
    std::function<void()> childStart;                   // in the child before it is ready (a game starting)
    int kills = 200;
    unsigned seed = 1;
    int uncheckedEvery = 3;                             // an unchecked kill before every third checked one
};

struct KillDuringSavesResult {
    int kills = 0;       // kills followed by a check
    int unchecked = 0;   // kills whose folder the next child recovered
    int newer = 0;       // kills after which the save in flight had landed
    int cutOff = 0;      // kills that left a record or temporary files behind
    std::vector<std::string> failures;
};

// Kill rounds for the test: SLIME_KILL_ROUNDS overrides (the long mode).
inline int KillRounds(int normal) {
    if (const char* env = std::getenv("SLIME_KILL_ROUNDS"); env && *env) return std::max(1, std::atoi(env));
    return normal;
}

inline KillDuringSavesResult RunKillDuringSaves(const KillDuringSaves& run) {
    KillDuringSavesResult result;
    std::mt19937 rng(run.seed);
    std::string why;
    int onDisk = run.load(&why);
    if (onDisk < 0) {
        result.failures.push_back("before the first kill: " + why);
        return result;
    }
    // The generations the folder may hold now.
    std::set<int> allowed = {onDisk};
    for (int k = 0; result.kills < run.kills; ++k) {
        bool check = run.uncheckedEvery <= 0 || k % (run.uncheckedEvery + 1) != 0;
        PersistentFiles::ReleaseFolder();  // the child takes it, as the game it is
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) {
            result.failures.push_back("pipe failed");
            break;
        }
        int first = *allowed.rbegin() + 1;
        pid_t pid = ::fork();
        if (pid < 0) {
            result.failures.push_back("fork failed");
            break;
        }
        if (pid == 0) {
            ::close(pipeFds[0]);
            SettingsStore::Reload();
            if (run.childStart) run.childStart();
            char ready = 'r';
            if (::write(pipeFds[1], &ready, 1) != 1) ::_exit(2);
            for (int g = first;; ++g) {
                if (!run.save(g)) ::_exit(3);
                if (::write(pipeFds[1], &g, sizeof g) != sizeof g) ::_exit(2);
            }
        }
        ::close(pipeFds[1]);
        char ready = 0;
        bool started = ::read(pipeFds[0], &ready, 1) == 1;
        // The kill falls anywhere in the next two saves: their length is measured
        // on the first one, so a slow build (sanitizers) is cut as often as a fast one.
        int landed = -1, g = 0;
        auto before = std::chrono::steady_clock::now();
        if (started && ::read(pipeFds[0], &g, sizeof g) == sizeof g) landed = g;
        auto oneSave = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - before);
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % unsigned(2 * oneSave.count() + 1)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        while (::read(pipeFds[0], &g, sizeof g) == sizeof g) landed = g;
        ::close(pipeFds[0]);
        if (!started || !WIFSIGNALED(status)) {
            result.failures.push_back("kill " + std::to_string(k) + ": the child stopped by itself (status " +
                                      std::to_string(status) + ")");
            break;
        }
        // What the child landed replaces what was there; the save in flight may have landed too.
        if (landed >= 0) allowed = {landed};
        allowed.insert(landed >= 0 ? landed + 1 : first);
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(PersistentFiles::Folder(), ec)) {
            std::string n = e.path().filename().string();
            if (n == PersistentFiles::kBatchRecordName || n.find(".tmp-") != std::string::npos) {
                ++result.cutOff;
                break;
            }
        }
        if (!check) {
            ++result.unchecked;
            continue;
        }
        // The next start: the folder recovered, the settings read again.
        PersistentFiles::LockFolder();
        SettingsStore::Reload();
        why.clear();
        int loaded = run.load(&why);
        ++result.kills;
        if (!allowed.count(loaded)) {
            std::string may;
            for (int a : allowed) may += (may.empty() ? "" : " or ") + std::to_string(a);
            result.failures.push_back("kill " + std::to_string(k) + ": the folder may hold generation " + may +
                                      ", it holds " + std::to_string(loaded) + (why.empty() ? "" : " (" + why + ")"));
            if (loaded < 0 || result.failures.size() > 5) break;
        }
        if (loaded == *allowed.rbegin() && allowed.size() > 1) ++result.newer;
        allowed = {std::max(loaded, 0)};
    }
    return result;
}
