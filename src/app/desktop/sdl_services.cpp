#include "app/desktop/sdl_services.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>

#include "engine/log.h"
#include "engine/resources.h"

namespace {
// The sound back ends worth trying, for SDL's driver hint. Without any sound
// card, ALSA (and sndio, which falls back to it) prints a screen of errors to
// stderr from inside its library, so the back ends that open a card directly
// are left out then and only sound servers are tried; the silent stand-ins
// ("dummy", "disk") are never picked by themselves. Empty: nothing to try.
std::string audioDrivers() {
    std::error_code ec;
    bool cards = std::filesystem::exists("/dev/snd", ec) || std::filesystem::exists("/dev/dsp", ec);
    std::string list;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        std::string name = SDL_GetAudioDriver(i);
        bool direct = name == "alsa" || name == "sndio" || name == "dsp";
        if (name == "dummy" || name == "disk" || (direct && !cards)) continue;
        list += (list.empty() ? "" : ",") + name;
    }
    return list;
}

// A volume as the mixer takes it: 0 to MIX_MAX_VOLUME, NaN as silence.
int mixerVolume(float v) { return int((v > 0 ? std::min(v, 1.f) : 0) * MIX_MAX_VOLUME); }
}  // namespace

void SdlAudio::Open() {
    if (tried_) return;
    tried_ = true;
    openDevice();
    // The music asked for while the device was not open yet starts now.
    if (open_ && !waitingMusic_.empty()) {
        std::string clip = std::move(waitingMusic_);
        waitingMusic_.clear();
        PlayMusic(clip, waitingVolume_, waitingLoop_);
    }
    waitingMusic_.clear();
}

void SdlAudio::openDevice() {
    // A driver the player names (SDL_AUDIODRIVER) is used as it is.
    if (!SDL_getenv("SDL_AUDIODRIVER")) {
        std::string drivers = audioDrivers();
        if (drivers.empty()) {
            Log::Debug("没有声音设备，静音运行");
            return;
        }
        SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Debug(std::string("没有声音设备，静音运行: ") + SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Debug(std::string("没有声音设备，静音运行: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(16);
    open_ = true;
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    if (music_) Mix_FreeMusic(music_);
    for (auto& [name, chunk] : effects_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudio::resolve(const std::string& clip, const char* folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const std::string& base : {clip, std::string(folder) + clip})
        for (const char* ext : {"", ".wav", ".ogg", ".mp3", ".flac"}) {
            std::string path = Resources::PathOf(base + ext);
            if (fs::is_regular_file(path, ec)) return path;
        }
    return {};
}

void SdlAudio::complainOnce(const std::string& clip, const std::string& why) {
    if (complained_.insert(clip).second) Log::Error("无法播放声音 " + clip + ": " + why);
}

void SdlAudio::PlayMusic(const std::string& clip, float volume, bool loop) {
    if (!tried_) {  // remembered until the device opens
        waitingMusic_ = clip;
        waitingVolume_ = volume;
        waitingLoop_ = loop;
        return;
    }
    if (!open_) return;
    std::string path = resolve(clip, "Sounds/BGM/");
    if (path.empty()) return complainOnce(clip, "找不到文件");
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) return complainOnce(clip, Mix_GetError());
    SetMusicVolume(volume);
    Mix_PlayMusic(music_, loop ? -1 : 1);
}

void SdlAudio::SetMusicVolume(float volume) {
    if (!tried_) waitingVolume_ = volume;
    if (open_) Mix_VolumeMusic(mixerVolume(volume));
}

void SdlAudio::StopMusic() {
    if (!tried_) waitingMusic_.clear();
    if (open_) Mix_HaltMusic();
}

void SdlAudio::PlayEffect(const std::string& clip, float volume) {
    if (!open_) return;
    auto it = effects_.find(clip);
    if (it == effects_.end()) {
        Mix_Chunk* chunk = nullptr;
        std::string path = resolve(clip, "Sounds/Effect/");
        if (path.empty())
            complainOnce(clip, "找不到文件");
        else if (!(chunk = Mix_LoadWAV(path.c_str())))
            complainOnce(clip, Mix_GetError());
        it = effects_.emplace(clip, chunk).first;  // a missing clip is remembered as silence
    }
    if (!it->second) return;
    // Volume per channel, so one clip can sound at two volumes at once.
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) channel = Mix_GroupOldest(-1);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    Mix_Volume(channel, mixerVolume(volume));
    Mix_PlayChannel(channel, it->second, 0);
}

void SdlClipboard::SetText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0)
        Log::Error(std::string("无法写入剪贴板: ") + SDL_GetError());
}

std::string SdlClipboard::GetText() {
    char* raw = SDL_GetClipboardText();
    std::string text = raw ? raw : "";
    SDL_free(raw);
    return text;
}
