#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/persistent_files.h"
#include "engine/resources.h"
#include "engine/settings_store.h"
#include "ui/ui_manager.h"

// A fresh folder per test, removed afterwards.
struct TempDir {
    std::filesystem::path path;
    // `inMemory`: on tmpfs where there is one, for runs that save before every idle fight.
    explicit TempDir(bool inMemory = false) {
        std::random_device rd;
        std::error_code ec;
        auto root = inMemory && std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                             : std::filesystem::temp_directory_path();
        path = root / ("slime-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    void Write(const std::string& rel, const std::string& text) const {
        auto p = path / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    std::string str() const { return path.string(); }
};

// Collects log lines while alive.
struct LogCapture {
    std::vector<std::string> debug, errors;
    Log::Sink old;
    LogCapture() {
        // The sink captures `this`, so the object must not be copied or moved while installed.
        old = Log::SetSink([this](LogLevel l, const std::string& s) {
            (l == LogLevel::Error ? errors : debug).push_back(s);
        });
    }
    ~LogCapture() { Log::SetSink(old); }
    bool HasError(const std::string& part) const {
        for (auto& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }
};

// Saves and settings go to a fresh folder; resources are the shipped tables.
struct GameFolders {
    TempDir saves;
    GameFolders() {
        Resources::SetRoot(SLIME_SOURCE_DATA);
        PersistentFiles::SetFolder(saves.str());
        SettingsStore::Reload();
    }
    ~GameFolders() { SettingsStore::Reload(); }
};

// A new game's panels hold every touch until answered: put away unanswered,
// for cases about what lies behind them (the tutorial first, so it is not shown).
inline void PutAwayNewGamePanels(UIManager* ui) {
    if (!ui) return;
    ui->关闭新手指引界面();
    ui->关闭地城石柱界面();
    ui->关闭梦境模式界面();
    ui->关闭难度选择界面();
}
