/*
 * Picks the folder of the game's read-only data and loads whole files from it as raw bytes. The
 * root is one string for the whole process, "data" until SetRoot changes it; FindDefaultRoot only
 * returns a path, so the caller has to pass it on.
 */
#include "engine/resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/log.h"

namespace fs = std::filesystem;

namespace {
std::string& root() {
    static std::string r = "data";
    return r;
}
}  // namespace

void Resources::SetRoot(const std::string& r) { root() = r; }
const std::string& Resources::Root() { return root(); }

std::string Resources::FindDefaultRoot(const std::string& exePath, const std::string& fromExe,
                                       const std::string& installed) {
    std::error_code ec;
    // Links are resolved first, so a linked executable is searched for where it really lies:
    // /opt/game/build/app tries /opt/game/build/data, then /opt/game/data.
    fs::path dir = fs::weakly_canonical(fs::path(exePath), ec).parent_path();
    std::vector<fs::path> candidates{dir / "data", dir.parent_path() / "data"};
    if (!fromExe.empty()) candidates.push_back(dir / fromExe);
    if (!installed.empty()) candidates.push_back(installed);
    for (const fs::path& candidate : candidates)
        if (fs::is_directory(candidate / "Json", ec)) return candidate.lexically_normal().string();
    return "data";
}

std::string Resources::PathOf(const std::string& path) { return (fs::path(root()) / path).string(); }

std::optional<std::string> Resources::LoadText(const std::string& path) {
    if (path.find("..") != std::string::npos) {
        Log::Error("拒绝读取资源: " + path);
        return std::nullopt;
    }
    // Only a regular file of sane size: a FIFO would block the start, a huge file eat memory.
    std::error_code ec;
    fs::path p = PathOf(path);
    if (!fs::is_regular_file(p, ec) || fs::file_size(p, ec) > kMaxResourceBytes || ec) return std::nullopt;
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;  // the caller says what was missing
    std::ostringstream ss;
    // An empty file sets the stream's fail bit here, yet str() still returns an empty string, not
    // nullopt.
    ss << in.rdbuf();
    return ss.str();
}
