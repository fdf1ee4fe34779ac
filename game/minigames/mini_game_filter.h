#pragma once
// Filter: five drops of water and five of poison bounce about a vessel; the player slides the filter between its
// two chambers to gather every water drop and no poison in the upper one.

#include "engine/foundation/math/vector.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/scene/scene_resource.h"
#include "game/minigames/collision_set.h"
#include "game/minigames/mini_game.h"

#include <vector>

class cMiniGameFilter : public cMiniGame
{
public:
    static constexpr std::size_t kDrops = 10;
    static constexpr float kSubStep = 0.02F;

    explicit cMiniGameFilter(cGameObject* parent);

    bool HandleInput() override;
    void Update(float dt) override;
    void Start() override;

    // One step of one drop: its spin and move, then the bounce off the walls it runs into.
    void StepDrop(std::size_t drop, float h);

    cGameObject* birthTop = nullptr;
    cGameObject* birthBottom = nullptr;
    cGameObject* filter = nullptr;
    cGameObject* line1 = nullptr;
    cGameObject* line2 = nullptr;
    cGameObject* waterTop = nullptr;
    cGameObject* waterBottom = nullptr;
    cGameObject* poisonTop = nullptr;
    cGameObject* poisonBottom = nullptr;
    cCollisionSet walls;
    // Water first (0 to 4), then poison (5 to 9).
    std::vector<cGameObject*> drops;
    // Unit directions; a drop moves 100 units a second.
    std::vector<cVector3d> velocities;
    // The normal of the wall each drop touched in its last step; zero when it touched nothing.
    std::vector<cVector3d> lastNormals;
    int waterCount = 0;
    int poisonCount = 0;
    bool dragging = false;

protected:
    void Build() override;

private:
    void Count();
};

// The sub-steps a frame of dt seconds is played in: 0.02 s each, the last one the rest.
std::vector<float> FilterSubSteps(float dt);
