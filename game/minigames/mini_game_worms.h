#pragma once
// Worms: a spider hangs from a carrier that follows the cursor; a click drops it, it grabs the worm under it and
// climbs back, and a live flash on the way shocks it into letting the worm fall. Every worm eaten wins.

#include "engine/foundation/math/matrix.h"
#include "game/minigames/mini_game.h"

#include <vector>

class cMiniGameWorms : public cMiniGame
{
public:
    enum eSpider
    {
        kReady = 0,
        kDropping = 1,
        kGrabbing = 2,
        kTaking = 3,
        kClimbing = 4,
        kClimbingWithWorm = 5,
        kShocked = 6,
    };

    explicit cMiniGameWorms(cGameObject* parent);

    bool HandleInput() override;
    void Update(float dt) override;
    void Start() override;
    void SetState(int newState) override;

    cGameObject* spider = nullptr;
    cGameObject* spiderFlash = nullptr;
    cGameObject* spiderHunt = nullptr;
    int spiderState = kReady;
    cGameObject* heldWorm = nullptr;
    std::vector<cGameObject*> worms;
    std::vector<cMatrix> startMatrices;
    std::vector<cGameObject*> flashes;
    std::vector<cGameObject*> zones;

protected:
    void Build() override;

private:
    void Drop();
    void Shock();
    void Step();
    // Both the motion and the animation of the clip have ended.
    bool Ended(const char* clip) const;
};
