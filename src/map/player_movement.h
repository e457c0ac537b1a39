#pragma once
#include "engine/component.h"
#include "engine/physics2d.h"
#include "engine/ui.h"
#include "engine/vec.h"

// Joystick movement, on the player entity; runs in the physics step.
class PlayerController : public Component {
    COMPONENT(PlayerController)
public:
    Joystick* moveStick = nullptr;
    Rigidbody2D* myRigidbody = nullptr;
    float speed = 5;
    Vec3 movement;

    void Awake() override;
    void FixedUpdate() override;
    // One step from the inputs: any deflection walks at full speed.
    void Move(float h, float v);
    void Reflect(FieldVisitor& v) override;
};

// Button movement, one on each direction button; runs in the frame step.
class PlayerMove : public Component {
    COMPONENT(PlayerMove)
public:
    Entity* Player = nullptr;
    int 方向 = 0;  // 1 up, 2 down, 3 left, 4 right
    float speed = 5;
    bool IsButtonPressed = false;

    void Update() override;
    void OnPointerDown();
    void OnPointerUp();
    void 往上移动();
    void 往下移动();
    void 往左移动();
    void 往右移动();
    void Reflect(FieldVisitor& v) override;

private:
    void stepBy(float dx, float dy);
};

// Keeps its camera's entity centred on the target each frame.
class CameraFollow : public Component {
    COMPONENT(CameraFollow)
public:
    Entity* target = nullptr;
    void Update() override;
    void Reflect(FieldVisitor& v) override { FIELD(target); }
};
