#pragma once
// Basement: holding the left button, the player leads a walker through the dark to the exit; touching an obstacle
// is a crash, shown where the walker was, and a second later the walk starts again.

#include "engine/foundation/math/vector.h"
#include "game/minigames/collision_set.h"
#include "game/minigames/mini_game.h"

class cMiniGameBasement : public cMiniGame
{
public:
    explicit cMiniGameBasement(cGameObject* parent);

    bool HandleInput() override;
    void Update(float dt) override;
    void Start() override;
    void ResetWalker();

    cCollisionSet obstacles;
    cGameObject* dark = nullptr;
    cGameObject* walker = nullptr;
    cGameObject* start = nullptr;
    cGameObject* crash = nullptr;
    cGameObject* finish = nullptr;
    float crashTimer = 0.0F;
    bool crashed = false;
    // The cursor is more than 5 units from the walker.
    bool moving = false;
    // Normalised; zero while no button is held.
    cVector3d direction;

protected:
    void Build() override;
};
