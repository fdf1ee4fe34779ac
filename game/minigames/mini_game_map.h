#pragma once
// Map: a piece carrying a map that starts turned by a random multiple of 45 degrees. Its two buttons turn the map
// back in 45 degree steps, and the piece is dragged over the target. Won when the map is upright and the piece's
// finish point lies on the target while the piece is not held.

#include "engine/foundation/math/matrix.h"
#include "engine/foundation/math/vector.h"
#include "game/minigames/mini_game.h"

class cMiniGameMap : public cMiniGame
{
public:
    explicit cMiniGameMap(cGameObject* parent);

    bool HandleInput() override;
    void Start() override;
    void TurnLeft();
    void TurnRight();

    cGameObject* start = nullptr;
    cGameObject* piece = nullptr;
    cGameObject* map = nullptr;
    cGameObject* leftButton = nullptr;
    cGameObject* rightButton = nullptr;
    cGameObject* target = nullptr;
    cGameObject* finishPoint = nullptr;
    bool dragging = false;
    cVector3d anchor;
    cMatrix rest;
    // Degrees, a multiple of 45 in 0..315.
    float angle = 0.0F;

protected:
    void Build() override;

private:
    void ApplyAngle();
    void Drag();
};
