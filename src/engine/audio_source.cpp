#include "engine/audio_source.h"

#include "engine/scene.h"

namespace {
// A volume read from a damaged settings file must not reach the device as NaN or 5.
float fraction(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }
}  // namespace

void AudioSource::Start() {
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDestroy() {
    // The music of a scene that goes does not play on into the next one.
    if (isPlaying) Stop();
}

void AudioSource::Play() {
    isPlaying = true;
    scene().services().audio->PlayMusic(clip, volume, loop);
}

void AudioSource::Stop() {
    isPlaying = false;
    scene().services().audio->StopMusic();
}

void AudioSource::SetVolume(float v) {
    volume = fraction(v);
    if (isPlaying) scene().services().audio->SetMusicVolume(volume);
}

void AudioSource::PlayOneShot(const std::string& oneShot, float volumeScale) {
    if (oneShot.empty()) return;
    scene().services().audio->PlayEffect(oneShot, fraction(volume * volumeScale));
}
