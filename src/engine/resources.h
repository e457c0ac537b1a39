#pragma once
#include <optional>
#include <string>

// Read-only resources shipped with the game ("Json/…", "Sounds/…").
class Resources {
public:
    static void SetRoot(const std::string& root);
    static const std::string& Root();
    // The first folder with a Json/ in it: `data` beside the executable or its
    // parent (a build folder), `fromExe` relative to the executable's folder
    // (an installed game, wherever its tree was put), then `installed` (the
    // configured place); else "data" in the working folder.
    static std::string FindDefaultRoot(const std::string& exePath, const std::string& fromExe = "",
                                       const std::string& installed = "");
    // "Json/MonsterJson" and similar; nothing when absent, not a regular file or
    // larger than kMaxResourceBytes (the caller logs what it missed).
    static constexpr unsigned long long kMaxResourceBytes = 64ull << 20;
    static std::optional<std::string> LoadText(const std::string& path);
    static std::string PathOf(const std::string& path);
};
