#pragma once
// Shadows: a row of buttons, each changing the shadow picture one stage, pressed in a fixed order; after the
// last stage the red button wins, two seconds later, without the victory sound.

#include "game/minigames/mini_game.h"

#include <vector>

class cMiniGameShadows : public cMiniGame
{
public:
    explicit cMiniGameShadows(cGameObject* parent);

    bool HandleInput() override;
    void Start() override;

    std::vector<cGameObject*> buttons;
    cGameObject* winButton = nullptr;
    cGameObject* winPressed = nullptr;
    // How many buttons are pressed; button step + 1 is the one that reacts.
    std::size_t step = 0;

protected:
    void Build() override;
};
