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

    static bool Exists(const std::string& name);
    static std::optional<std::string> ReadAllText(const std::string& name);
    static bool WriteAllText(const std::string& name, const std::string& text);
    static bool Delete(const std::string& name);
    static std::string PathOf(const std::string& name);

    // Test hook: fail after writing the temporary file, before the rename.
    static void SimulateCrashBeforeRename(bool on);
};
