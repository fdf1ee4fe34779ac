/*
 * Plays a puzzle in which clicks on parts of a 3D iron, some with an item in hand, must come in a
 * workable order. The pick scene hands the clicked object to OnPick, SpotOf turns it into a spot,
 * and Rule works out the outcome from the spot, the flags and the held item without touching the
 * game; OnPick then applies it. The name of the clip being waited for stays in pending, which
 * holds back further clicks, lets Update finish the charcoal step and lets HandleInput see the end
 * of "win". Start resets flags, poses and enabled parts together, since they must agree.
 */
#include "game/minigames/mini_game_iron_heat.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/graphics/cursor_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "game/minigames/arrow_hover.h"
#include "game/minigames/item_tray.h"
#include "game/minigames/pick_ready.h"
#include "game/minigames/pick_scene.h"

namespace {

void Ignore(cGameObject* /*object*/) {}

// Callers use the result unchecked; Build requires a "glow" under the hook, the door and the lid
// for that reason.
cGameObject* Glow(cGameObject& part)
{
    return part.hierarchy->FindChild("glow");
}

} // namespace

cMiniGameIronHeat::cMiniGameIronHeat(cGameObject* parent) : cMiniGame("l01_mg_iron_heat", parent) {}

void cMiniGameIronHeat::Build()
{
    cGameObject* items = Require("inventory");
    ironBack = Require("iron_back");
    leftButton = Require("left");
    rightButton = Require("right");
    if (broken) {
        return;
    }
    tray = new cItemTray("inventory", items, this);
    ironBack->bag.SetProperty("force", "true");
    // The inverse taken below is that of the world matrix of ironBack, which has to be up to date
    // by then.
    cObjectManager::Instance().RefreshObject(this);
    pick = new cPickScene3D("controller", keyword + "_game", ironBack);
    // Its world is the identity: the pick scene is placed in the screen's own units.
    pick->transform.SetLocalMatrix(ironBack->transform.GetWorldInverse());
    iron = Require("iron", pick);
    if (iron == nullptr || pick->pickCamera == nullptr) {
        broken = true;
        return;
    }
    // Start puts this pose back at the beginning of every run.
    savedIron = iron->transform.localMatrix;
    leftButton->hierarchy->SetParent(tray, false);
    rightButton->hierarchy->SetParent(tray, false);
    leftHovered = rightHovered = false;
    door = Require("door", iron);
    lid = Require("cap", iron);
    chamberZone = Require("topka_helper", iron);
    lidZone = Require("helper", iron);
    if (door != nullptr) {
        hook = Require("hook", door);
        hookZone = Require("hook/hook_helper", door);
    }
    if (broken) {
        return;
    }
    for (cGameObject* part : {hook, door, lid}) {
        Require("glow", part);
    }
    // The zones are not drawn; they serve as click areas that SpotOf recognises.
    for (cGameObject* zone : {hookZone, chamberZone, lidZone}) {
        zone->SetVisible(false);
    }
    if (g_shaderSupported) {
        SetLightRec(true, true);
    }
    cameraObject->GetCamera().EnableDepth(false);
    leftButton->SetEvent("on_click", cObjectDelegateRef(MakeMemberDelegate(this, &cMiniGameIronHeat::OnLeftClick)));
    rightButton->SetEvent("on_click", cObjectDelegateRef(MakeMemberDelegate(this, &cMiniGameIronHeat::OnRightClick)));
    pick->SetEvent("on_click", cObjectDelegateRef(MakeMemberDelegate(this, &cMiniGameIronHeat::OnPick)));
    AddSound("open_iron", "metal_move_hard");
    AddSound("close_iron", "metal_move_hard");
    AddSound("coal", "coal_take");
    AddSound("paper", "paper");
    AddSound("fire", "set_fire");
    AddSound("open_door", "metal_move_hard");
    AddSound("close_door", "metal_move_hard");
    AddSound("open_hook", "metal_put");
    AddSound("close_hook", "metal_put");
    AddSound("rotate", "3d_rotate");
    // This loop has to come before the next one: a hot spot that is also a candidate must end up
    // with OnHotspotHover, not with the empty handler.
    for (cGameObject* candidate : pick->candidates) {
        candidate->SetEvent("mouse_over", cObjectDelegateRef(MakeFunctionDelegate(&Ignore)));
    }
    for (cGameObject* spot : {door, hookZone, lid}) {
        spot->SetEvent("mouse_over", cObjectDelegateRef(MakeMemberDelegate(this, &cMiniGameIronHeat::OnHotspotHover)));
        spot->bag.SetEnabled(true);
    }
    pick->hover = true;
    closeOnOutsideClick = false;
}

void cMiniGameIronHeat::Start()
{
    EnsureBuilt();
    if (iron != nullptr) {
        iron->transform.SetLocalMatrix(savedIron);
    }
    cMiniGame::Start();
    if (broken) {
        return;
    }
    pick->SetSortKey(156);
    pick->sortKey = 155;
    tray->SetSortKey(160);
    tray->ShowAllItems();
    PlayOnGame("appear");
    // One button is enabled at a time and each click swaps them, so the two rotation clips
    // alternate. A run begins with the right one, which plays "rotate_1".
    leftButton->bag.SetEnabled(false);
    rightButton->bag.SetEnabled(true);
    // Stays off until the lid is opened; the outcome of that click turns it on.
    lidZone->bag.SetEnabled(false);
    flags = sFlags{};
    pending.clear();
    for (cGameObject* part : {hook, door, lid}) {
        Glow(*part)->bag.SetEnabled(false);
    }
    Glow(*hook)->SetSortKey(158);
    Glow(*door)->SetSortKey(157);
    Glow(*lid)->sortKey = 157;
    for (cGameObject* part : {hook, door, lid}) {
        part->motion->Play("start");
    }
    // Items used in the last run went home hidden.
    tray->ShowAllItems();
    nothingHovered = false;
    // The lid was locked in the last run if the charcoal went in, so it has to be enabled again
    // here.
    for (cGameObject* spot : {door, hookZone, lid}) {
        spot->bag.SetEnabled(true);
    }
    ReadyForPicking(*this, *pick);
}

void cMiniGameIronHeat::Close()
{
    if (iron != nullptr) {
        iron->motion->SetBasePose(false);
    }
    cMiniGame::Close();
}

// A clip counts as playing until both its motion and its animation are over, matching PlayOnGame,
// which starts both.
bool cMiniGameIronHeat::Playing(const std::string& clip) const
{
    return motion->IsPlaying(clip) || animation->IsPlaying(clip);
}

void cMiniGameIronHeat::PlayOnGame(const std::string& clip)
{
    motion->Play(clip);
    animation->Play(clip);
}

// Runs ahead of the hover events: the flag is raised here, OnHotspotHover lowers it when a hot
// spot is under the cursor, and Update restores the plain cursor if it is still up.
void cMiniGameIronHeat::OnInputPre()
{
    nothingHovered = true;
}

bool cMiniGameIronHeat::HandleInput()
{
    if (won || broken) {
        return false;
    }
    // Only the motion is tested here. The animation of "win" may last longer, so the branch below
    // asks Playing before it declares the win; won then keeps this from happening twice.
    if (!pending.empty() && motion->IsPlaying(pending)) {
        return true;
    }
    if (pending != "win") {
        ShakeOnHover(*leftButton, leftHovered);
        ShakeOnHover(*rightButton, rightHovered);
    } else if (!Playing("win")) {
        won = true;
        victoryTimer = PlaySound("victory", false, true);
    }
    return false;
}

// An object that is none of the five spots, or null, becomes kOther, which no rule accepts.
cMiniGameIronHeat::eSpot cMiniGameIronHeat::SpotOf(const cGameObject* picked) const
{
    if (picked == hookZone) {
        return kHookZone;
    }
    if (picked == door) {
        return kDoor;
    }
    if (picked == lid) {
        return kLid;
    }
    if (picked == lidZone) {
        return kLidZone;
    }
    return picked == chamberZone ? kChamberZone : kOther;
}

// The shortest way through is six clicks: hook, door, lid, charcoal, paper, match. The conditions
// also keep two invariants: an open door implies an open hook, because the hook cannot be moved
// while the door is open, and once the charcoal is in the lid stays shut. A click on the door at
// the very start finds hookOpen false and comes back unmatched, with the flags unchanged.
cMiniGameIronHeat::sOutcome cMiniGameIronHeat::Rule(eSpot spot, const sFlags& now, const std::string& held)
{
    sOutcome out;
    out.flags = now;
    out.matched = true;
    sFlags& next = out.flags;
    if (spot == kHookZone && !now.doorOpen) {
        out.sound = now.hookOpen ? "close_hook" : "open_hook";
        out.clip = now.hookOpen ? "hook_close" : "hook_open";
        next.hookOpen = !now.hookOpen;
    } else if (spot == kDoor && now.hookOpen) {
        out.sound = now.doorOpen ? "close_door" : "open_door";
        out.clip = now.doorOpen ? "door_close" : "door_open";
        next.doorOpen = !now.doorOpen;
    } else if (spot == kLid && !now.charcoalIn) {
        out.sound = now.lidOpen ? "close_iron" : "open_iron";
        out.clip = now.lidOpen ? "cap_close" : "cap_open";
        out.lidZone = now.lidOpen ? 0 : 1;
        next.lidOpen = !now.lidOpen;
    } else if (spot == kLidZone && now.lidOpen && held == "charcoal") {
        out.itemUsed = true;
        out.sound = "coal";
        out.clip = "charcoal";
        next.charcoalIn = true;
        // The flag says shut from the moment of the click, though the lid is seen closing only
        // when Update plays "cap_close" after the charcoal clip.
        next.lidOpen = false;
        out.lockLid = true;
    } else if (spot == kChamberZone && now.doorOpen && !now.paperIn && held == "paper") {
        out.sound = "paper";
        out.itemUsed = true;
        out.clip = "paper";
        next.paperIn = true;
    } else if (spot == kChamberZone && now.doorOpen && now.paperIn && now.charcoalIn && held == "match") {
        out.itemUsed = true;
        out.clip = "win";
        out.sound = "fire";
        out.first = "fire";
    } else {
        out.matched = false;
    }
    return out;
}

void cMiniGameIronHeat::OnPick(cGameObject* picked)
{
    if (won || broken || (!pending.empty() && Playing(pending))) {
        return;
    }
    // Without this, a click that matches no rule would play the previous step's clip again.
    pending.clear();
    const sOutcome out = Rule(SpotOf(picked), flags, tray->heldName);
    if (out.matched) {
        if (out.itemUsed) {
            tray->HideHeldItem();
        }
        if (out.lidZone == 0) {
            lidZone->bag.SetEnabled(false);
        }
        PlaySound(out.sound, false, true);
        if (out.lidZone == 1) {
            lidZone->bag.SetEnabled(true);
        }
        if (out.lockLid) {
            lid->bag.SetEnabled(false);
        }
        if (!out.first.empty()) {
            PlayOnGame(out.first);
        }
        pending = out.clip;
        flags = out.flags;
    }
    // The new flags are already in force here; the clip only shows the change.
    if (!pending.empty()) {
        PlayOnGame(pending);
    }
    // The pointer is taken before the item goes back, because it is needed for the refresh
    // afterwards. An item that did not fit the spot is sent home as well.
    cGameObject* held = tray->held;
    tray->ReturnHeldItem();
    if (held != nullptr) {
        // The tray tests this same click next: the item must be tested where it now lies, at home, not under the
        // cursor, or the tray would pick it up again at once.
        cObjectManager::Instance().RefreshObject(held);
    }
}

void cMiniGameIronHeat::Update(float dt)
{
    cMiniGame::Update(dt);
    if (broken) {
        return;
    }
    // Second half of the charcoal step. Its rule leaves the lid zone alone, so the zone is
    // switched off here. Clearing pending makes this run once and lets clicks through while the
    // lid is still closing.
    if (pending == "charcoal" && !Playing("charcoal")) {
        PlayOnGame("cap_close");
        lidZone->bag.SetEnabled(false);
        pending.clear();
    }
    if (nothingHovered) {
        cCursorManager::Instance().SetCursor("cursor");
    }
}

void cMiniGameIronHeat::OnHotspotHover(cGameObject* /*spot*/)
{
    nothingHovered = false;
    cCursorManager::Instance().SetCursor("light");
}

void cMiniGameIronHeat::OnLeftClick(cGameObject* /*sender*/)
{
    PlaySound("rotate", false, true);
    PlayOnGame("rotate_2");
    leftButton->bag.SetEnabled(false);
    rightButton->bag.SetEnabled(true);
}

void cMiniGameIronHeat::OnRightClick(cGameObject* /*sender*/)
{
    PlaySound("rotate", false, true);
    PlayOnGame("rotate_1");
    leftButton->bag.SetEnabled(true);
    rightButton->bag.SetEnabled(false);
}
