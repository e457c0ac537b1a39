#pragma once
// The game's own executable run from a test: its exit code, what it printed,
// and the last state dump it printed.
#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "engine/json_record.h"
#include "test_support.h"

struct ProgramRun {
    int code = -1;
    std::string out;
    OrderedJson dump;  // the last dump printed, discarded when none parses
};

// `args` follow the resources option; standard error joins the output or is dropped.
inline ProgramRun RunProgram(const std::string& args, bool withStderr) {
    std::string cmd = std::string(SLIME_EXE) + " --plain --resources " + SLIME_SOURCE_DATA + " " + args +
                      (withStderr ? " 2>&1" : " 2>/dev/null");
    ProgramRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 8192> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto start = r.out.rfind("\n{\n");
    start = start == std::string::npos ? (r.out.starts_with("{\n") ? 0 : start) : start + 1;
    r.dump = start == std::string::npos ? OrderedJson(nullptr) : OrderedJson::parse(r.out.substr(start), nullptr, false);
    return r;
}

// An automation script, written into `scripts`, played on the data folder `data` with seed 11.
inline ProgramRun PlayScript(const TempDir& data, const TempDir& scripts, const std::string& script,
                             const std::string& extra = "") {
    scripts.Write("run.txt", script);
    return RunProgram("--seed 11 --data-dir " + data.str() + " --script " + (scripts.path / "run.txt").string() + " " +
                          extra,
                      false);
}
