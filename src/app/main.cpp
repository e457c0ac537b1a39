#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "app/desktop/desktop.h"
#include "app/headless/headless.h"
#include "app/options.h"
#include "core/table_check.h"
#include "core/version.h"
#include "engine/engine.h"
#include "scenes/scenes.h"

namespace {
// Started from PATH, argv[0] is a bare name; the kernel knows where the file is.
std::string executablePath(const char* argv0) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(argv0) : self.string();
}
}  // namespace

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
    if (options.version) {
        std::printf("slime-dungeon %s\n", kGameVersion);
        return 0;
    }
    // Past a file-size limit (ulimit -f) a write fails with EFBIG and takes the failed-save
    // path, with its message and exit code, instead of the signal killing the game unsaid.
    std::signal(SIGXFSZ, SIG_IGN);
    Random::Seed(options.seedGiven ? options.seed : uint64_t(std::time(nullptr)));
    // The build defines where an installed game keeps its data.
    Resources::SetRoot(options.resources.empty()
                           ? Resources::FindDefaultRoot(executablePath(argv[0]), SLIME_DATA_FROM_BIN,
                                                        SLIME_INSTALLED_DATA)
                           : options.resources);
    PersistentFiles::SetFolder(options.dataDir.empty() ? PersistentFiles::DefaultFolder() : options.dataDir);
    // Damaged tables would start a broken game (a player with no life) that then saves itself.
    if (std::string why = CheckGameTables(); !why.empty()) {
        if (!options.headless) return RefuseToStartDesktop(why);
        std::fprintf(stderr, "[错误] %s\n游戏数据已损坏，无法开始。\n", why.c_str());
        return kExitDamagedData;
    }
    // Two games on one folder would overwrite each other's saves.
    if (std::string why; PersistentFiles::LockFolder(&why) == PersistentFiles::Lock::busy) {
        // The log line has already said why on stderr.
        return options.headless ? kExitFolderInUse : RefuseSharedFolderDesktop(why);
    }
    if (!options.headless) return RunDesktop(options);
    int code = RunHeadless(options);
    if (int failed = PersistentFiles::FailedWrites(); failed > 0 && code == 0) {
        std::fprintf(stderr, "[错误] 有 %d 次写入存档或设置失败（原因见上面的错误行），运行结果没有完整保存。\n", failed);
        return kExitWriteFailed;
    }
    return code;
}
