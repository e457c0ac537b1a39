#pragma once
#include <optional>
#include <string>

// Files in the game's one data folder. Names are plain file names: anything
// with a path separator or ".." is refused. Writes replace the file atomically.
class PersistentFiles {
public:
    // The folder used by every instance; created on first write.
    static void SetFolder(const std::string& folder);
    static const std::string& Folder();
    // --data-dir, else $XDG_DATA_HOME/slime-dungeon, else ~/.local/share/slime-dungeon.
    static std::string DefaultFolder();

    // A regular file of that name.
    static bool Exists(const std::string& name);
    // Anything of that name (a folder or a FIFO too), so a reader can say what is wrong.
    static bool Present(const std::string& name);
    // Failures say why in `why` (the system's reason: "文件不存在", "不是普通文件",
    // permission denied, disk full...). Reading never blocks on a FIFO or device.
    static std::optional<std::string> ReadAllText(const std::string& name, std::string* why = nullptr);
    static bool WriteAllText(const std::string& name, const std::string& text, std::string* why = nullptr);
    static bool Delete(const std::string& name, std::string* why = nullptr);
    // Renames within the folder, replacing `to` (a folder in the way is removed first).
    static bool Rename(const std::string& from, const std::string& to);
    // Larger files are refused: no save or setting comes near this.
    static constexpr size_t kMaxFileBytes = 64u << 20;

    // Save-all writes many files as one step. Between BeginBatch and
    // CommitBatch, writes and deletes of the folder (the stored settings too)
    // belong to the batch; CommitBatch lands them all or none and says which.
    static void BeginBatch();
    static bool CommitBatch(std::string* why = nullptr);
    static void AbortBatch();
    static bool InBatch();

    // Writes that failed since the last reset, so a front end can report them at exit.
    static int FailedWrites();
    static void ResetFailedWrites();
    static std::string PathOf(const std::string& name);

    // Test hook: fail after writing the temporary file, before the rename.
    static void SimulateCrashBeforeRename(bool on);
};
