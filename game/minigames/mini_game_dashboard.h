#pragma once
// Dashboard: parts lie in home slots; a part carried to a target slot stays there only when its two sides agree
// with the parts lying in the linked neighbour slots. A right click lets the held part slide back. Won when every
// target slot holds a part.

#include "engine/foundation/math/vector.h"
#include "game/minigames/mini_game.h"

#include <string>
#include <vector>

// Which side of the part placed here is compared with which side of the neighbour's part.
enum eDashboardSides
{
    SIDES_LEFT_LEFT = 0,
    SIDES_LEFT_RIGHT = 1,
    SIDES_RIGHT_LEFT = 2,
    SIDES_RIGHT_RIGHT = 3,
};

struct sDashboardLink
{
    cGameObject* neighbour = nullptr;
    int sides = SIDES_LEFT_LEFT;
};

// Two side values match when their second characters are equal; a value without one matches only another such.
bool SidesMatch(const std::string& a, const std::string& b);
// A link value "N" or "N,code": the neighbour's 1-based target number and the side code. False, with a log line,
// when N is not a target number of 1 to the slot count.
bool ParseDashboardLink(const std::string& value, std::size_t slotCount, std::size_t& neighbour, int& sides);

class cMiniGameDashboard : public cMiniGame
{
public:
    explicit cMiniGameDashboard(cGameObject* parent);

    bool HandleInput() override;
    void Update(float dt) override;
    void Start() override;
    // Lets the held part slide back to the slot it came from, unless a slide runs already.
    void StartReturn();
    void ReadLinks(cGameObject& slot);
    bool FitsSlot(cGameObject& slot, cGameObject& part);

    std::vector<std::vector<sDashboardLink>> links;
    std::vector<cGameObject*> parts;
    std::vector<cGameObject*> homes;
    std::vector<cGameObject*> targets;
    cGameObject* held = nullptr;
    // Below 0 while no slide runs.
    float slideTimer = -1.0F;
    cVector3d slideStart;

protected:
    void Build() override;

private:
    // Puts the held part into the first slot of the list that is free for it and under the cursor, and that
    // `fits` accepts; false when none took it.
    template <class tFits>
    bool PlaceIn(const std::vector<cGameObject*>& slots, tFits fits);
    void PickUp();
};
