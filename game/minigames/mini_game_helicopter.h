#pragma once
// Helicopter: holding the button, the player flies towards the cursor over a landscape that scrolls in four layers;
// to the landing spot, from where the helicopter fetches the load by itself, then back to the goal. Touching an
// obstacle shakes it, and a second later it starts again from its last checkpoint.

#include "engine/foundation/math/bounding_box.h"
#include "engine/foundation/math/matrix.h"
#include "game/minigames/collision_set.h"
#include "game/minigames/mini_game.h"

class cMiniGameHelicopter : public cMiniGame
{
public:
    // 0 to the landing spot, 2 flying to the load, 3 and 4 taking it up, 1 back to the goal.
    enum ePhase
    {
        kToLanding = 0,
        kHome = 1,
        kToLoad = 2,
        kPicking = 3,
        kLoading = 4,
    };

    explicit cMiniGameHelicopter(cGameObject* parent);

    bool HandleInput() override;
    void Update(float dt) override;
    void Start() override;

    // Every layer's x offset follows the scroll by its own factor.
    void SetScroll(float scroll);
    void Fly(float dt);
    void Restart(bool fromCheckpoint);
    // The scroll as the middle layer shows it: 0 at the landscape's start, negative further on.
    float Scroll() const;

    cCollisionSet obstacles;
    bool facingLeft = false;
    int phase = kToLanding;
    cMatrix bodyRest;
    cGameObject* load = nullptr;
    cGameObject* carriedLoad = nullptr;
    cGameObject* craft = nullptr;
    cGameObject* body = nullptr;
    cGameObject* crashProbe = nullptr;
    cGameObject* sky = nullptr;
    cGameObject* layers[4] = {};
    cGameObject* landing = nullptr;
    cGameObject* goal = nullptr;
    cGameObject* loadSpot = nullptr;
    cGameObject* start = nullptr;
    cVector3d direction;
    cAxisAlignedBox viewportBox;
    cAxisAlignedBox skyBox;
    float crashTimer = 0.0F;
    // A crash waits for its restart; one restart ends it.
    bool crashed = false;

protected:
    void Build() override;

private:
    void CollectColliders(const cGameObject& object, int depth);
    void Turn();
    bool Overlaps(cGameObject& spot);
};
