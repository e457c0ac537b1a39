#include "engine/persistent_files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include "engine/log.h"

namespace fs = std::filesystem;

namespace {
std::string& folder() {
    static std::string f = PersistentFiles::DefaultFolder();
    return f;
}
bool crashBeforeRename = false;

bool validName(const std::string& name) {
    if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return false;
    if (name.find('\0') != std::string::npos) return false;
    return true;
}
}  // namespace

void PersistentFiles::SetFolder(const std::string& f) { folder() = f; }
const std::string& PersistentFiles::Folder() { return folder(); }

std::string PersistentFiles::DefaultFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (fs::path(xdg) / "slime-dungeon").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "slime-dungeon").string();
    return "slime-dungeon-data";
}

void PersistentFiles::SimulateCrashBeforeRename(bool on) { crashBeforeRename = on; }

std::string PersistentFiles::PathOf(const std::string& name) {
    return (fs::path(folder()) / name).string();
}

bool PersistentFiles::Exists(const std::string& name) {
    if (!validName(name)) return false;
    std::error_code ec;
    return fs::is_regular_file(PathOf(name), ec);
}

std::optional<std::string> PersistentFiles::ReadAllText(const std::string& name) {
    if (!validName(name)) {
        Log::Error("拒绝读取非法文件名: " + name);
        return std::nullopt;
    }
    std::ifstream in(PathOf(name), std::ios::binary);
    if (!in) {
        Log::Error("无法读取文件: " + PathOf(name));
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool PersistentFiles::WriteAllText(const std::string& name, const std::string& text) {
    if (!validName(name)) {
        Log::Error("拒绝写入非法文件名: " + name);
        return false;
    }
    std::error_code ec;
    fs::create_directories(folder(), ec);
    std::string target = PathOf(name);
    std::string tmp = target + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("无法写入文件: " + target);
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            ::close(fd);
            ::unlink(tmp.c_str());
            Log::Error("写入文件失败: " + target);
            return false;
        }
        done += size_t(n);
    }
    bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced) {
        ::unlink(tmp.c_str());
        Log::Error("写入文件失败: " + target);
        return false;
    }
    if (crashBeforeRename) return false;  // the temporary file stays, as after a crash
    if (std::rename(tmp.c_str(), target.c_str()) != 0) {
        ::unlink(tmp.c_str());
        Log::Error("无法替换文件: " + target);
        return false;
    }
    return true;
}

bool PersistentFiles::Delete(const std::string& name) {
    if (!validName(name)) return false;
    std::error_code ec;
    return fs::remove(PathOf(name), ec);
}
