#pragma once
// Lock: a cat stands on one of the board's positions; clicking a position linked to its own sends it there by
// turning one of its rings a step. After every move the three mouse rings turn by a fixed pattern, one step after
// another. Mice that come under the cat's target are caught; catching the six mice on the rings wins.

#include "game/minigames/mini_game.h"

#include <array>
#include <map>
#include <string>
#include <vector>

struct sLockLink
{
    cGameObject* destination = nullptr;
    cGameObject* catSlot = nullptr;
    bool forward = false;
};

// The three fields of a link value "A,B,C": the destination's name, the path of the ring slot that carries the
// cat, and "true" for a forward step. Trimmed as the board's data expects: the first field only when there is a
// comma, the others only when there is a second one; with one comma the rest is both B and C, with none the
// whole value is all three.
struct sLockLinkText
{
    std::string destination;
    std::string slot;
    std::string direction;
};
sLockLinkText SplitLockLink(const std::string& value);

class cMiniGameLock : public cMiniGame
{
public:
    static constexpr std::size_t kPlacedMice = 6;

    explicit cMiniGameLock(cGameObject* parent);

    bool HandleInput() override;
    void Update(float dt) override;
    void Start() override;
    void ReadLinks(const std::vector<cGameObject*>& positions);
    static void PlayRingStep(cGameObject& ring, bool forward);
    // A ring step plays anywhere in the game.
    bool RingsTurning() const;

    cGameObject* cat = nullptr;
    cGameObject* target = nullptr;
    cGameObject* current = nullptr;
    std::array<cGameObject*, 3> mouseRings{};
    std::array<cGameObject*, 3> catRings{};
    std::array<std::vector<cGameObject*>, 3> mouseSlots;
    std::array<std::vector<cGameObject*>, 4> positions;
    std::vector<cGameObject*> mice;
    std::vector<cGameObject*> places;
    std::map<cGameObject*, std::vector<sLockLink>> links;
    // Per mouse ring: forward steps still to turn (positive) or backward ones (negative).
    std::array<int, 3> pending{};
    cGameObject* hovered = nullptr;

protected:
    void Build() override;

private:
    void CatchMice();
};
