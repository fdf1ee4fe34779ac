#pragma once
// Boots: a row of boots in pairs, each pair sharing its property "boot". The boot under the cursor is lit, the
// others dimmed; a click chooses a boot and a click on its partner takes both away. Won when one boot is left.

#include "game/minigames/mini_game.h"

#include <vector>

class cMiniGameBoots : public cMiniGame
{
public:
    explicit cMiniGameBoots(cGameObject* parent);

    bool HandleInput() override;
    void Start() override;

    std::vector<cGameObject*> boots;
    cGameObject* hovered = nullptr;
    cGameObject* selected = nullptr;

protected:
    void Build() override;

private:
    void RemovePair(cGameObject& first, cGameObject& second);
};
