/*
 * Has the player turn a map piece in steps of an eighth of a circle and drag it to a target. Start
 * gives it a random wrong angle; HandleInput then handles presses, dragging and the win in one
 * pass, so no Update is needed here. The win needs both an angle of 0 and the piece's finish point
 * over the target, with the piece let go.
 */
#include "game/minigames/mini_game_map.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/math/random.h"
#include "engine/graphics/graphics.h"
#include "engine/scene/object_manager.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kStep = 45.0F;
constexpr float kDegrees = 0.017453292F;
constexpr float kLowestY = 70.0F;
constexpr float kStill = 0.0001F;
} // namespace

cMiniGameMap::cMiniGameMap(cGameObject* parent) : cMiniGame("l05_mg_map", parent) {}

void cMiniGameMap::Build()
{
    start = Require("start");
    piece = Require("mobile");
    target = Require("finish");
    if (piece == nullptr) {
        return;
    }
    map = Require("clip/map", piece);
    leftButton = Require("left", piece);
    rightButton = Require("right", piece);
    finishPoint = Require("finish", piece);
    if (map != nullptr) {
        // Kept from before the first turn, as the pose that angle 0 stands for.
        rest = map->transform.localMatrix;
    }
    AddSound("release", "click");
    AddSound("push", "less_time");
    closeOnOutsideClick = false;
}

// Builds the pose from rest and the full angle each time and not from the last pose, so rounding
// errors don't add up over many turns.
void cMiniGameMap::ApplyAngle()
{
    cMatrix turn;
    turn.MakeRotationZ(angle * kDegrees);
    map->transform.SetLocalMatrix(rest * turn);
}

void cMiniGameMap::TurnLeft()
{
    angle += kStep;
    // Keeps the angle between 0 and 315: a turn from 315 reaches 360 and becomes 0, the only value
    // the win test accepts.
    if (angle >= 360.0F) {
        angle = 0.0F;
    }
    ApplyAngle();
}

void cMiniGameMap::TurnRight()
{
    angle -= kStep;
    if (angle < 0.0F) {
        angle = 315.0F;
    }
    ApplyAngle();
}

void cMiniGameMap::Start()
{
    cMiniGame::Start();
    if (broken) {
        return;
    }
    // The remainder of 0 to 6 plus 1 gives 45 to 315 degrees, so the map doesn't start at the
    // right angle.
    angle = static_cast<float>(Random() % 7 + 1) * kStep;
    ApplyAngle();
    piece->transform.SetLocalMatrix(start->transform.localMatrix);
    dragging = false;
}

void cMiniGameMap::Drag()
{
    const cVector3d cursor = cObjectManager::Instance().mouseRay.origin;
    const cVector3d d = anchor - cursor;
    if (d.Length() <= kStill) {
        return;
    }
    // The anchor moves on even when the piece is held at an edge, so the piece follows again as
    // soon as the cursor turns back.
    anchor = cursor;
    cMatrix world = piece->transform.worldMatrix;
    cVector3d at = world.GetTranslation() - d;
    const cAxisAlignedBox viewport = cGraphics::Instance().GetViewportBox();
    // Lower bound first: a viewport lower than 70 leaves the piece at its top, never out of order.
    at.x = std::min(std::max(at.x, viewport.min.x), viewport.max.x);
    at.y = std::min(std::max(at.y, kLowestY), viewport.max.y);
    at.z = world.GetTranslation().z;
    world.SetRow(3, at);
    piece->transform.SetWorldMatrix(world);
}

bool cMiniGameMap::HandleInput()
{
    if (won || broken) {
        return false;
    }
    const sInputState& mouse = cInputManager::Instance().Mouse();
    if (mouse.WasPressed(MOUSE_LEFT)) {
        // The buttons belong to the piece, so they are tested before it; otherwise a press on one
        // could start a drag.
        if (leftButton->ControllerHitTest(leftButton->GetPickRay())) {
            PlaySound("push", false, true);
            TurnLeft();
        } else if (rightButton->ControllerHitTest(rightButton->GetPickRay())) {
            PlaySound("push", false, true);
            TurnRight();
        } else if (piece->ControllerHitTest(piece->GetPickRay())) {
            dragging = true;
            anchor = cObjectManager::Instance().mouseRay.origin;
        }
    } else if (!mouse.IsDown(MOUSE_LEFT)) {
        if (dragging) {
            PlaySound("release", false, false);
        }
        dragging = false;
    }
    // Returning here keeps a piece that is merely dragged across the target from winning. A turn
    // made while it already lies there can win in the same pass.
    if (dragging) {
        Drag();
        return false;
    }
    if (std::fabs(angle) <= kStill &&
        BoxesOverlapXY(finishPoint->transform.GetWorldBounds(), target->transform.GetWorldBounds())) {
        won = true;
        victoryTimer = PlaySound("victory", false, true);
    }
    return false;
}
