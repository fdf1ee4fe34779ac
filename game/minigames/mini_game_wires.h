#pragma once
// Wires: loose pieces lie in a frame; each "pointN" is carried to its "placeN". Won when every place last
// received its own piece.

#include "game/minigames/mini_game.h"

#include <vector>

class cItemTray;

class cMiniGameWires : public cMiniGame
{
public:
    explicit cMiniGameWires(cGameObject* parent);

    // The tray always gets the input.
    bool HandleInput() override { return false; }
    void Start() override;
    // The tray's click with a piece in hand.
    void OnDrop(cGameObject* piece);

    cItemTray* tray = nullptr;
    std::vector<cGameObject*> places;
    // Per place: 0 nothing dropped yet, 1 the last piece dropped was a wrong one, 2 the right one.
    std::vector<int> statuses;

protected:
    void Build() override;
};
