/*
 * Moves the player by stick or by buttons and keeps the camera over it. The stick sets the body's
 * velocity in each fixed step, while the buttons write the position directly, either every frame
 * while held or one unit per call.
 */
#include "map/player_movement.h"

#include <cmath>

#include "engine/entity.h"
#include "engine/time.h"

void PlayerController::Awake() { myRigidbody = GetComponent<Rigidbody2D>(); }

void PlayerController::FixedUpdate() {
    // A hidden stick cannot be held: whatever it last reported must not keep the player walking.
    bool usable = moveStick && moveStick->IsActiveAndEnabled();
    Move(usable ? moveStick->Horizontal : 0, usable ? moveStick->Vertical : 0);
}

void PlayerController::Move(float h, float v) {
    // Only the stick's direction counts, not how far it is pushed: (0.3, 0.4) has length 0.5 and
    // becomes (0.6, 0.8), full speed. A centred stick skips the division and gives zero velocity,
    // which stops the body.
    float len = std::sqrt(h * h + v * v);
    Vec2 dir = len > 0 ? Vec2{h / len, v / len} : Vec2{};
    float dt = time().fixedDeltaTime;
    movement = {dir.x * speed * dt, dir.y * speed * dt, 0};
    // The body goes through the physics step, so tiles and monsters see the contact.
    if (myRigidbody) myRigidbody->velocity = {dir.x * speed, dir.y * speed};
}

void PlayerController::Reflect(FieldVisitor& v) {
    FIELD(moveStick);
    FIELD(speed);
    FIELD(movement);
}

void PlayerMove::Update() {
    if (!IsButtonPressed || !Player) return;
    // Scaled by frame time, so a held button covers the same distance per second at any frame
    // rate.
    float d = speed * time().deltaTime;
    switch (方向) {
        case 1: stepBy(0, d); break;
        case 2: stepBy(0, -d); break;
        case 3: stepBy(-d, 0); break;
        case 4: stepBy(d, 0); break;
        default: break;
    }
}

void PlayerMove::stepBy(float dx, float dy) {
    Vec3 p = Player->position();
    Player->SetPosition({p.x + dx, p.y + dy, p.z});
}

void PlayerMove::OnPointerDown() { IsButtonPressed = true; }
void PlayerMove::OnPointerUp() { IsButtonPressed = false; }

namespace {
// Moves a whole unit whatever the speed and sets z to 0, whereas stepBy keeps the player's z.
void stepOne(Entity* player, float dx, float dy) {
    if (!player) return;
    Vec3 p = player->position();
    player->SetPosition({p.x + dx, p.y + dy, 0});
}
}  // namespace

void PlayerMove::往上移动() { stepOne(Player, 0, 1); }
void PlayerMove::往下移动() { stepOne(Player, 0, -1); }
void PlayerMove::往左移动() { stepOne(Player, -1, 0); }
void PlayerMove::往右移动() { stepOne(Player, 1, 0); }

void PlayerMove::Reflect(FieldVisitor& v) {
    FIELD(Player);
    FIELD(方向);
    FIELD(speed);
    FIELD(IsButtonPressed);
    METHOD(往上移动);
    METHOD(往下移动);
    METHOD(往左移动);
    METHOD(往右移动);
}

void CameraFollow::Update() {
    if (!target || target->destroyed) return;
    Vec3 t = target->position();
    Vec3 c = entity->position();
    // The camera keeps its own z and takes only x and y from the target.
    entity->SetPosition({t.x, t.y, c.z});
}
