#pragma once
// Boat: the player steers a boat along a river wider than the screen with a direction dial and a throttle of three
// rest positions, both turned by dragging; an obstacle knocks the boat back, a weather zone starts a storm, and the
// checkpoint wins.

#include "engine/foundation/math/bounding_box.h"
#include "engine/foundation/math/matrix.h"
#include "game/minigames/collision_set.h"
#include "game/minigames/mini_game.h"

class cMiniGameBoat : public cMiniGame
{
public:
    // 0 backwards along the boat's -y with mirrored steering, 1 stopped, 2 forwards along +y, 3 knocked back.
    enum eDrive
    {
        kReverse = 0,
        kStopped = 1,
        kForward = 2,
        kKnocked = 3,
    };

    explicit cMiniGameBoat(cGameObject* parent);

    bool HandleInput() override;
    void Update(float dt) override;
    void Start() override;

    // Each control springs back to its rest: the spring's direction is set before the base update plays the clip,
    // and a time that passed the middle in it is put on the middle after.
    void UpdateDirectionSpring(bool afterUpdate);
    void UpdateThrottleSpring(bool afterUpdate);
    int GetDriveState() const;

    cCollisionSet obstacles;
    cGameObject* root = nullptr;
    cGameObject* weather = nullptr;
    cGameObject* ship = nullptr;
    cGameObject* boat = nullptr;
    cGameObject* checkpoint = nullptr;
    cGameObject* direction = nullptr;
    cGameObject* handle = nullptr;
    cMatrix savedBoat;
    cGameObject* dragged = nullptr;
    cVector3d lastPoint;
    int drive = kStopped;
    int weatherState = 0;
    cAxisAlignedBox screenBox;
    cAxisAlignedBox scrollBox;
    cVector3d knock;
    float speed = 0.0F;
    float directionTime = 0.0F;
    float directionLength = 0.0F;
    float throttleTime = 0.0F;
    float throttleLength = 0.0F;

protected:
    void Build() override;

private:
    void Drag();
    void Scroll();
    void Drive(float dt);
    void UpdateWeather();
};
