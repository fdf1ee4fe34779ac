/*
 * Runs a bomb puzzle on a pick scene: each click arrives in OnPick, which looks up the object's
 * kind and acts on it, while two arrows turn the toy between three views. Two paths lead to the
 * win and neither waits for the other: the wire groups, each shown by one click and cut by a later
 * one, and the lock, which goes from patch to key, turn of the key and main wire. Both lower the
 * colour counters, and the game is won when all three are 0.
 */
#include "game/minigames/mini_game_bomb.h"

#include "engine/graphics/graphics.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/object_motion.h"
#include "game/minigames/arrow_hover.h"
#include "game/minigames/item_tray.h"
#include "game/minigames/pick_scene.h"

#include <cstdio>

namespace {

// The wire pieces of one colour: "<prefix>00" to "<prefix>09".
void AddWireKinds(std::map<cGameObject*, int>& kinds, cPickScene3D& pick, const char* prefix, int kind)
{
    for (int n = 0; n < 10; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "%s%02d", prefix, n);
        if (cGameObject* piece = pick.FindObject(name)) {
            kinds[piece] = kind;
        }
    }
}

} // namespace

cMiniGameBomb::cMiniGameBomb(cGameObject* parent) : cMiniGame("l03_1_mg_bomb", parent) {}

void cMiniGameBomb::Build()
{
    LoadResource("bump", bump);
    LoadResource("normal_map", normalMap);
    cGameObject* items = Require("inventory");
    cGameObject* left = Require("left");
    cGameObject* right = Require("right");
    if (items == nullptr || left == nullptr || right == nullptr) {
        return;
    }
    tray = new cItemTray("inventory", items, this);
    pick = new cPickScene3D("controller", keyword + "_game", this);
    toy = Require("parent", pick);
    cGameObject* light = Require("omni01", pick);
    // Require marks its own misses as broken, but it does not cover the pick camera, so the flag
    // is set by hand.
    if (toy == nullptr || light == nullptr || pick->pickCamera == nullptr) {
        broken = true;
        return;
    }
    arrows[0] = left;
    arrows[1] = right;
    for (cGameObject* arrow : arrows) {
        arrow->hierarchy->SetParent(tray, false);
    }
    arrowHover[0] = arrowHover[1] = false;
    // Last, so the light is set after everything it lights is collected.
    pick->hierarchy->MoveChild(light, false);
    counterRed = Require("teddy/counter_red", toy);
    counterBlue = Require("teddy/counter_blue", toy);
    counterGreen = Require("teddy/counter_green", toy);
    keyhole = Require("teddy/keyhole", toy);
    const struct
    {
        const char* name;
        int kind;
    } named[] = {{"thread", kThread}, {"wire_main_00", kMainWire}, {"wire_main_01", kMainWire}, {"patch", kPatch},
                 {"key", kLock},      {"keyhole", kLock}};
    // "key" and "keyhole" share one kind because the keyhole is disabled once the key is in, and
    // the click that turns the key can then land on the key itself. A name that is not found is
    // left out without breaking the game.
    for (const auto& entry : named) {
        if (cGameObject* object = pick->FindObject(entry.name)) {
            kinds[object] = entry.kind;
        }
    }
    AddWireKinds(kinds, *pick, "wire_red_", kRedWire);
    AddWireKinds(kinds, *pick, "wire_green_", kGreenWire);
    AddWireKinds(kinds, *pick, "wire_blue_", kBlueWire);
    if (g_shaderSupported) {
        SetLightRec(true, true);
    }
    cameraObject->GetCamera().EnableDepth(false);
    left->SetEvent("on_click", cObjectDelegateRef(MakeMemberDelegate(this, &cMiniGameBomb::OnLeft)));
    right->SetEvent("on_click", cObjectDelegateRef(MakeMemberDelegate(this, &cMiniGameBomb::OnRight)));
    AddSound("wire_cut", "cloth_cut");
    AddSound("wire_appear", "cloth");
    AddSound("rope_hide", "cloth_cut");
    AddSound("insert_key", "insert_key");
    AddSound("rotate_key", "l03_mg_open");
    AddSound("patch", "cloth");
    AddSound("rotate", "3d_rotate");
    pick->SetEvent("on_click", cObjectDelegateRef(MakeMemberDelegate(this, &cMiniGameBomb::OnPick)));
    closeOnOutsideClick = false;
}

void cMiniGameBomb::Start()
{
    cMiniGame::Start();
    if (broken) {
        return;
    }
    pick->SetSortKey(156);
    pick->sortKey = 155;
    tray->SetSortKey(160);
    pick->bag.SetEnabled(true);
    tray->ShowAllItems();
    view = 0;
    // Blue counts the main wire too, so 6 stands for five blue wire groups and that one cut.
    red = 4;
    blue = 6;
    green = 4;
    patchApplied = false;
    keyInserted = false;
    mainWireArmed = false;
    ShowCounters();
    // Picks in an earlier run disabled wires, thread and patch, so each candidate is enabled
    // again.
    for (cGameObject* candidate : pick->candidates) {
        candidate->bag.SetEnabled(true);
    }
}

void cMiniGameBomb::ShowCounters()
{
    counterRed->bag.SetProperty("text", std::to_string(red));
    counterBlue->bag.SetProperty("text", std::to_string(blue));
    counterGreen->bag.SetProperty("text", std::to_string(green));
}

bool cMiniGameBomb::HandleInput()
{
    if (won || broken) {
        return false;
    }
    // The tray may send the item home later in this input pass, before the pick scene reports its click.
    heldAtFrameStart = tray->held;
    for (int k = 0; k < 2; ++k) {
        ShakeOnHover(*arrows[k], arrowHover[k]);
    }
    return false;
}

void cMiniGameBomb::PlayOnGame(const std::string& clip)
{
    animation->Play(clip);
    motion->Play(clip);
}

void cMiniGameBomb::Rotate(const char* const clips[3], int nextView[3])
{
    // A click during a turn is dropped, not queued: view already names the side the running clip
    // ends on, and the next clip has to start from there.
    if (!currentRotation.empty() && (motion->IsPlaying(currentRotation) || animation->IsPlaying(currentRotation))) {
        return;
    }
    PlaySound("rotate", false, true);
    // The clip is chosen by the view being left, so it is read before view changes.
    currentRotation = clips[view];
    view = nextView[view];
    PlayOnGame(currentRotation);
}

void cMiniGameBomb::OnLeft(cGameObject* /*sender*/)
{
    static const char* const kClips[3] = {"rotate_1", "rotate_3", "rotate_2"};
    // The reverse of OnRight: left leads from view 0 to 2, and right leads from 2 back to 0.
    int next[3] = {2, 0, 1};
    Rotate(kClips, next);
}

void cMiniGameBomb::OnRight(cGameObject* /*sender*/)
{
    static const char* const kClips[3] = {"rotate_4", "rotate_5", "rotate_6"};
    int next[3] = {1, 2, 0};
    Rotate(kClips, next);
}

void cMiniGameBomb::CutWire(cGameObject* picked, int kind)
{
    cGameObject* group = picked->Parent();
    // A group not met before is entered as false, so its first click only shows the wires.
    bool& revealed = shownGroups[group];
    if (!revealed) {
        PlaySound("wire_appear", false, true);
        revealed = true;
        group->animation->Play("wire_show");
        group->motion->Play("wire_show");
        return;
    }
    // All pieces of the group go out together, so a group lowers its counter once and not once per
    // piece.
    for (cGameObject* piece : group->Children()) {
        piece->bag.SetEnabled(false);
    }
    // OnPick calls this for the three wire colours only, so what is neither red nor green is blue.
    int& counter = kind == kRedWire ? red : kind == kGreenWire ? green : blue;
    --counter;
    ShowCounters();
    PlaySound("wire_cut", false, true);
    group->animation->Play("wire_cut");
    group->motion->Play("wire_cut");
}

void cMiniGameBomb::OnPick(cGameObject* picked)
{
    if (won) {
        return;
    }
    auto found = kinds.find(picked);
    const int kind = found != kinds.end() ? found->second : kNone;
    switch (kind) {
    case kThread:
        picked->bag.SetEnabled(false);
        PlaySound("rope_hide", false, true);
        PlayOnGame("open");
        break;
    case kMainWire:
        // Armed by turning the key and disarmed by the cut, so further clicks on the main wire do
        // not lower blue again.
        if (mainWireArmed) {
            PlaySound("wire_hide", false, true);
            --blue;
            ShowCounters();
            PlayOnGame("wire_main_cut");
            mainWireArmed = false;
        }
        break;
    case kPatch:
        patchApplied = true;
        picked->bag.SetEnabled(false);
        PlaySound("patch", false, true);
        PlayOnGame("patch");
        break;
    case kLock:
        // Until the patch is on, clicks on the lock do nothing, with or without the key in hand.
        if (!patchApplied) {
            break;
        }
        // The later click on the lock: the key is already in, so this one turns it and arms the
        // main wire.
        if (keyInserted) {
            PlaySound("rotate_key", false, true);
            PlayOnGame("hands_up");
            picked->bag.SetEnabled(false);
            mainWireArmed = true;
        } else if (heldAtFrameStart != nullptr && heldAtFrameStart->name == "key") {
            heldAtFrameStart->SetVisible(false);
            PlaySound("insert_key", false, true);
            tray->HideHeldItem();
            keyhole->bag.SetEnabled(false);
            keyInserted = true;
            PlayOnGame("key");
        }
        break;
    case kRedWire:
    case kGreenWire:
    case kBlueWire:
        CutWire(picked, kind);
        break;
    default:
        break;
    }
    // The counters are compared with exactly 0, so one lowered twice for the same wire would pass
    // below it and the win could not come.
    if (red == 0 && green == 0 && blue == 0) {
        won = true;
        pick->bag.SetEnabled(false);
        victoryTimer = PlaySound("victory", false, true);
    }
}
