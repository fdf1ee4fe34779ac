#pragma once
// Bats: the player carries a lantern over a rainy night; the bats flee from its light, bounce off the rocks and
// leave through the exit. The game is won once every bat has gone.

#include "engine/foundation/math/vector.h"
#include "game/minigames/collision_set.h"
#include "game/minigames/mini_game.h"

#include <vector>

class cMiniGameBats : public cMiniGame
{
public:
    explicit cMiniGameBats(cGameObject* parent);

    void OnInputPre() override;
    bool HandleInput() override;
    void Update(float dt) override;
    void Start() override;
    void Close() override;

    cCollisionSet obstacles;
    std::vector<cGameObject*> bats;
    std::vector<cGameObject*> startPlaces;
    cGameObject* lantern = nullptr;
    cGameObject* finish = nullptr;
    cGameObject* background = nullptr;
    // Per bat: the time until the lantern steers it again, and its velocity (100 units per second per unit).
    std::vector<float> steerTimers;
    std::vector<cVector3d> velocities;
    float flutterTimer = 10.0F;
    // The cursor is over the play area, not over the frame, in this frame.
    bool overPlayArea = false;

protected:
    void Build() override;

private:
    void Steer(std::size_t bat);
};

// A bat's velocity away from the lantern: the direction from the lantern to the bat turned by `turn` radians about
// z, times a speed factor from 11 at the lantern down to 1 at 300 units or more. At the lantern itself there is no
// direction, and the bat stands still.
cVector3d BatFleeVelocity(const cVector3d& fromLantern, float turn);
