#include "engine/persistent_files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/log.h"

namespace fs = std::filesystem;

namespace {
std::string& folder() {
    static std::string f = PersistentFiles::DefaultFolder();
    return f;
}
bool crashBeforeRename = false;
int failedWrites = 0;
bool inBatch = false;
int failedAtBatchStart = 0;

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

bool PersistentFiles::Present(const std::string& name) {
    if (!validName(name)) return false;
    std::error_code ec;
    return fs::exists(fs::symlink_status(PathOf(name), ec));
}

bool PersistentFiles::Exists(const std::string& name) {
    if (!validName(name)) return false;
    std::error_code ec;
    return fs::is_regular_file(PathOf(name), ec);
}

std::optional<std::string> PersistentFiles::ReadAllText(const std::string& name, std::string* why) {
    std::string path = PathOf(name);
    auto fail = [&](const std::string& reason) -> std::optional<std::string> {
        Log::Error("无法读取文件: " + path + "（" + reason + "）");
        if (why) *why = reason;
        return std::nullopt;
    };
    if (!validName(name)) return fail("非法文件名");
    // Non-blocking open, so a FIFO put in place of a save cannot hang the game.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fail(errno == ENOENT ? "文件不存在" : std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        return fail(std::strerror(err));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(S_ISDIR(st.st_mode) ? "是一个文件夹，不是普通文件" : "不是普通文件");
    }
    if (st.st_size > off_t(kMaxFileBytes)) {
        ::close(fd);
        return fail("文件过大");
    }
    std::string text;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            ::close(fd);
            return fail(std::strerror(err));
        }
        if (n == 0) break;
        text.append(buf, size_t(n));
        if (text.size() > kMaxFileBytes) {
            ::close(fd);
            return fail("文件过大");
        }
    }
    ::close(fd);
    return text;
}

bool PersistentFiles::WriteAllText(const std::string& name, const std::string& text, std::string* why) {
    auto fail = [&](const std::string& reason) {
        ++failedWrites;
        if (why) *why = reason;
        return false;
    };
    if (!validName(name)) {
        Log::Error("拒绝写入非法文件名: " + name);
        return fail("非法文件名");
    }
    std::error_code ec;
    fs::create_directories(folder(), ec);
    std::string target = PathOf(name);
    std::string tmp = target + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::string reason = std::strerror(errno);
        Log::Error("无法写入文件: " + target + "（" + reason + "）");
        return fail(reason);
    }
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            std::string reason = n < 0 ? std::strerror(errno) : "写入中断";
            ::close(fd);
            ::unlink(tmp.c_str());
            Log::Error("写入文件失败: " + target + "（" + reason + "）");
            return fail(reason);
        }
        done += size_t(n);
    }
    bool synced = ::fsync(fd) == 0;
    std::string reason = synced ? "" : std::strerror(errno);
    if (::close(fd) != 0 && synced) {
        synced = false;
        reason = std::strerror(errno);
    }
    if (!synced) {
        ::unlink(tmp.c_str());
        Log::Error("写入文件失败: " + target + "（" + reason + "）");
        return fail(reason);
    }
    if (crashBeforeRename) return fail("模拟崩溃");  // the temporary file stays, as after a crash
    if (std::rename(tmp.c_str(), target.c_str()) != 0) {
        std::string why2 = std::strerror(errno);
        ::unlink(tmp.c_str());
        Log::Error("无法替换文件: " + target + "（" + why2 + "）");
        return fail(why2);
    }
    return true;
}

bool PersistentFiles::Delete(const std::string& name, std::string* why) {
    if (!validName(name)) {
        if (why) *why = "非法文件名";
        return false;
    }
    std::error_code ec;
    bool removed = fs::remove(PathOf(name), ec);
    if (ec && why) *why = ec.message();
    return removed;
}

bool PersistentFiles::Rename(const std::string& from, const std::string& to) {
    if (!validName(from) || !validName(to)) return false;
    std::error_code ec;
    fs::remove_all(PathOf(to), ec);
    fs::rename(PathOf(from), PathOf(to), ec);
    return !ec;
}

int PersistentFiles::FailedWrites() { return failedWrites; }
void PersistentFiles::ResetFailedWrites() { failedWrites = 0; }

// First form: the batch's files are written one by one as they come; the
// batch only tells whether every one of them landed.
void PersistentFiles::BeginBatch() {
    inBatch = true;
    failedAtBatchStart = failedWrites;
}
bool PersistentFiles::CommitBatch(std::string* why) {
    inBatch = false;
    bool ok = failedWrites == failedAtBatchStart;
    if (!ok && why) *why = "部分文件写入失败";
    return ok;
}
void PersistentFiles::AbortBatch() { inBatch = false; }
bool PersistentFiles::InBatch() { return inBatch; }
