// The game in its window without naming a sound driver: on a machine without a
// sound device it says so in one log line and stays quiet on stderr. The device
// opens after the first frame is shown, and music asked for before then waits.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/desktop/sdl_services.h"
#include "engine/resources.h"
#include "test_support.h"

namespace {
std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}
}  // namespace

TEST(DesktopAudio, NoSoundDeviceMeansOneLineAndNoNoise) {
    auto dir = std::filesystem::temp_directory_path() / ("slime-audio-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto err = dir / "stderr.txt";
    std::string cmd = "env -u SDL_AUDIODRIVER SDL_VIDEODRIVER=offscreen '" + std::string(SLIME_EXE) +
                      "' --data-dir '" + (dir / "data").string() + "' --resources '" + SLIME_SOURCE_DATA +
                      "' --size 320x180 --frames 3 --screenshot '" + (dir / "shot.png").string() +
                      "' >/dev/null 2>'" + err.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << readAll(err);
    std::string stderrText = readAll(err);
    EXPECT_EQ(stderrText.find("ALSA"), std::string::npos) << stderrText;
    EXPECT_EQ(stderrText.find("snd_"), std::string::npos) << stderrText;
    // With a device the game plays; without one it says so once.
    EXPECT_LE(countOf(readAll(dir / "data" / "game.log"), "没有声音设备"), 1);
    std::filesystem::remove_all(dir);
}

TEST(DesktopAudio, MusicAskedForBeforeTheDeviceOpensWaitsForIt) {
    SdlAudio audio;
    audio.PlayMusic("Sounds/BGM/bgm", 0.5f, true);
    audio.PlayEffect("Sounds/Effect/0", 1);  // not heard: too early
    EXPECT_FALSE(audio.open());
    EXPECT_EQ(audio.waitingMusic(), "Sounds/BGM/bgm");
    audio.StopMusic();
    EXPECT_TRUE(audio.waitingMusic().empty()) << "stopped before it began";
    audio.PlayMusic("Sounds/BGM/bgm", 0.5f, true);
    audio.Open();  // the dummy driver in tests, or nothing on a machine without sound
    EXPECT_TRUE(audio.waitingMusic().empty()) << "handed to the device (or dropped with none)";
}

// Every clip the game plays is a file the mixer can decode.
TEST(DesktopAudio, EveryShippedClipDecodes) {
    Resources::SetRoot(SLIME_SOURCE_DATA);
    LogCapture log;
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);  // a silent device that decodes all the same
    SdlAudio audio;
    audio.Open();
    if (!audio.open()) GTEST_SKIP() << "SDL has no dummy sound driver here";
    audio.PlayMusic("Sounds/BGM/bgm", 0.5f, true);
    for (const char* clip : {"world", "crimson_king", "new_floor", "chest", "level_up", "ore", "fountain"})
        audio.PlayEffect(std::string("Sounds/Effect/") + clip, 1);
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    audio.PlayEffect("Sounds/Effect/no_such_clip", 1);
    EXPECT_TRUE(log.HasError("无法播放声音 Sounds/Effect/no_such_clip"));
}
