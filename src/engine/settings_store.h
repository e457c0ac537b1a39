#pragma once
#include <string>

#include "engine/json_record.h"

// Stored settings: ints, floats and strings by key, kept as one JSON file in
// the data folder. Changes are kept in memory until Save (flush).
class SettingsStore {
public:
    static constexpr const char* kFileName = "settings.json";

    static bool HasKey(const std::string& key);
    static int GetInt(const std::string& key, int fallback = 0);
    static float GetFloat(const std::string& key, float fallback = 0);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static void SetInt(const std::string& key, int v);
    static void SetFloat(const std::string& key, float v);
    static void SetString(const std::string& key, const std::string& v);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
    // The file on disk could not be read: the values are defaults until the next Save
    // replaces it. `why` gets the reason.
    static bool Damaged(std::string* why = nullptr);
    // Drops the in-memory copy so the next access reads the file again.
    static void Reload();
};
