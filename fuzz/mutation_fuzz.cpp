// Our own mutation fuzzer: plain C++, runs with any compiler. Each input kind
// starts from its seed files, and every round feeds a mutated copy to the code
// that reads it. A fixed seed and round count make every run the same, so a
// failure is found again with the same command line.
//
//   slime_fuzz --seeds fuzz/seeds --resources data [--rounds N] [--seed S] [--kind NAME]
//   slime_fuzz --replay fuzz/crashes --resources data   (every kept crash input, once)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_targets.h"

namespace fs = std::filesystem;

namespace {
// Values that have broken readers before: the int and float limits, NaN, huge
// exponents, wrong types, long text, deep nesting.
const char* const kNumbers[] = {
    "2147483647", "2147483648", "-2147483649", "2147483643", "4294967296", "18446744073709551616",
    "1e39",       "-1e39",      "1e308",       "1e-50",      "-0",         "0",
    "-1",         "NaN",        "Infinity",    "3.5",        "1e999"};
const char* const kValues[] = {"null", "true",         "\"276.0\"",     "[]", "{}", "[{}]",
                               "\"\"", "[1,\"x\",{}]", "{\"x\":[[[]]]}"};
const char kBytes[] = {'{', '}', '[', ']', '"',  '\\',   ',',    ':',
                       '0', '-', 'e', '.', '\0', '\xff', '\xef', '\n'};

class Mutator {
  public:
    explicit Mutator(uint64_t seed) : rng_(seed) {}

    std::string Mutate(std::string s) {
        int steps = 1 + int(below(4));
        for (int i = 0; i < steps; ++i) once(s);
        return s;
    }

  private:
    size_t below(size_t n) { return n ? size_t(rng_() % n) : 0; }
    size_t pos(const std::string& s) { return below(s.size() + 1); }

    // The span of a number or a value after a ':' near `at`.
    bool valueAt(const std::string& s, size_t at, size_t& b, size_t& e) {
        size_t colon = s.find(':', at);
        if (colon == std::string::npos) return false;
        b = colon + 1;
        while (b < s.size() && s[b] == ' ') ++b;
        e = b;
        if (e < s.size() && s[e] == '"') {
            e = s.find('"', e + 1);
            if (e == std::string::npos) return false;
            ++e;
        } else {
            while (e < s.size() && s[e] != ',' && s[e] != '}' && s[e] != ']') ++e;
        }
        return e > b;
    }

    void once(std::string& s) {
        size_t b = 0, e = 0;
        switch (below(11)) {
            case 0:  // flip a bit
                if (!s.empty()) s[below(s.size())] ^= char(1u << below(8));
                break;
            case 1:  // a byte JSON cares about
                if (!s.empty()) s[below(s.size())] = kBytes[below(sizeof kBytes)];
                break;
            case 2:  // insert a few of them
                s.insert(pos(s), std::string(1 + below(3), kBytes[below(sizeof kBytes)]));
                break;
            case 3: {  // cut a range out
                size_t at = pos(s);
                s.erase(at, below(64));
                break;
            }
            case 4: {  // copy a range elsewhere (rows and fields duplicate)
                size_t at = pos(s), len = below(256);
                std::string piece = s.substr(at, len);
                s.insert(pos(s), piece);
                break;
            }
            case 5:
            case 6:  // a value replaced by a limit or by another type
                if (valueAt(s, pos(s), b, e))
                    s.replace(b, e - b,
                              below(2) ? kNumbers[below(std::size(kNumbers))]
                                       : kValues[below(std::size(kValues))]);
                break;
            case 7:  // a very long text
                if (valueAt(s, pos(s), b, e))
                    s.replace(b, e - b, "\"" + std::string(1000 + below(200000), 'x') + "\"");
                break;
            case 8: {  // deep nesting in a value
                size_t depth = below(4) == 0 ? 100000 : 200 + below(200);
                if (valueAt(s, pos(s), b, e))
                    s.replace(b, e - b, std::string(depth, '[') + std::string(depth, ']'));
                break;
            }
            case 9:  // cut short
                s.resize(pos(s));
                break;
            case 10:  // a field removed
                if (valueAt(s, pos(s), b, e)) {
                    size_t key = s.rfind('"', s.rfind(':', b) - 1);
                    key = key == std::string::npos ? std::string::npos : s.rfind('"', key - 1);
                    if (key != std::string::npos && key < b) s.erase(key, e - key);
                }
                break;
        }
    }

    std::mt19937_64 rng_;
};

// FNV-1a: the same on every platform, unlike std::hash.
uint64_t nameHash(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

int main(int argc, char** argv) {
    std::string seeds = "fuzz/seeds", resources = "data", only, replay;
    long rounds = 200;
    uint64_t seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i], v = argv[i + 1];
        if (a == "--seeds")
            seeds = v;
        else if (a == "--resources")
            resources = v;
        else if (a == "--rounds")
            rounds = std::strtol(v.c_str(), nullptr, 10);
        else if (a == "--seed")
            seed = std::strtoull(v.c_str(), nullptr, 10);
        else if (a == "--kind")
            only = v;
        else if (a == "--replay")
            replay = v;
        else {
            std::fprintf(stderr, "未知选项: %s\n", a.c_str());
            return 2;
        }
    }
    FuzzSetUp(resources);
    if (!replay.empty()) {
        // fuzz/crashes/<kind>/<input>: a folder of a kind nobody reads is a mistake.
        long fed = 0;
        std::error_code ec;
        for (const auto& dir : fs::directory_iterator(replay, ec)) {
            if (!dir.is_directory()) continue;
            std::string kind = dir.path().filename().string();
            std::printf("%s …\n", kind.c_str());
            std::fflush(stdout);
            for (const auto& entry : fs::directory_iterator(dir.path(), ec)) {
                if (!entry.is_regular_file()) continue;
                if (!FuzzOneInput(kind, readFile(entry.path()))) {
                    std::fprintf(stderr, "未知的输入种类: %s\n", kind.c_str());
                    return 1;
                }
                ++fed;
            }
        }
        std::printf("重放了 %ld 个曾经出错的输入，没有崩溃\n", fed);
        FuzzTearDown();
        return 0;
    }
    long total = 0;
    for (const auto& kind : FuzzInputKinds()) {
        if (!only.empty() && kind != only) continue;
        std::vector<std::string> corpus;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(fs::path(seeds) / kind, ec))
            if (entry.is_regular_file()) corpus.push_back(readFile(entry.path()));
        // The shipped table is a seed of its kind as well.
        if (fs::path shipped = fs::path(resources) / "Json" / kind;
            fs::is_regular_file(shipped, ec))
            corpus.push_back(readFile(shipped));
        if (corpus.empty()) {
            std::fprintf(stderr, "没有种子输入: %s\n", (fs::path(seeds) / kind).c_str());
            return 1;
        }
        std::printf("%s …\n", kind.c_str());  // a crash shows which kind it was
        std::fflush(stdout);
        Mutator m(seed ^ nameHash(kind));
        for (const auto& s : corpus) FuzzOneInput(kind, s);  // the seeds themselves first
        std::string last = corpus.front();
        std::mt19937_64 pick(seed);
        for (long r = 0; r < rounds; ++r) {
            // Half the rounds build on the last mutant, so damage accumulates.
            const std::string& base = pick() % 2 ? last : corpus[pick() % corpus.size()];
            last = m.Mutate(base);
            if (last.size() > (4u << 20)) last = corpus.front();
            FuzzOneInput(kind, last);
            ++total;
        }
        std::printf("%s: %zu 个种子, %ld 轮\n", kind.c_str(), corpus.size(), rounds);
    }
    std::printf("共 %ld 个变异输入，没有崩溃\n", total);
    FuzzTearDown();
    return 0;
}
