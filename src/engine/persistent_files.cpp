#include "engine/persistent_files.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include <cerrno>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include "engine/json_record.h"
#include "engine/log.h"

namespace fs = std::filesystem;

namespace {
constexpr size_t kMaxRecordBytes = 1u << 20;
constexpr const char* kTempMark = ".tmp-";
constexpr size_t kTempSuffix = 10;

// The default is worked out on first use; SetFolder later assigns through the returned reference.
std::string& folder() {
    static std::string f = PersistentFiles::DefaultFolder();
    return f;
}

// The folder as this process holds it.
struct Held {
    enum State { unopened, open, busy } state = unopened;
    int dirFd = -1;
    int lockFd = -1;
    bool pending = false;  // a landed batch record whose renames are not all done
    // A folder in memory (tmpfs) goes with the machine whatever is flushed; the
    // renames alone keep a save all or nothing for the process.
    bool flushes = true;
    bool busyLogged = false;
};
Held held;
// Why the folder could not be taken for writing the last time it was tried; empty once it was.
std::string folderProblem;

// One staged change of a batch: a write (text) or a delete (no text).
struct Step {
    std::string name;
    std::optional<std::string> text;
    std::string temp;
    bool regular = false;  // seen as a regular file just before landing: no folder in the way
};
struct Batch {
    int depth = 0;
    std::vector<Step> steps;
    std::unordered_map<std::string, size_t> index;
    std::vector<void (*)()> beforeCommit;
};
Batch batch;
// Committed batches kept while landings are held, merged into one.
Batch keptBatch;
bool holdLandings = false;

bool crashBeforeRename = false;
PersistentFiles::CrashPoint crashPoint = PersistentFiles::CrashPoint::none;
int failedWrites = 0;

std::string errnoText(int err) { return std::strerror(err); }

// Matches a dot, a name of at least one character, the mark and ten characters from 0-9 and a-z.
// For .a.tmp-0123456789 the size is 17, exactly the minimum, and the mark is looked for at 17 - 10
// - 5 = 2.
bool isTempName(const std::string& name) {
    if (name.size() < 2 + std::strlen(kTempMark) + kTempSuffix || name[0] != '.') return false;
    size_t mark = name.size() - kTempSuffix - std::strlen(kTempMark);
    if (name.compare(mark, std::strlen(kTempMark), kTempMark) != 0) return false;
    for (size_t i = name.size() - kTempSuffix; i < name.size(); ++i)
        if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'z'))) return false;
    return true;
}

bool plainName(const std::string& name) {
    if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
    // Unsigned, so that the bytes of UTF-8 names, 0x80 and up, do not compare as negative and fail
    // the control character test.
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    return true;
}

// A name the game may use: plain, and none of the folder's own.
bool validName(const std::string& name) {
    // The lock, the record and temporary names are refused so that a caller cannot replace files
    // the save steps rely on.
    return plainName(name) && name != PersistentFiles::kLockName && name != PersistentFiles::kBatchRecordName &&
           !isTempName(name);
}

// Names written by an older build ("NAME.tmp") are leftovers as well.
bool isLeftover(const std::string& name) {
    if (isTempName(name)) return true;
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0 && plainName(name);
}

std::string randomSuffix() {
    // Not the game's Random: a save must not change the seeded run.
    static uint64_t state = uint64_t(::getpid()) * 0x9E3779B97F4A7C15ull ^
                            uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    // A splitmix64 step: the state moves on by a fixed odd constant and the shifts and
    // multiplications scramble a copy of it. Ten base-36 digits are then taken from the low end. A
    // clash is still possible, and writeTemp handles it.
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    std::string s;
    for (size_t i = 0; i < kTempSuffix; ++i, z /= 36) s += "0123456789abcdefghijklmnopqrstuvwxyz"[z % 36];
    return s;
}

bool syncFolder(std::string& why) {
    if (!held.flushes || ::fsync(held.dirFd) == 0) return true;
    why = "无法同步文件夹: " + errnoText(errno);
    return false;
}

bool writeAll(int fd, const std::string& text, std::string& why) {
    size_t done = 0;
    while (done < text.size()) {
        // write may accept only part of the text. With 10 bytes and 4 taken, done becomes 4 and
        // the next call offers the remaining 6. Empty text skips the loop and succeeds.
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why = n < 0 ? errnoText(errno) : "写入中断";
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// The text in a fresh temporary file beside `name`, flushed to disk. Never
// follows a link and never reuses a file that is already there.
// Writes the text, flushes it where the folder keeps it, and closes the file.
bool writeFlushClose(int fd, const std::string& text, std::string& why) {
    bool ok = writeAll(fd, text, why);
    if (ok && held.flushes && ::fsync(fd) != 0) {
        ok = false;
        why = errnoText(errno);
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = errnoText(errno);
    }
    return ok;
}

bool writeTemp(const std::string& name, const std::string& text, std::string& temp, std::string& why) {
    int fd = -1;
    for (int attempt = 0; attempt < 32 && fd < 0; ++attempt) {
        temp = "." + name + kTempMark + randomSuffix();
        fd = ::openat(held.dirFd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST && errno != EINTR) break;
    }
    if (fd < 0) {
        why = errnoText(errno);
        temp.clear();
        return false;
    }
    bool ok = writeFlushClose(fd, text, why);
    if (!ok) {
        ::unlinkat(held.dirFd, temp.c_str(), 0);
        temp.clear();
    }
    return ok;
}

// A folder where the file should be cannot be replaced by a rename.
bool targetWritable(const std::string& name, std::string& why) {
    struct stat st {};
    // A link is judged as itself, since a rename replaces the link and not what it points to. A
    // missing target passes, because the write will create it.
    if (::fstatat(held.dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
        why = "是一个文件夹，不是普通文件";
        return false;
    }
    return true;
}

// The record: the renames and deletes of one batch, in order.
std::string recordText(const std::vector<Step>& steps) {
    // Writing a and deleting b gives a batch list of two objects, the first with write and from,
    // the second with delete, and files set to 2. parseRecord compares that number with the length
    // of the list.
    OrderedJson list = OrderedJson::array();
    for (const Step& s : steps) {
        if (s.text)
            list.push_back(OrderedJson{{"write", s.name}, {"from", s.temp}});
        else
            list.push_back(OrderedJson{{"delete", s.name}});
    }
    OrderedJson j{{"batch", std::move(list)}, {"files", steps.size()}};
    return j.dump();
}

// All or nothing: one bad item rejects the whole record, so recovery never starts on a partial
// list. The names are checked again here because applySteps hands them straight to renameat and
// unlinkat.
std::optional<std::vector<Step>> parseRecord(const std::string& text) {
    auto j = ParseJsonText(text);
    if (!j || !j->is_object()) return std::nullopt;
    auto list = j->find("batch");
    auto files = j->find("files");
    if (list == j->end() || !list->is_array() || files == j->end() || !files->is_number_unsigned() ||
        files->get<unsigned long long>() != list->size())
        return std::nullopt;
    std::vector<Step> steps;
    for (const auto& item : *list) {
        if (!item.is_object()) return std::nullopt;
        Step s;
        auto w = item.find("write"), from = item.find("from"), d = item.find("delete");
        if (w != item.end() && from != item.end() && w->is_string() && from->is_string() && item.size() == 2) {
            s.name = w->get<std::string>();
            s.temp = from->get<std::string>();
            // The contents are in the temporary file; an empty string is enough to mark the step
            // as a write.
            s.text = std::string();
            if (!isTempName(s.temp)) return std::nullopt;
        } else if (d != item.end() && d->is_string() && item.size() == 1) {
            s.name = d->get<std::string>();
        } else {
            return std::nullopt;
        }
        if (!validName(s.name)) return std::nullopt;
        steps.push_back(std::move(s));
    }
    return steps;
}

// Renames and deletes of a landed record. Safe to run again after a crash half
// way: a temporary file already renamed is simply no longer there.
bool applySteps(const std::vector<Step>& steps, std::string& why, bool stopAfterFirst = false) {
    for (const Step& s : steps) {
        if (s.text) {
            if (::renameat(held.dirFd, s.temp.c_str(), held.dirFd, s.name.c_str()) != 0 && errno != ENOENT) {
                why = "无法替换文件 " + s.name + ": " + errnoText(errno);
                return false;
            }
        } else if (::unlinkat(held.dirFd, s.name.c_str(), 0) != 0 && errno != ENOENT) {
            why = "无法删除文件 " + s.name + ": " + errnoText(errno);
            return false;
        }
        // Stops with one step applied and the record still on disk, the state a crash at this
        // point would leave.
        if (stopAfterFirst) {
            why = "模拟崩溃";
            return false;
        }
    }
    // One sync covers all the steps. It has to come before the record is removed, or a power loss
    // could undo changes that nothing lists any more.
    return syncFolder(why);
}

std::optional<std::string> readRecordFile() {
    // O_NONBLOCK keeps the open from waiting for a writer if a FIFO has this name.
    int fd = ::openat(held.dirFd, PersistentFiles::kBatchRecordName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::string text;
    // Anything but a regular file within the size limit gives empty text, not nullopt, so
    // finishRecord still knows that something is there.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && size_t(st.st_size) <= kMaxRecordBytes) {
        char buf[8192];
        ssize_t n;
        while ((n = ::read(fd, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
            if (n > 0) text.append(buf, size_t(n));
    }
    ::close(fd);
    return text;
}

bool removeRecord(std::string& why) {
    if (::unlinkat(held.dirFd, PersistentFiles::kBatchRecordName, 0) != 0 && errno != ENOENT) {
        // A folder of that name would block every save: it is no record, and ours to clear.
        std::error_code ec;
        // The comma expression runs remove_all and then tests ec. The branch is therefore taken
        // when unlink failed for a reason other than a folder in the way, or when clearing the
        // folder failed as well.
        if ((errno != EISDIR && errno != EPERM) ||
            (fs::remove_all(PersistentFiles::PathOf(PersistentFiles::kBatchRecordName), ec), ec)) {
            why = "无法删除保存记录: " + (ec ? ec.message() : errnoText(errno));
            return false;
        }
    }
    // Durable, so a finished delete can never be replayed over a later write.
    return syncFolder(why);
}

// A landed record is finished; anything else of a cut-off save is undone.
bool finishRecord(std::string& why) {
    auto text = readRecordFile();
    struct stat st {};
    // A link, for example, cannot be opened here but still occupies the name, so the entry itself
    // is looked for when there is no text.
    bool present = text || ::fstatat(held.dirFd, PersistentFiles::kBatchRecordName, &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!present) {
        held.pending = false;
        return true;
    }
    auto steps = text ? parseRecord(*text) : std::nullopt;
    if (steps) {
        if (!applySteps(*steps, why)) {
            // Leaves the record owed, so that readyToWrite comes back here before the next write.
            held.pending = true;
            return false;
        }
        Log::Debug("上次保存在中途停下，已把它完成（" + std::to_string(steps->size()) + " 个文件）");
    } else {
        Log::Error("上次保存没有完成，已回到它之前的存档: " + PersistentFiles::PathOf(PersistentFiles::kBatchRecordName));
    }
    if (!removeRecord(why)) {
        held.pending = true;
        return false;
    }
    held.pending = false;
    return true;
}

void removeLeftovers() {
    // closedir also closes the descriptor given to fdopendir, so it gets a duplicate and
    // held.dirFd stays open. The duplicate shares its read position with the original, hence the
    // rewind.
    int fd = ::dup(held.dirFd);
    if (fd < 0) return;
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return;
    }
    ::rewinddir(d);
    // Names are gathered first so that the folder does not change while it is being read.
    std::vector<std::string> found;
    while (dirent* e = ::readdir(d))
        if (isLeftover(e->d_name)) found.push_back(e->d_name);
    ::closedir(d);
    for (const auto& name : found)
        if (::unlinkat(held.dirFd, name.c_str(), 0) == 0) Log::Debug("已删除中断的写入留下的临时文件: " + name);
    std::string why;
    if (!found.empty()) syncFolder(why);
}

void recover() {
    // The record goes first, because its renames need temporary files that removeLeftovers would
    // delete.
    std::string why;
    if (!finishRecord(why)) Log::Error("无法完成上次中断的保存: " + why);
    removeLeftovers();
}

std::string busyText() {
    return "数据文件夹正被另一个游戏使用: " + folder() + "。请先关闭另一个游戏，或用 --data-dir 指定另一个文件夹。";
}

// Takes the folder for this process. Reads of a folder that is not there need
// nothing; writes create it.
bool ensureOpen(bool forWrite, std::string* why = nullptr) {
    if (held.state == Held::open) return true;
    if (held.state == Held::busy && !forWrite) return false;
    std::error_code ec;
    if (forWrite)
        fs::create_directories(folder(), ec);
    else if (!fs::is_directory(folder(), ec))
        return false;
    int dirFd = ::open(folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        if (why) *why = errnoText(errno);
        return false;
    }
    // A link or a folder of the lock's name blocks every save until it is removed: say so,
    // with its path, rather than let it pass for a full disk.
    struct stat st {};
    std::string lockPath = PersistentFiles::PathOf(PersistentFiles::kLockName);
    if (::fstatat(dirFd, PersistentFiles::kLockName, &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) {
        std::string kind = S_ISLNK(st.st_mode) ? "是一个链接" : S_ISDIR(st.st_mode) ? "是一个文件夹" : "不是文件";
        std::string text = "锁文件不是普通文件（" + kind + "），请删除它后再保存: " + lockPath;
        if (text != folderProblem) Log::Error(text);  // once, not at every read
        folderProblem = text;
        if (why) *why = folderProblem;
        ::close(dirFd);
        return false;
    }
    int lockFd = ::openat(dirFd, PersistentFiles::kLockName, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (lockFd < 0) {
        folderProblem = "无法创建锁文件 " + lockPath + ": " + errnoText(errno);
        if (why) *why = folderProblem;
        ::close(dirFd);
        return false;
    }
    int r;
    while ((r = ::flock(lockFd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (r != 0 && (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS)) {
        // A file system without locks (some network shares): saving unguarded beats never saving.
        Log::Error("数据文件夹不支持加锁，无法防止两个游戏同时使用它: " + folder() + "（" + errnoText(errno) + "）");
        r = 0;
    }
    if (r != 0) {
        int err = errno;
        ::close(lockFd);
        ::close(dirFd);
        if (err == EWOULDBLOCK) {
            held.state = Held::busy;
            if (!held.busyLogged) Log::Error(busyText());
            held.busyLogged = true;
            folderProblem = busyText();
        } else {
            folderProblem = "无法锁定数据文件夹: " + errnoText(err);
        }
        if (why) *why = folderProblem;
        return false;
    }
    folderProblem.clear();
    held.state = Held::open;
    held.dirFd = dirFd;
    held.lockFd = lockFd;
    struct statfs fsInfo {};
    held.flushes = !(::fstatfs(dirFd, &fsInfo) == 0 && (fsInfo.f_type == TMPFS_MAGIC || fsInfo.f_type == RAMFS_MAGIC));
    recover();
    return true;
}

// The folder held, and a cut-off batch finished first: a write must not land
// under renames still owed to the saved set.
bool readyToWrite(std::string& why) {
    if (!ensureOpen(true, &why)) return false;
    return !held.pending || finishRecord(why);
}

// Returns false so that a caller can count the failure, pass on the reason and return in one
// statement.
bool failWrite(std::string* why, const std::string& reason) {
    ++failedWrites;
    if (why) *why = reason;
    return false;
}

const Step* staged(const std::string& name) {
    if (batch.depth > 0)
        if (auto it = batch.index.find(name); it != batch.index.end()) return &batch.steps[it->second];
    if (keptBatch.steps.empty()) return nullptr;
    auto it = keptBatch.index.find(name);
    return it == keptBatch.index.end() ? nullptr : &keptBatch.steps[it->second];
}

void stageInto(Batch& b, const std::string& name, std::optional<std::string> text) {
    auto [it, added] = b.index.try_emplace(name, b.steps.size());
    if (added)
        b.steps.push_back(Step{name, std::move(text), {}});
    else
        b.steps[it->second].text = std::move(text);
}
void stage(const std::string& name, std::optional<std::string> text) { stageInto(batch, name, std::move(text)); }

// A write outside a batch must not be overwritten later by an older kept one.
void landKept() {
    if (!keptBatch.steps.empty()) PersistentFiles::LandHeld();
}

void dropBatch() {
    batch.depth = 0;
    batch.steps.clear();
    batch.index.clear();
    batch.beforeCommit.clear();
}

void unlinkTemps(const std::vector<Step>& steps) {
    for (const Step& s : steps)
        if (!s.temp.empty()) ::unlinkat(held.dirFd, s.temp.c_str(), 0);
}

// What this process last found or left under a name, with the file's identity
// then: while the file keeps it, it holds those bytes, so a save-all need not
// read back the files it did not change. A file changed again within the clock
// tick in which it was seen keeps its times, so an entry that young is trusted
// only to say that the bytes differ (writing them again ends the same).
struct Seen {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{}, ctime{};
    timespec at{};
    std::string bytes;
};
std::unordered_map<std::string, Seen> seen;

bool sameFile(const struct stat& st, const Seen& s) {
    return S_ISREG(st.st_mode) && st.st_dev == s.dev && st.st_ino == s.ino && st.st_size == s.size &&
           st.st_mtim.tv_sec == s.mtime.tv_sec && st.st_mtim.tv_nsec == s.mtime.tv_nsec &&
           st.st_ctim.tv_sec == s.ctime.tv_sec && st.st_ctim.tv_nsec == s.ctime.tv_nsec;
}
// Seen well after its last change: later changes would have moved its times.
// Whole-second times may stand for a coarser clock than that.
bool settled(const Seen& s) {
    long long ns = (long long)(s.at.tv_sec - s.ctime.tv_sec) * 1000000000ll + (s.at.tv_nsec - s.ctime.tv_nsec);
    return ns >= (s.ctime.tv_nsec != 0 ? 20000000ll : 3000000000ll);
}
void remember(const std::string& name, const struct stat& st, std::string bytes) {
    Seen& s = seen[name];
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtime = st.st_mtim;
    s.ctime = st.st_ctim;
    ::clock_gettime(CLOCK_REALTIME_COARSE, &s.at);
    s.bytes = std::move(bytes);
}

// Whether the folder already holds exactly these bytes under that name, as a
// regular file (a link or anything else is replaced, as a write would).
// `regular`: a regular file was found there.
bool holds(const std::string& name, const std::string& text, bool& regular) {
    if (auto it = seen.find(name); it != seen.end()) {
        struct stat st {};
        if (::fstatat(held.dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(st, it->second)) {
            regular = true;
            if (it->second.bytes != text) return false;
            if (settled(it->second)) return true;
        }
    }
    int fd = ::openat(held.dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    regular = same;
    same = same && size_t(st.st_size) == text.size();
    char buf[16384];
    for (size_t done = 0; same && done < text.size();) {
        ssize_t n = ::read(fd, buf, std::min(sizeof buf, text.size() - done));
        if (n < 0 && errno == EINTR) continue;
        same = n > 0 && std::memcmp(buf, text.data() + done, size_t(n)) == 0;
        done += n > 0 ? size_t(n) : 0;
    }
    ::close(fd);
    if (same) remember(name, st, text);
    return same;
}

// What a landed batch left: the written files as they now stand, the deleted ones gone.
void rememberLanded(std::vector<Step>& steps) {
    for (Step& s : steps) {
        struct stat st {};
        if (s.text && ::fstatat(held.dirFd, s.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            remember(s.name, st, std::move(*s.text));
        else
            seen.erase(s.name);
    }
}

// The record, written where recovery reads it: one cut short is no record
// (no part of its text short of the end parses), so the batch rolls back, as
// when none was written. The files it names were flushed before it.
bool writeRecord(const std::string& text, std::string& why) {
    int fd = ::openat(held.dirFd, PersistentFiles::kBatchRecordName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0644);
    if (fd < 0) {
        // Something already there (a record another start could not remove): replaced whole.
        std::string temp;
        if (!writeTemp(PersistentFiles::kBatchRecordName, text, temp, why)) return false;
        if (::renameat(held.dirFd, temp.c_str(), held.dirFd, PersistentFiles::kBatchRecordName) == 0) return true;
        why = errnoText(errno);
        ::unlinkat(held.dirFd, temp.c_str(), 0);
        return false;
    }
    bool ok = writeFlushClose(fd, text, why);
    if (!ok) ::unlinkat(held.dirFd, PersistentFiles::kBatchRecordName, 0);
    return ok;
}

// Lands a set of changes: temporary files, the record, the renames. A file
// that already holds its new bytes is left as it is: the folder ends the same,
// and the files that do change still land all or none.
bool land(std::vector<Step>& steps, std::string& why, PersistentFiles::CrashPoint crashAt) {
    if (!readyToWrite(why)) return false;
    std::erase_if(steps, [](Step& s) { return s.text && holds(s.name, *s.text, s.regular); });
    if (steps.empty()) return true;
    for (Step& s : steps) {
        if (!s.text) continue;
        std::string reason;
        if ((!s.regular && !targetWritable(s.name, reason)) || !writeTemp(s.name, *s.text, s.temp, reason)) {
            unlinkTemps(steps);
            why = s.name + ": " + reason;
            return false;
        }
    }
    if (crashAt == PersistentFiles::CrashPoint::beforeRecord) {
        why = "模拟崩溃";
        return false;
    }
    if (!writeRecord(recordText(steps), why)) {
        unlinkTemps(steps);
        why = "无法写入保存记录: " + why;
        return false;
    }
    // From here the new set is the saved one: a crash is finished at the next start.
    held.pending = true;
    if (!syncFolder(why)) return false;
    if (crashAt == PersistentFiles::CrashPoint::afterRecord) {
        why = "模拟崩溃";
        return false;
    }
    if (!applySteps(steps, why, crashAt == PersistentFiles::CrashPoint::afterFirstRename)) return false;
    if (!removeRecord(why)) return false;
    held.pending = false;
    rememberLanded(steps);
    return true;
}
}  // namespace

void PersistentFiles::SetFolder(const std::string& f) {
    // Naming the current folder again keeps the lock and an open batch; a real change gives up
    // both.
    if (f == folder()) return;
    ReleaseFolder();
    folder() = f;
}
const std::string& PersistentFiles::Folder() { return folder(); }

// An unset or empty variable falls through to the next choice. With HOME=/home/u and no
// XDG_DATA_HOME the result is /home/u/.local/share/slime-dungeon; with neither, the folder is
// relative to the working directory.
std::string PersistentFiles::DefaultFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (fs::path(xdg) / "slime-dungeon").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "slime-dungeon").string();
    return "slime-dungeon-data";
}

PersistentFiles::Lock PersistentFiles::LockFolder(std::string* why) {
    if (ensureOpen(true, why)) return Lock::held;
    return held.state == Held::busy ? Lock::busy : Lock::failed;
}

void PersistentFiles::ReleaseFolder() {
    landKept();  // kept for this folder, not the next
    if (batch.depth > 0) {
        Log::Error("数据文件夹已更换，未提交的保存被放弃");
        dropBatch();
    }
    if (held.lockFd >= 0) ::close(held.lockFd);
    if (held.dirFd >= 0) ::close(held.dirFd);
    held = Held{};
    seen.clear();
    folderProblem.clear();
}

bool PersistentFiles::FolderLocked() { return held.state == Held::open; }
std::string PersistentFiles::FolderProblem() { return held.state == Held::open ? std::string() : folderProblem; }

int PersistentFiles::OpenLog(const std::string& name, std::string* why) {
    auto fail = [&](const std::string& reason) {
        if (why) *why = reason;
        return -1;
    };
    if (!validName(name)) return fail("非法文件名");
    std::error_code ec;
    fs::create_directories(folder(), ec);
    // Not truncated on opening: only a file found to be a regular one is emptied.
    int fd = ::open(PathOf(name).c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    // ELOOP: a link; ENXIO: a FIFO that nobody reads, which a blocking open would wait on.
    if (fd < 0)
        return fail(errno == ELOOP   ? "是一个链接，不是普通文件"
                    : errno == ENXIO ? "不是普通文件"
                                     : std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::ftruncate(fd, 0) != 0) {
        std::string reason = S_ISDIR(st.st_mode) ? "是一个文件夹，不是普通文件"
                             : st.st_mode && !S_ISREG(st.st_mode) ? "不是普通文件"
                                                                  : std::strerror(errno);
        ::close(fd);
        return fail(reason);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

void PersistentFiles::SimulateCrashBeforeRename(bool on) { crashBeforeRename = on; }
void PersistentFiles::SimulateCrash(CrashPoint point) { crashPoint = point; }

std::string PersistentFiles::PathOf(const std::string& name) {
    // What fs::path's operator/ gives, without building paths: every save asks.
    const std::string& f = folder();
    if (f.empty() || (!name.empty() && name[0] == '/')) return name;
    std::string path;
    path.reserve(f.size() + 1 + name.size());
    path += f;
    if (f.back() != '/') path += '/';
    path += name;
    return path;
}

// Links are not followed, so a folder or a dangling link counts as present. Exists follows links
// and accepts only a regular file.
bool PersistentFiles::Present(const std::string& name) {
    if (!validName(name)) return false;
    if (const Step* s = staged(name)) return bool(s->text);
    // The result does not matter, since the check goes by path. The call is made so that a cut-off
    // save is dealt with before the answer is given.
    ensureOpen(false);
    std::error_code ec;
    return fs::exists(fs::symlink_status(PathOf(name), ec));
}

bool PersistentFiles::Exists(const std::string& name) {
    if (!validName(name)) return false;
    if (const Step* s = staged(name)) return bool(s->text);
    ensureOpen(false);
    std::error_code ec;
    return fs::is_regular_file(PathOf(name), ec);
}

// With `missing`, what Present() would call absent is no failure: it is said
// there, without a word in the log. It is looked for only when the open fails.
namespace {
std::optional<std::string> readText(const std::string& name, std::string* why, bool* missing) {
    using PF = PersistentFiles;
    auto fail = [&](const std::string& reason) -> std::optional<std::string> {
        Log::Error("无法读取文件: " + PF::PathOf(name) + "（" + reason + "）");
        if (why) *why = reason;
        return std::nullopt;
    };
    auto absent = [&]() -> std::optional<std::string> {
        *missing = true;
        return std::nullopt;
    };
    if (!validName(name)) return missing ? absent() : fail("非法文件名");
    if (const Step* s = staged(name)) {
        if (s->text) return s->text;
        return missing ? absent() : fail("文件不存在");
    }
    ensureOpen(false);
    // Non-blocking open, so a FIFO put in place of a save cannot hang the game.
    // Through the held folder, as writes go (a shorter walk); by path while
    // another game holds it.
    constexpr int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = held.state == Held::open ? ::openat(held.dirFd, name.c_str(), flags) : ::open(PF::PathOf(name).c_str(), flags);
    if (fd < 0) {
        int err = errno;
        std::error_code ec;
        if (missing && !fs::exists(fs::symlink_status(PF::PathOf(name), ec))) return absent();
        return fail(err == ENOENT ? "文件不存在" : std::strerror(err));
    }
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
    if (st.st_size > off_t(PF::kMaxFileBytes)) {
        ::close(fd);
        return fail("文件过大");
    }
    // Read straight into the text, as large as the file said it was when opened:
    // saves are replaced whole, never grown in place, so that is all of it. A file
    // without a true size (one of the kernel's) is read to its end.
    std::string text(size_t(st.st_size) + 1, '\0');
    size_t got = 0;
    for (;;) {
        if (got == text.size()) {
            if (got > PF::kMaxFileBytes) {
                ::close(fd);
                return fail("文件过大");
            }
            text.resize(std::min(got * 2, PF::kMaxFileBytes + 1));
        }
        ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            ::close(fd);
            return fail(std::strerror(err));
        }
        if (n == 0) break;
        got += size_t(n);
        if (got == size_t(st.st_size)) break;
    }
    ::close(fd);
    text.resize(got);
    return text;
}
}  // namespace

std::optional<std::string> PersistentFiles::ReadAllText(const std::string& name, std::string* why) {
    return readText(name, why, nullptr);
}

std::optional<std::string> PersistentFiles::ReadIfPresent(const std::string& name, bool& missing, std::string* why) {
    missing = false;
    return readText(name, why, &missing);
}

bool PersistentFiles::WriteAllText(const std::string& name, const std::string& text, std::string* why) {
    if (!validName(name)) {
        Log::Error("拒绝写入非法文件名: " + name);
        return failWrite(why, "非法文件名");
    }
    if (batch.depth > 0) {
        stage(name, text);
        return true;
    }
    landKept();
    seen.erase(name);
    std::string target = PathOf(name);
    std::string reason;
    if (!readyToWrite(reason)) {
        Log::Error("无法写入文件: " + target + "（" + reason + "）");
        return failWrite(why, reason);
    }
    std::string temp;
    if (!targetWritable(name, reason) || !writeTemp(name, text, temp, reason)) {
        Log::Error("写入文件失败: " + target + "（" + reason + "）");
        return failWrite(why, reason);
    }
    if (crashBeforeRename) return failWrite(why, "模拟崩溃");  // the temporary file stays, as after a crash
    if (::renameat(held.dirFd, temp.c_str(), held.dirFd, name.c_str()) != 0) {
        reason = errnoText(errno);
        ::unlinkat(held.dirFd, temp.c_str(), 0);
        Log::Error("无法替换文件: " + target + "（" + reason + "）");
        return failWrite(why, reason);
    }
    if (!syncFolder(reason)) {
        Log::Error("写入文件失败: " + target + "（" + reason + "）");
        return failWrite(why, reason);
    }
    return true;
}

// Spares a copy of the text when it is staged; the rest, including the refusal of a bad name, is
// left to the other overload.
bool PersistentFiles::WriteAllText(const std::string& name, std::string&& text, std::string* why) {
    if (batch.depth > 0 && validName(name)) {
        stage(name, std::move(text));
        return true;
    }
    return WriteAllText(name, static_cast<const std::string&>(text), why);
}

bool PersistentFiles::Delete(const std::string& name, std::string* why) {
    if (!validName(name)) {
        if (why) *why = "非法文件名";
        return false;
    }
    if (batch.depth > 0) {
        bool there = Present(name);
        stage(name, std::nullopt);
        return there;
    }
    landKept();
    seen.erase(name);
    std::error_code ec;
    if (held.state != Held::open && !fs::is_directory(folder(), ec)) return false;  // nothing there to delete
    if (!ensureOpen(true, why)) return false;
    if (::unlinkat(held.dirFd, name.c_str(), 0) != 0) {
        int err = errno;
        if (err == EISDIR || err == EPERM) {
            // A folder in the way goes the way the old code removed it.
            bool removed = fs::remove(PathOf(name), ec);
            if (ec && why) *why = ec.message();
            return removed;
        }
        if (err != ENOENT && why) *why = errnoText(err);
        return false;
    }
    std::string reason;
    syncFolder(reason);
    return true;
}

bool PersistentFiles::Rename(const std::string& from, const std::string& to) {
    landKept();
    if (!validName(from) || !validName(to) || staged(from) || staged(to)) return false;
    if (!ensureOpen(true)) return false;
    seen.erase(from);
    seen.erase(to);
    std::error_code ec;
    fs::remove_all(PathOf(to), ec);
    if (::renameat(held.dirFd, from.c_str(), held.dirFd, to.c_str()) != 0) return false;
    std::string reason;
    return syncFolder(reason);
}

int PersistentFiles::FailedWrites() { return failedWrites; }
void PersistentFiles::ResetFailedWrites() { failedWrites = 0; }

// Applies the rules recovery uses, without touching the disk, and gives the number of changes.
std::optional<int> PersistentFiles::ParseBatchRecord(const std::string& text) {
    auto steps = parseRecord(text);
    if (!steps) return std::nullopt;
    return int(steps->size());
}

void PersistentFiles::BeginBatch() { ++batch.depth; }

namespace {
bool landSteps(std::vector<Step>& steps, std::string* why) {
    std::string reason;
    using CrashPoint = PersistentFiles::CrashPoint;
    CrashPoint crashAt = crashPoint == CrashPoint::none && crashBeforeRename ? CrashPoint::beforeRecord : crashPoint;
    if (land(steps, reason, crashAt)) return true;
    if (held.pending)
        Log::Error("保存没有全部完成，新的存档已记下，下次使用数据文件夹时完成: " + folder() + "（" + reason + "）");
    else
        Log::Error("保存失败，原来的存档保持不变: " + folder() + "（" + reason + "）");
    return failWrite(why, reason);
}
}  // namespace

bool PersistentFiles::CommitBatch(std::string* why) {
    if (batch.depth == 0) {
        if (why) *why = "没有进行中的保存";
        return false;
    }
    if (batch.depth > 1) {
        --batch.depth;
        return true;
    }
    // Still inside the batch, so what they write is staged with the rest.
    for (size_t i = 0; i < batch.beforeCommit.size(); ++i) batch.beforeCommit[i]();
    batch.depth = 0;
    std::vector<Step> steps = std::move(batch.steps);
    dropBatch();
    if (steps.empty()) return true;
    // Over what is kept: kept while held, else landed with it, the newer text winning.
    if (holdLandings || !keptBatch.steps.empty()) {
        for (Step& step : steps) stageInto(keptBatch, step.name, std::move(step.text));
        if (holdLandings) return true;
        steps = std::move(keptBatch.steps);
        keptBatch = Batch{};
    }
    return landSteps(steps, why);
}

void PersistentFiles::AbortBatch() { dropBatch(); }
void PersistentFiles::BeforeCommit(void (*write)()) {
    if (batch.depth == 0 || std::find(batch.beforeCommit.begin(), batch.beforeCommit.end(), write) !=
                                batch.beforeCommit.end())
        return;
    batch.beforeCommit.push_back(write);
}

void PersistentFiles::HoldLandings(bool hold) {
    holdLandings = hold;
    if (!hold) landKept();
}
bool PersistentFiles::HoldingLandings() { return holdLandings; }

bool PersistentFiles::LandHeld(std::string* why) {
    // A batch in hand lands it with its own commit.
    if (keptBatch.steps.empty() || batch.depth > 0) return true;
    std::vector<Step> steps = std::move(keptBatch.steps);
    keptBatch = Batch{};
    return landSteps(steps, why);
}
bool PersistentFiles::InBatch() { return batch.depth > 0; }
