/*
 * Handles dropping coins from a tray onto numbered places. Build sets up the tray, whose click
 * calls OnTrayClick with the held coin. That method finds the place under the cursor, records in
 * states whether the coin is right, then recounts the groups, updates their signs and tests for
 * the win.
 */
#include "game/minigames/mini_game_coins.h"

#include "game/minigames/drop_places.h"
#include "game/minigames/item_tray.h"

#include <algorithm>

namespace {
constexpr std::size_t kGroupSize = 3;
}

cMiniGameCoins::cMiniGameCoins(cGameObject* parent) : cMiniGame("l08_2_mg_coins", parent) {}

void cMiniGameCoins::Build()
{
    cGameObject* frame = Require("cut_frame");
    cGameObject* coins = Require("cut_frame/parent_dummy");
    cGameObject* background = Require("background");
    if (frame == nullptr || coins == nullptr || background == nullptr) {
        return;
    }
    tray = new cItemTray("inventory", coins, frame);
    tray->SetEvent("on_click", cObjectDelegateRef(MakeMemberDelegate(this, &cMiniGameCoins::OnTrayClick)));
    hierarchy->CollectNumbered(places, "place", 1);
    hierarchy->CollectNumbered(signs, "complete", 1);
    ClipToFrame(*this, *tray, *background);
    AddSound("take", "take_coin");
    AddSound("insert", "coin02");
    AddSound("success", "success1");
    tray->pickUpSound = sounds["take"];
}

void cMiniGameCoins::Start()
{
    cMiniGame::Start();
    if (broken) {
        return;
    }
    for (cGameObject* sign : signs) {
        sign->SetVisible(false);
    }
    tray->ShowAllItems();
    states.assign(places.size(), 0);
    // Rounds up so that leftover places get a group too: 7 places give (7 + 2) / 3 = 3 groups.
    groupCounts.assign((places.size() + kGroupSize - 1) / kGroupSize, 0);
}

void cMiniGameCoins::OnTrayClick(cGameObject* coin)
{
    cGameObject* target = PlaceUnderCursor(places);
    if (target == nullptr) {
        tray->ReturnHeldItem();
        return;
    }
    PlaySound("insert", false, true);
    const auto index = static_cast<std::size_t>(std::find(places.begin(), places.end(), target) - places.begin());
    states[index] = IsRightPlace(*coin, *target) ? 2 : 1;
    PutOnPlace(*tray, *coin, *target);

    // Counts start from zero on each drop, while groupCounts still holds the result of the
    // previous one. The sound therefore plays only when a group has just reached three, not for
    // groups already complete.
    std::vector<int> counts(groupCounts.size(), 0);
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i] == 2 && ++counts[i / kGroupSize] == static_cast<int>(kGroupSize) &&
            groupCounts[i / kGroupSize] != static_cast<int>(kGroupSize)) {
            PlaySound("success", false, true);
        }
    }
    groupCounts = counts;
    // A group without a sign of its own still counts; there is simply nothing to show.
    for (std::size_t k = 0; k < signs.size() && k < groupCounts.size(); ++k) {
        signs[k]->SetVisible(groupCounts[k] == static_cast<int>(kGroupSize));
    }
    // The win reads the places, not the groups, because a shorter last group can't reach three.
    if (std::count(states.begin(), states.end(), 2) == static_cast<std::ptrdiff_t>(states.size())) {
        won = true;
        victoryTimer = PlaySound("victory", false, true);
    }
}
