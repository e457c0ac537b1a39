#pragma once

// Scaled game time of one scene.
struct Time {
    float deltaTime = 0;          // unscaled × timeScale
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f; // scaled seconds per physics step
    double time = 0;              // scaled seconds since the scene started
    double unscaledTime = 0;
    long frameCount = 0;
};
