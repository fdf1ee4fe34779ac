#pragma once
// Coins: each "pointN" coin is carried to its "placeN"; the places form groups of three whose sign shows while
// the group holds its right coins. Won when every place holds its right coin.

#include "game/minigames/mini_game.h"

#include <vector>

class cItemTray;

class cMiniGameCoins : public cMiniGame
{
public:
    explicit cMiniGameCoins(cGameObject* parent);

    bool HandleInput() override { return false; }
    void Start() override;
    // The tray's click with a coin in hand.
    void OnTrayClick(cGameObject* coin);

    cItemTray* tray = nullptr;
    std::vector<cGameObject*> places;
    std::vector<cGameObject*> signs;
    // Per place: 0 nothing placed yet, 1 a wrong coin, 2 the right coin.
    std::vector<int> states;
    // Per group of three places (the last may be shorter): how many hold their right coin.
    std::vector<int> groupCounts;

protected:
    void Build() override;
};
