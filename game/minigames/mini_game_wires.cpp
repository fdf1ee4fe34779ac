/*
 * Lets the player put pieces from a tray onto the places of a frame and wins once every place has
 * its right piece. Build gives the tray OnDrop as its click handler; OnDrop records each result in
 * statuses, which Start must first have sized to the places.
 */
#include "game/minigames/mini_game_wires.h"

#include "game/minigames/drop_places.h"
#include "game/minigames/item_tray.h"

#include <algorithm>

cMiniGameWires::cMiniGameWires(cGameObject* parent) : cMiniGame("l05_mg_wires", parent) {}

void cMiniGameWires::Build()
{
    cGameObject* frame = Require("cut_frame");
    cGameObject* pieces = Require("cut_frame/parent_dummy");
    if (frame == nullptr || pieces == nullptr) {
        return;
    }
    frame->LoadPending();
    tray = new cItemTray("inventory", pieces, frame);
    tray->SetEvent("on_click", cObjectDelegateRef(MakeMemberDelegate(this, &cMiniGameWires::OnDrop)));
    frame->hierarchy->CollectNumbered(places, "place", 1);
    AddSound("take", "take_metal");
    AddSound("put", "roll");
    // Read out of sounds, so it has to come after the AddSound that enters "take".
    tray->pickUpSound = sounds["take"];
    ClipToFrame(*this, *tray, *frame);
}

void cMiniGameWires::Start()
{
    cMiniGame::Start();
    if (broken) {
        return;
    }
    tray->ShowAllItems();
    statuses.assign(places.size(), 0);
    tray->bag.SetEnabled(true);
    tray->dragDepth = -1300.0F;
}

void cMiniGameWires::OnDrop(cGameObject* piece)
{
    PlaySound("put", false, true);
    cGameObject* place = PlaceUnderCursor(places);
    if (place == nullptr) {
        tray->ReturnHeldItem();
        return;
    }
    const auto index = static_cast<std::size_t>(std::find(places.begin(), places.end(), place) - places.begin());
    // 2 marks a place given its right piece, 1 a wrong one, and 0, set by Start, a place not used
    // yet.
    statuses[index] = IsRightPlace(*piece, *place) ? 2 : 1;
    PutOnPlace(*tray, *piece, *place);
    if (std::all_of(statuses.begin(), statuses.end(), [](int status) { return status == 2; })) {
        tray->bag.SetEnabled(false);
        won = true;
        victoryTimer = PlaySound("victory", false, true);
    }
}
