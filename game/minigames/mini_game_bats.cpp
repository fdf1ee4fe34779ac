/*
 * Moves each bat by its own velocity, which three things set: Start zeroes it, Steer points it
 * away from the lantern, and a contact replaces it with the contact normal. HandleInput puts the
 * lantern at the cursor and steers the bats whose timer has run below zero; Update counts the
 * timers down, moves the bats and hides one that meets the finish. velocities, steerTimers and
 * startPlaces are read with the index of bats, so they must hold at least as many entries.
 */
#include "game/minigames/mini_game_bats.h"

#include "engine/foundation/math/random.h"
#include "engine/graphics/cursor_manager.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "game/minigames/contact.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr float kSteerTime = 0.1F;
constexpr float kBounceTime = 0.3F;
constexpr float kFlutterTime = 10.0F;
constexpr float kSpeed = 100.0F;
constexpr float kFear = 300.0F;
constexpr float kLanternDepth = -1100.0F;

// The local translation, from the parent's world matrix and the local one, even when the world is not refreshed.
cVector3d WorldPosition(const cGameObject& object)
{
    const cTransform& t = object.transform;
    return t.parentTransform != nullptr ? TransformPoint(t.localMatrix.GetTranslation(), t.parentTransform->worldMatrix)
                                        : t.localMatrix.GetTranslation();
}
} // namespace

cVector3d BatFleeVelocity(const cVector3d& fromLantern, float turn)
{
    cVector3d d(fromLantern.x, fromLantern.y, 0.0F);
    const float distance = d.Length();
    // The speed factor falls in a straight line with distance: at 150 units near is 150 and the
    // factor 150 / 300 * 10 + 1 = 6, which Update makes 600 units per second.
    const float near = std::max(kFear - distance, 0.0F);
    d.Normalize();
    // A vector of almost no length has no usable direction, so it is replaced by zero and the
    // result is zero too.
    if (distance <= 0.00001F) {
        d = cVector3d();
    }
    const float c = std::cos(turn);
    const float s = std::sin(turn);
    const cVector3d turned(d.x * c - d.y * s, d.x * s + d.y * c, 0.0F);
    return turned * (near / kFear * 10.0F + 1.0F);
}

cMiniGameBats::cMiniGameBats(cGameObject* parent) : cMiniGame("l04_mg_bats", parent) {}

void cMiniGameBats::Build()
{
    cGameObject* main = Require("parent_main");
    background = Require("parent_main/background");
    lantern = Require("parent_main/lantern");
    finish = Require("parent_main/finish");
    if (main != nullptr) {
        main->hierarchy->CollectNumbered(bats, "bat", 1);
        main->hierarchy->CollectNumbered(startPlaces, "start_bat", 1);
        obstacles.CollectNumbered(*main, "col");
    }
    // Every bat starts at the place of its number.
    RequireCount("start places for its bats", startPlaces.size(), bats.size());
    if (lantern != nullptr) {
        lantern->sortKey = 10;
    }
    AddSound("bats", "loc04-bats");
    AddSound("rain", "rain_thunder_loop");
    AddSound("bat", "loc07-pigeon");
    flutterTimer = kFlutterTime;
    closeOnOutsideClick = false;
}

void cMiniGameBats::Start()
{
    cMiniGame::Start();
    if (broken) {
        return;
    }
    PlaySound("rain", true, true);
    // With zero velocity the bats rest until their first Steer, and a timer of exactly 0 needs one
    // Update before HandleInput takes it as expired.
    velocities.assign(bats.size(), cVector3d());
    steerTimers.assign(bats.size(), 0.0F);
    for (std::size_t i = 0; i < bats.size(); ++i) {
        bats[i]->transform.SetLocalMatrix(startPlaces[i]->transform.localMatrix);
        bats[i]->SetVisible(true);
    }
    // The bats' world places follow at once, so that a bat left in the exit by the last run is not taken for
    // gone before the next refresh.
    cObjectManager::Instance().RefreshObject(this);
    gameRect = background->transform.GetWorldBounds();
    gameRect.min.z = 0.0F;
    gameRect.max.z = 1.0F;
}

void cMiniGameBats::Close()
{
    cMiniGame::Close();
    // Update may have hidden the cursor and returns early once the game is closed, so it has to be
    // shown again here.
    cCursorManager::Instance().Show(true);
}

void cMiniGameBats::OnInputPre()
{
    // Only HandleInput sets this again, so a pass that does not get that far leaves the flag false
    // and Update shows the cursor.
    overPlayArea = false;
}

void cMiniGameBats::Steer(std::size_t bat)
{
    steerTimers[bat] = kSteerTime;
    // The random turn spreads the bats: a RandomUnit of 0.75 gives 0.75 * 90 - 45 = 22.5 degrees,
    // converted here to radians.
    const float turn = (RandomUnit() * 90.0F - 45.0F) * std::numbers::pi_v<float> / 180.0F;
    velocities[bat] =
        BatFleeVelocity(WorldPosition(*bats[bat]) - lantern->transform.worldMatrix.GetTranslation(), turn);
}

bool cMiniGameBats::HandleInput()
{
    if (broken || closed) {
        return false;
    }
    if (border == nullptr || !border->HitTest()) {
        overPlayArea = true;
    }
    if (won) {
        return false;
    }
    const cVector3d mouse = cObjectManager::Instance().mouseRay.origin;
    cMatrix place;
    // The lantern stops at the edge of the background when the cursor goes beyond it.
    place.MakeTranslation(std::clamp(mouse.x, gameRect.min.x, gameRect.max.x),
                          std::clamp(mouse.y, gameRect.min.y, gameRect.max.y), kLanternDepth);
    lantern->transform.SetWorldMatrix(place);
    for (std::size_t i = 0; i < bats.size(); ++i) {
        if (steerTimers[i] < 0.0F) {
            Steer(i);
        }
    }
    return false;
}

void cMiniGameBats::Update(float dt)
{
    cMiniGame::Update(dt);
    if (broken || closed) {
        return;
    }
    if (state != kDisappear && state != kClosed) {
        cCursorManager::Instance().Show(!overPlayArea);
    }
    flutterTimer -= dt;
    if (flutterTimer < 0.0F) {
        flutterTimer = kFlutterTime;
        PlaySound("bats", false, false);
    }
    std::size_t gone = 0;
    for (std::size_t i = 0; i < bats.size(); ++i) {
        cGameObject& bat = *bats[i];
        steerTimers[i] -= dt;
        // Counts bats hidden by earlier updates; one hidden just below is counted the next time,
        // so the win comes one Update after the last bat leaves.
        if (!bat.bag.visible) {
            ++gone;
        } else {
            if (PickBoxesMeet(*finish, bat)) {
                PlaySound("bat", false, false);
                bat.SetVisible(false);
            }
        }
        cMatrix m = bat.transform.localMatrix;
        m.SetRow(3, m.GetTranslation() + velocities[i] * (dt * kSpeed));
        bat.transform.SetLocalMatrix(m);
        cVector3d normal;
        if (AverageContactNormal(normal, obstacles, bat)) {
            // The bounce drops the old velocity entirely, and the longer timer keeps Steer from
            // sending the bat straight back into the rock.
            velocities[i] = normal;
            PushOut(obstacles, bat, normal);
            steerTimers[i] = kBounceTime;
        }
    }
    if (!won && gone == bats.size()) {
        won = true;
        victoryTimer = PlaySound("victory", false, true);
    }
}
