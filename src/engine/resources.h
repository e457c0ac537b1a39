#pragma once
#include <optional>
#include <string>

// Read-only resources shipped with the game ("Json/…", "Sounds/…").
class Resources {
public:
    static void SetRoot(const std::string& root);
    static const std::string& Root();
    // The data folder next to the executable, else the one the build was made from.
    static std::string FindDefaultRoot(const std::string& exePath);
    // "Json/MonsterJson" and similar; nothing when absent, not a regular file or
    // larger than kMaxResourceBytes (the caller logs what it missed).
    static constexpr unsigned long long kMaxResourceBytes = 64ull << 20;
    static std::optional<std::string> LoadText(const std::string& path);
    static std::string PathOf(const std::string& path);
};
