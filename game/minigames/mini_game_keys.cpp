/*
 * Sets up a two-picture search game once in Build, puts it back in Start, and then works in two
 * steps a frame. HandleInput moves the pair of cursors and turns a press into an on_click event;
 * the click handlers count the find at once and queue its fade or flight, which Update then plays
 * out. The lists pickables and startMatrices share one index, with the items before the keys, and
 * keyPlaces follows the keys alone. hadInput ties the steps together: the input pass sets it, and
 * Update reads it to pick the cursors and then clears it.
 */
#include "game/minigames/mini_game_keys.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/math/math_helpers.h"
#include "engine/graphics/cursor_manager.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "engine/sound/sound_player.h"
#include "game/panel/game_panel.h"

#include <algorithm>
#include <string>

namespace {

constexpr float kArrived = 0.0001F;
const char* const kPlacePrefix = "key_place";

} // namespace

cMiniGameKeys::cMiniGameKeys(cGameObject* parent) : cMiniGame("l08_1_mg_keys", parent) {}

void cMiniGameKeys::Build()
{
    initialPicture = Require("back_initial");
    changedPicture = Require("back_changeds");
    frame = Require("border_2");
    counter = Require("keys_all_number");
    twinCursor = Require("back_initial/cursor_left");
    cursor = Require("back_changeds/cursor_rights");
    // The items have to be collected first and counted before the keys are appended: itemCount is
    // the border that later tells an item's index from a key's.
    hierarchy->CollectNumbered(pickables, "item", 1);
    itemCount = static_cast<int>(pickables.size());
    std::vector<cGameObject*> keys;
    hierarchy->CollectNumbered(keys, "key", 1);
    keyCount = static_cast<int>(keys.size());
    // Without a key the game could never be won.
    RequireCount("keys", keys.size(), 1);
    for (cGameObject* key : keys) {
        // key3 goes to key_place3.
        keyPlaces.push_back(Require(kPlacePrefix + key->name.substr(3)));
        pickables.push_back(key);
    }
    for (std::size_t i = 0; i < pickables.size(); ++i) {
        cGameObject* pickable = pickables[i];
        // Taken before any play has moved a key, so Start can bring each object back from wherever
        // the last run left it.
        startMatrices.push_back(pickable->transform.localMatrix);
        const bool item = i < static_cast<std::size_t>(itemCount);
        pickable->SetEvent("on_click", cObjectDelegateRef(item ? MakeMemberDelegate(this, &cMiniGameKeys::OnItemClick)
                                                               : MakeMemberDelegate(this, &cMiniGameKeys::OnKeyClick)));
    }
    AddSound("key", "metal_take");
    closeOnOutsideClick = false;
}

void cMiniGameKeys::Start()
{
    cMiniGame::Start();
    if (broken) {
        return;
    }
    cCursorManager::Instance().Show(false);
    for (std::size_t i = 0; i < pickables.size(); ++i) {
        cGameObject* pickable = pickables[i];
        // These three calls undo what a run does to a pickable: a click disables it, a fade leaves
        // its alpha at 0, and a flight leaves a key on its place.
        pickable->bag.SetEnabled(true);
        pickable->transform.SetLocalColor(sColor{1.0F, 1.0F, 1.0F, 1.0F});
        pickable->transform.SetLocalMatrix(startMatrices[i]);
    }
    // A key still flying, or an item still fading, from the last run would move on after the reset.
    fades.clear();
    moves.clear();
    itemsFound = 0;
    keysPlaced = 0;
    ShowItemsLeft();
    // No input pass has run yet, so the flag and the ray are filled in by hand; the first Update
    // can then already choose the game's cursors.
    hadInput = true;
    cursorRay = cObjectManager::Instance().mouseRay;
    SetSortKey(0);
}

void cMiniGameKeys::Close()
{
    cMiniGame::Close();
    cCursorManager::Instance().Show(true);
}

void cMiniGameKeys::OnInputPre()
{
    hadInput = false;
}

bool cMiniGameKeys::HandleInput()
{
    // Set before the early return below, so the game keeps its own cursors while clicks are
    // refused, for example during the cursor_move clip.
    hadInput = true;
    if (broken || closed || won || motion->IsPlaying("cursor_move")) {
        return false;
    }
    // The cursor stays 1 unit inside the changed picture, and what it clicks is tested where it stopped.
    sRay& ray = cObjectManager::Instance().mouseRay;
    const cAxisAlignedBox& bounds = changedPicture->transform.GetWorldBounds();
    // ray refers to the object manager's own mouse ray, so the clamped point replaces the real one
    // there. With bounds from x 100 to 500, a mouse at 700 is held at 499.
    ray.origin = cVector3d(Clamp(ray.origin.x, bounds.min.x + 1.0F, bounds.max.x - 1.0F),
                           Clamp(ray.origin.y, bounds.min.y + 1.0F, bounds.max.y - 1.0F), kCursorDepth);
    cursorRay = ray;
    cMatrix at;
    at.MakeTranslation(ray.origin);
    cursor->transform.SetWorldMatrix(at);
    // Each cursor is a child of its picture, so the same local matrix means the same spot in both.
    // It is read after the world matrix has been set, or the twin would trail by a pass.
    twinCursor->transform.SetLocalMatrix(cursor->transform.localMatrix);
    if (!cInputManager::Instance().Mouse().WasPressed(MOUSE_LEFT)) {
        return false;
    }
    // One press clicks at most one object. Where several overlap, the smallest world z wins: of
    // -300 and -250 it is -300. At equal depth the one earlier in pickables stays.
    cGameObject* nearest = nullptr;
    for (cGameObject* pickable : pickables) {
        if (!pickable->bag.enabled || !pickable->ControllerHitTest(pickable->GetPickRay())) {
            continue;
        }
        if (nearest == nullptr ||
            pickable->transform.worldMatrix.GetTranslation().z < nearest->transform.worldMatrix.GetTranslation().z) {
            nearest = pickable;
        }
    }
    if (nearest != nullptr) {
        nearest->FireEvent("on_click");
    }
    return false;
}

void cMiniGameKeys::OnItemClick(cGameObject* item)
{
    fades.push_back(sFade{item, kFadeTime});
    // HandleInput skips disabled objects, so an item that is still fading can't be clicked and
    // counted a second time.
    item->bag.SetEnabled(false);
    ++itemsFound;
    if (cGamePanel* panel = cGamePanel::Get()) {
        const cVector3d at = item->transform.worldMatrix.GetTranslation();
        // Takes the point out of the changed picture's space and into the initial one's. With
        // unrotated, unscaled pictures at x 300 and -200, an item at 340 has its twin effect at
        // -160.
        const cVector3d twin = TransformPoint(TransformPoint(at, changedPicture->transform.GetWorldInverse()),
                                              initialPicture->transform.worldMatrix);
        panel->ispy.PlayFoundEffect(at.x, at.y);
        panel->ispy.PlayFoundEffect(twin.x, twin.y);
        if (panel->ispy.foundSound) {
            cSoundPlayer::Instance().Play(panel->ispy.foundSound, false, false);
        }
    }
    ShowItemsLeft();
    WinWhenAllKeysPlaced();
}

void cMiniGameKeys::OnKeyClick(cGameObject* key)
{
    // The search starts behind the items, so an item passed in here finds no match and is ignored.
    const auto found = std::find(pickables.begin() + itemCount, pickables.end(), key);
    if (found == pickables.end()) {
        return;
    }
    // With 5 items, the third key has index 7 in pickables and 7 - 5 = 2 in keyPlaces.
    cGameObject* place = keyPlaces[static_cast<std::size_t>(found - pickables.begin() - itemCount)];
    PlaySound("key", false, true);
    const cVector3d target = place->transform.worldMatrix.GetTranslation();
    cMatrix m = key->transform.worldMatrix;
    cVector3d from = m.GetTranslation();
    // The key jumps to its place's depth at once, so the flight that follows runs in x and y only.
    from.z = target.z;
    m.SetRow(3, from);
    key->transform.SetWorldMatrix(m);
    moves.push_back(sMove{key, target});
    key->bag.SetEnabled(false);
    // Counted at the click and not on arrival, so the victory sound can start while the last key
    // is still in the air.
    ++keysPlaced;
    WinWhenAllKeysPlaced();
}

void cMiniGameKeys::WinWhenAllKeysPlaced()
{
    // Items don't count towards the win. The won test keeps the sound and its timer from being
    // started twice.
    if (keysPlaced == keyCount && !won) {
        won = true;
        victoryTimer = PlaySound("victory", false, true);
    }
}

void cMiniGameKeys::ShowItemsLeft()
{
    counter->bag.SetProperty("text", std::to_string(itemCount - itemsFound));
}

void cMiniGameKeys::Update(float dt)
{
    cMiniGame::Update(dt);
    if (broken) {
        return;
    }
    // The game's cursors while it has the input and the cursor is not over the frame; the system's otherwise.
    const bool gameCursors = hadInput && state == kWorking && !frame->ControllerHitTest(frame->LocalRay(cursorRay));
    cCursorManager::Instance().Show(!gameCursors);
    cursor->SetVisible(gameCursors);
    twinCursor->SetVisible(gameCursors);
    // A window the input pass skips, as during a dialog, gets no OnInputPre either: the flag must not outlive the
    // frame it was set in.
    hadInput = false;
    // The step functions do the moving themselves and erase_if calls them once per entry, so one
    // pass both advances the list and drops what is done.
    std::erase_if(moves, [dt](sMove& move) { return MoveStep(move, dt); });
    std::erase_if(fades, [dt](sFade& fade) { return FadeStep(fade, dt); });
}

// Flies straight at the target and shortens the last step to land on it exactly. At 500 units a
// second and a dt of 0.02 a step is 10 units: 25 units left become 15, then 5, then 0. A key
// already there skips the division by zero and counts as arrived.
bool cMiniGameKeys::MoveStep(sMove& move, float dt)
{
    cMatrix m = move.object->transform.worldMatrix;
    const cVector3d position = m.GetTranslation();
    const cVector3d d = move.target - position;
    const float distance = d.Length();
    const float step = std::min(distance, kFlightSpeed * dt);
    if (distance > 0.0F) {
        m.SetRow(3, position + d * (step / distance));
        move.object->transform.SetWorldMatrix(m);
    }
    return distance - step < kArrived;
}

// Alpha is the share of the fade time left: 0.2 s into the 0.8 s it is 0.6 / 0.8 = 0.75. The clamp
// makes the last step, where timeLeft drops below 0, write an alpha of exactly 0.
bool cMiniGameKeys::FadeStep(sFade& fade, float dt)
{
    fade.timeLeft -= dt;
    fade.object->transform.SetLocalColor(sColor{1.0F, 1.0F, 1.0F, Clamp(fade.timeLeft / kFadeTime, 0.0F, 1.0F)});
    return fade.timeLeft < 0.0F;
}
