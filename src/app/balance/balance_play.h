#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json_record.h"

// Plays seeded runs without a window, the way a person would, and reports what
// happened: the measure the tables are tuned by.
namespace balance {

enum class Way { idle, player };

struct RunPlan {
    std::vector<int> difficulties;  // one run each, in one data folder; 6 is endless
    Way way = Way::idle;
    uint64_t seed = 1;
    double hours = 4;       // game time a run may take
    int stopAtFloor = 0;    // > 0: a run ends once it stands on this floor
    std::string dataDir;    // the folder the runs save into (tmpfs for speed)
    // A chain that climbs: after a won run the next one is one difficulty up,
    // after a lost one it is the same again; ends once `difficulties.back()` is won.
    bool climb = false;
    int maxRuns = 1;
    bool trace = false;  // every message the game posts, with its game time, to stderr
};

// Plays the plan; one JSON object per run, in order.
std::vector<OrderedJson> Play(const RunPlan& plan);

const char* WayName(Way way);
bool ParseWay(const std::string& text, Way& way);

}  // namespace balance
