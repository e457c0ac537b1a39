#include "engine/audio_source.h"

#include "engine/scene.h"

void AudioSource::Play() {
    isPlaying = true;
    scene().services().audio->PlayMusic(clip, volume, loop);
}

void AudioSource::Stop() {
    isPlaying = false;
    scene().services().audio->StopMusic();
}

void AudioSource::SetVolume(float v) {
    volume = v;
    if (isPlaying) scene().services().audio->SetMusicVolume(v);
}
