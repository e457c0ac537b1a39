#pragma once
#include <string>

#include "engine/component.h"

// A music player on an entity; the front end's audio plays what it is told.
// One-shot clips sound over whatever it plays, at its volume.
class AudioSource : public Component {
    COMPONENT(AudioSource)
public:
    std::string clip;  // resource path under "Sounds/"
    float volume = 1;
    bool loop = true;
    bool playOnAwake = false;  // starts its clip when first activated
    bool isPlaying = false;
    void Start() override;
    void OnDestroy() override;
    void Play();
    void Stop();
    void SetVolume(float v);
    void PlayOneShot(const std::string& oneShot, float volumeScale = 1);
    void Reflect(FieldVisitor& v) override {
        FIELD(clip);
        FIELD(volume);
        FIELD(loop);
        FIELD(isPlaying);
    }
};
