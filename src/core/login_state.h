#pragma once
#include <string>

// The title screen's choice, the one value that crosses into the main scene.
// It lives for the whole process.
struct LoginManager {
    static inline std::string gameType = "开始游戏";
};
