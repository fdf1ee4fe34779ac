/*
 * Lets the player clear a row of boots by clicking matching pairs. Build collects the boots, and
 * Start puts them all back in play. HandleInput then finds the boot under the cursor, moves the
 * highlight to it and turns clicks into a choice or a match, with RemovePair taking a match away.
 * A boot's enabled bag marks it as still in play, which the hit test and the win count both read.
 */
#include "game/minigames/mini_game_boots.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/scene/object_motion.h"

#include <algorithm>

namespace {

constexpr sColor kDimmed{0.7F, 0.7F, 0.7F, 1.0F};
constexpr sColor kLit{1.0F, 1.0F, 1.0F, 1.0F};

void ShowGlow(cGameObject& boot, bool on)
{
    if (cGameObject* glow = boot.hierarchy->FindChild("glow")) {
        glow->SetVisible(on);
    }
}

} // namespace

cMiniGameBoots::cMiniGameBoots(cGameObject* parent) : cMiniGame("l05_mg_boots", parent) {}

void cMiniGameBoots::Build()
{
    hierarchy->CollectNumbered(boots, "boot", 1);
    if (!RequireCount("boots", boots.size(), 1)) {
        return;
    }
    for (cGameObject* boot : boots) {
        Require("glow", boot);
    }
    AddSound("select", "insert_plug");
    AddSound("disappear", "cloth");
}

void cMiniGameBoots::Start()
{
    cMiniGame::Start();
    if (broken) {
        return;
    }
    for (cGameObject* boot : boots) {
        ShowGlow(*boot, false);
        boot->transform.SetLocalColor(kDimmed);
        boot->bag.SetEnabled(true);
    }
    hovered = nullptr;
    selected = nullptr;
}

void cMiniGameBoots::RemovePair(cGameObject& first, cGameObject& second)
{
    for (cGameObject* boot : {&first, &second}) {
        boot->motion->Play("hide");
        boot->animation->Play("hide");
    }
    second.bag.SetEnabled(false);
    first.bag.SetEnabled(false);
    PlaySound("disappear", false, true);
    // Each pair lowers the count by two, so 7 boots leave 5, 3 and then 1, which wins.
    const auto left = std::count_if(boots.begin(), boots.end(), [](cGameObject* boot) { return boot->bag.enabled; });
    if (left == 1) {
        won = true;
        victoryTimer = PlaySound("victory", false, true);
    }
    hovered = nullptr;
}

bool cMiniGameBoots::HandleInput()
{
    if (won || broken) {
        return false;
    }
    cGameObject* under = nullptr;
    for (cGameObject* boot : boots) {
        if (boot->bag.enabled && boot->ControllerHitTest(boot->GetPickRay())) {
            under = boot;
            break;
        }
    }
    if (under != hovered) {
        if (hovered != nullptr) {
            hovered->transform.SetLocalColor(kDimmed);
        }
        if (under != nullptr) {
            under->transform.SetLocalColor(kLit);
        }
        hovered = under;
    }
    // Equality also covers both being null. A click on the chosen boot keeps it chosen, and past
    // this point with nothing selected, hovered is surely a boot.
    if (!cInputManager::Instance().Mouse().WasPressed(MOUSE_LEFT) || selected == hovered) {
        return false;
    }
    if (selected != nullptr) {
        cGameObject* chosen = selected;
        // Any second click ends the choice, whether it hits a partner, a stranger or empty space.
        selected = nullptr;
        ShowGlow(*chosen, false);
        if (hovered != nullptr && hovered->bag.GetProperty("boot") == chosen->bag.GetProperty("boot")) {
            RemovePair(*chosen, *hovered);
        }
        return false;
    }
    PlaySound("select", false, true);
    selected = hovered;
    ShowGlow(*hovered, true);
    return false;
}
