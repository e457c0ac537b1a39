#include <cstdio>
#include <ctime>

#include "app/desktop/desktop.h"
#include "app/headless/headless.h"
#include "app/options.h"
#include "engine/engine.h"
#include "scenes/scenes.h"

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), UsageText());
        return 2;
    }
    if (options.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    Random::Seed(options.seedGiven ? options.seed : uint64_t(std::time(nullptr)));
    Resources::SetRoot(options.resources.empty() ? Resources::FindDefaultRoot(argv[0]) : options.resources);
    PersistentFiles::SetFolder(options.dataDir.empty() ? PersistentFiles::DefaultFolder() : options.dataDir);
    return options.headless ? RunHeadless(options) : RunDesktop(options);
}
