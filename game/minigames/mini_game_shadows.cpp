#include "game/minigames/mini_game_shadows.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/scene/object_motion.h"

#include <string>

namespace {
constexpr float kWinDelay = 2.0F;

bool UnderCursor(cGameObject& object)
{
    return object.ControllerHitTest(object.GetPickRay());
}
} // namespace

cMiniGameShadows::cMiniGameShadows(cGameObject* parent) : cMiniGame("l04_1_mg_shadows", parent) {}

void cMiniGameShadows::Build()
{
    hierarchy->CollectNumbered(buttons, "button_", 1);
    winButton = Require("win");
    winPressed = Require("win_pressed");
    AddSound("error", "error");
    AddSound("correct", "take_plastic1");
    AddSound("red_button", "button_click");
    AddSound("change", "tumble");
}

void cMiniGameShadows::Start()
{
    cMiniGame::Start();
    if (broken) {
        return;
    }
    motion->Play("show1");
    for (cGameObject* button : buttons) {
        button->SetVisible(true);
    }
    winButton->SetVisible(true);
    winPressed->SetVisible(false);
    step = 0;
}

bool cMiniGameShadows::HandleInput()
{
    if (won || broken || !cInputManager::Instance().Mouse().WasPressed(MOUSE_LEFT)) {
        return false;
    }
    // One press tries the current button once; only a press that began with every button down may reach the
    // red button, so the press on the last button cannot also count as a miss of it.
    if (step < buttons.size()) {
        PlaySound("correct", false, true);
        cGameObject* current = buttons[step];
        if (UnderCursor(*current)) {
            PlaySound("change", false, true);
            current->SetVisible(false);
            motion->Play("show" + std::to_string(step + 2));
            ++step;
        }
        return false;
    }
    if (UnderCursor(*winButton)) {
        PlaySound("red_button", false, true);
        winButton->SetVisible(false);
        winPressed->SetVisible(true);
        victoryTimer = kWinDelay;
        won = true;
    } else {
        PlaySound("error", false, true);
    }
    return false;
}
