/*
 * Leads a walker towards the cursor while the left button is held, and wins when the walker stands
 * inside the finish. HandleInput only stores a unit direction and the moving flag; Update turns
 * them into a step, then tests the obstacles and the finish at the new place. A crash stops both
 * steering and steps until its timer runs out in Update and ResetWalker puts the walker back.
 */
#include "game/minigames/mini_game_basement.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/scene/object_manager.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kSpeed = 200.0F;
constexpr float kTurnDistance = 5.0F;
constexpr float kCrashTime = 1.0F;
} // namespace

cMiniGameBasement::cMiniGameBasement(cGameObject* parent) : cMiniGame("l05_mg_basement", parent) {}

void cMiniGameBasement::Build()
{
    walker = Require("walker");
    start = Require("start");
    crash = Require("crash");
    dark = Require("dark");
    finish = Require("finish");
    obstacles.CollectNumbered(*this, "col");
    AddSound("steps", "loc05-steps");
    closeOnOutsideClick = false;
}

void cMiniGameBasement::ResetWalker()
{
    dark->SetVisible(false);
    walker->transform.SetLocalMatrix(start->transform.localMatrix);
    crash->SetVisible(false);
    direction = cVector3d();
    crashed = false;
    crashTimer = 0.0F;
}

void cMiniGameBasement::Start()
{
    // The base start builds the scene on the first run, so the pointers and broken can be read
    // only after it.
    cMiniGame::Start();
    if (broken) {
        return;
    }
    ResetWalker();
    moving = false;
}

bool cMiniGameBasement::HandleInput()
{
    if (won || broken) {
        return false;
    }
    if (!crashed && cInputManager::Instance().Mouse().IsDown(MOUSE_LEFT)) {
        const cVector3d mouse = cObjectManager::Instance().mouseRay.origin;
        const cVector3d at = walker->transform.worldMatrix.GetTranslation();
        cVector3d d(mouse.x - at.x, mouse.y - at.y, 0.0F);
        // Within 5 units the walker still steps but keeps its turn, since so close to the cursor a
        // small overshoot would flip the heading.
        moving = d.Length() > kTurnDistance;
        d.Normalize();
        direction = d;
        PlaySound("steps", true, true);
    } else {
        StopSound("steps");
        direction = cVector3d();
        // Standing still: nothing to turn towards.
        moving = false;
    }
    return false;
}

void cMiniGameBasement::Update(float dt)
{
    if (crashed && !broken) {
        crashTimer -= dt;
        if (crashTimer < 0.0F) {
            // The direction is zero after the reset, so the walker waits at the start until
            // HandleInput gives it a new one.
            ResetWalker();
        }
    }
    cMiniGame::Update(dt);
    if (crashed || won || broken || closed) {
        return;
    }
    cMatrix m = walker->transform.localMatrix;
    const cVector3d step = direction * (dt * kSpeed);
    const cVector3d position = m.GetTranslation() + step;
    if (moving && direction.Length() > 0.0F) {
        // Rounding may put the dot product a hair outside -1..1.
        const float cosine = std::clamp(direction.Dot(cVector3d(0.0F, -1.0F, 0.0F)), -1.0F, 1.0F);
        // acos gives only 0 to pi, so the axis carries the side. For direction (1, 0) the cosine
        // against -y is 0, and the walker gets a quarter turn about +z.
        const cVector3d axis = -direction.x > 0.0F ? cVector3d(0.0F, 0.0F, -1.0F) : cVector3d(0.0F, 0.0F, 1.0F);
        cMatrix turn;
        turn.MakeRotationAxis(axis, std::acos(cosine));
        cMatrix place;
        place.MakeTranslation(position);
        m = turn * place;
    } else {
        m.SetRow(3, position);
    }
    walker->transform.SetLocalMatrix(m);
    cVector3d normal;
    if (AverageContactNormal(normal, obstacles, *walker)) {
        crash->SetVisible(true);
        crash->transform.SetLocalMatrix(m);
        crashTimer = kCrashTime;
        crashed = true;
    }
    // Brings the walker's world bounds up to the step just made, before the finish test reads
    // them.
    cObjectManager::Instance().RefreshObject(walker);
    if (BoxInsideXY(walker->transform.GetWorldBounds(), finish->transform.GetWorldBounds())) {
        won = true;
        StopSound("steps");
        victoryTimer = PlaySound("victory", false, true);
    }
}
