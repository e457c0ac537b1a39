#pragma once
#include <optional>
#include <string>

// Files in the game's one data folder. Names are plain file names: anything
// with a path separator, ".." or a control character is refused, and so are
// the folder's own bookkeeping names (the lock, the batch record, temporary
// files). Every write lands whole or not at all: a fresh temporary file that
// never follows a link, flushed to disk, renamed over the old one, then the
// folder flushed too.
//
// The folder belongs to one game at a time: the first use takes a lock on it
// (held until the folder changes or the process ends), finishes or rolls back
// a save-all that was cut off, and removes leftover temporary files. While
// another game holds the lock, reads still work but every write is refused.
class PersistentFiles {
public:
    // The folder used by every instance; created on first write.
    static void SetFolder(const std::string& folder);
    static const std::string& Folder();
    // --data-dir, else $XDG_DATA_HOME/slime-dungeon, else ~/.local/share/slime-dungeon.
    static std::string DefaultFolder();

    // Takes the folder for this game now (creating it), so a front end can
    // refuse to start when another game has it. `busy`: another game holds it.
    enum class Lock { held, busy, failed };
    static Lock LockFolder(std::string* why = nullptr);
    // Lets the folder go (the lock and any open batch); the next use takes it
    // again and recovers it, as a new start would.
    static void ReleaseFolder();
    static bool FolderLocked();
    // Why the folder cannot be written (its lock file cannot be made or taken), said in
    // words a player can act on; empty while it is held.
    static std::string FolderProblem();

    // A regular file of that name.
    static bool Exists(const std::string& name);
    // Anything of that name (a folder or a FIFO too), so a reader can say what is wrong.
    static bool Present(const std::string& name);
    // Failures say why in `why` (the system's reason: "文件不存在", "不是普通文件",
    // permission denied, disk full...). Reading never blocks on a FIFO or device.
    static std::optional<std::string> ReadAllText(const std::string& name, std::string* why = nullptr);
    // Present() and then ReadAllText() in one step: nothing there sets `missing`
    // and is no failure (not logged); it is looked for only when the open fails.
    static std::optional<std::string> ReadIfPresent(const std::string& name, bool& missing,
                                                    std::string* why = nullptr);
    static bool WriteAllText(const std::string& name, const std::string& text, std::string* why = nullptr);
    // The same, keeping the text without a copy when a batch holds it.
    static bool WriteAllText(const std::string& name, std::string&& text, std::string* why = nullptr);
    static bool Delete(const std::string& name, std::string* why = nullptr);
    // Renames within the folder, replacing `to` (a folder in the way is removed
    // first). Not part of a batch: it happens at once.
    static bool Rename(const std::string& from, const std::string& to);
    // A log file of the folder, opened to be written from its start, outside any batch:
    // a regular file only, never through a link, never blocking on a FIFO or device.
    // -1 with the reason in `why` when it cannot be.
    static int OpenLog(const std::string& name, std::string* why = nullptr);
    // Larger files are refused: no save or setting comes near this.
    static constexpr size_t kMaxFileBytes = 64u << 20;

    // Save-all writes many files as one step. Between BeginBatch and
    // CommitBatch, writes and deletes of the folder (the stored settings too)
    // are kept in memory, and reads see them; CommitBatch lands them all or
    // none and says why when it fails. Nested batches land with the outermost.
    static void BeginBatch();
    static bool CommitBatch(std::string* why = nullptr);
    static void AbortBatch();
    static bool InBatch();
    // Runs `write` once, just before the open batch lands, still inside it: a file
    // written many times during the batch (the stored settings) is encoded once.
    // Forgotten when the batch is abandoned.
    static void BeforeCommit(void (*write)());
    // A run that saves far faster than a disk flushes (the time away played at once):
    // while held, a committed batch is kept in memory, merged over the one kept
    // before, and reads see it; LandHeld lands it as one batch. Whatever is on disk
    // is still one whole save. A write or delete outside a batch lands it first, and
    // releasing the hold lands it.
    static void HoldLandings(bool hold);
    static bool HoldingLandings();
    static bool LandHeld(std::string* why = nullptr);

    // Writes that failed since the last reset, so a front end can report them at exit.
    static int FailedWrites();
    static void ResetFailedWrites();
    static std::string PathOf(const std::string& name);

    // The folder's own files.
    static constexpr const char* kLockName = "slime-dungeon.lock";
    static constexpr const char* kBatchRecordName = "save-batch.journal";
    // The batch record's bytes as recovery reads them: the files it would
    // finish, or nothing when the record is incomplete or damaged.
    static std::optional<int> ParseBatchRecord(const std::string& text);

    // Test hooks: stop a write as a crash would, leaving the disk as it is.
    // A single write stops after its temporary file; a batch at `point`.
    enum class CrashPoint { none, beforeRecord, afterRecord, afterFirstRename };
    static void SimulateCrashBeforeRename(bool on);
    static void SimulateCrash(CrashPoint point);
};
