#pragma once
#include <string>

#include "engine/component.h"

// A music player on an entity; the front end's audio plays what it is told.
class AudioSource : public Component {
    COMPONENT(AudioSource)
public:
    std::string clip;  // resource path under "Sounds/"
    float volume = 1;
    bool loop = true;
    bool isPlaying = false;
    void Play();
    void Stop();
    void SetVolume(float v);
    void Reflect(FieldVisitor& v) override {
        FIELD(clip);
        FIELD(volume);
        FIELD(isPlaying);
    }
};
