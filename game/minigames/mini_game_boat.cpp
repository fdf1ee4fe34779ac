/*
 * Drives a boat with two clips used as dials: the time of a control's "rotate" clip is its
 * position, and half the length is neutral. HandleInput picks a control and Drag writes its clip
 * time; Update lets the springs act around the base update, then scrolls the river, reads the
 * drive state from the throttle, moves the boat and tests obstacles and checkpoint. The time and
 * length that UpdateDirectionSpring saves before the base update also steer the boat in Drive. A
 * knock overrides the throttle until its speed has run down to zero.
 */
#include "game/minigames/mini_game_boat.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "engine/sound/sound_player.h"
#include "game/minigames/contact.h"

#include <algorithm>
#include <numbers>

namespace {
constexpr float kMiddle = 512.0F;
// With the root shifted by -512, the river's end at 1536 stands at x 1024.
constexpr float kScrollEnd = -512.0F;
constexpr float kRiverEnd = 1536.0F;
constexpr float kCruise = 30.0F;
constexpr float kKnockSpeed = 20.0F;
constexpr float kKnockDrag = 12.0F;
constexpr float kKnockTop = 40.0F;
constexpr float kWinDelay = 2.0F;
constexpr float kReverseBand = 0.33F;
constexpr float kForwardBand = 0.7F;
const char* const kClip = "rotate";

float Sign(float v)
{
    return static_cast<float>((v > 0.0F) - (v < 0.0F));
}

bool Crossed(float before, float after, float mark)
{
    // Both sides are strict, so a time that lands exactly on the mark does not count; the next
    // spring pass finds it equal to the middle and stops the clip there.
    return (before < mark && after > mark) || (before > mark && after < mark);
}

void PlayTowards(cObjectMotion& motion, bool forward)
{
    motion.SetDirectionIfCurrent(kClip, forward);
    motion.ResumeIfCurrent(kClip);
}

void RestAt(cObjectMotion& motion, float time)
{
    motion.SetTimeIfCurrent(kClip, time);
    motion.StopIfCurrent(kClip);
}
} // namespace

cMiniGameBoat::cMiniGameBoat(cGameObject* parent) : cMiniGame("l03_2_mg_boat", parent) {}

void cMiniGameBoat::Build()
{
    root = Require("parent_main/root");
    direction = Require("parent_main/direction");
    handle = Require("parent_main/handle");
    if (root != nullptr) {
        weather = Require("weather", root);
        boat = Require("boat", root);
        checkpoint = Require("checkpoint", root);
        // The ship is optional: a missing one does not break the game, and a present one adds its
        // own obstacles to the shared set.
        ship = root->hierarchy->FindChild("ship");
        obstacles.CollectNumbered(*root, "col_");
        if (ship != nullptr) {
            std::vector<cGameObject*> own;
            ship->hierarchy->CollectNumbered(own, "col_", 1);
            obstacles.objects.insert(obstacles.objects.end(), own.begin(), own.end());
        }
    }
    if (boat != nullptr) {
        savedBoat = boat->transform.localMatrix;
    }
    AddSound("storm", "boat_storm");
    AddSound("river", "river_loop");
    AddSound("engine", "boat_engine_loop");
    AddSound("knock", "boat_knock");
    closeOnOutsideClick = false;
}

void cMiniGameBoat::Start()
{
    cMiniGame::Start();
    if (broken) {
        return;
    }
    PlaySound("river", true, true);
    root->transform.SetLocalMatrix(cMatrix());
    weatherState = 0;
    screenBox = cGraphics::Instance().GetViewportBox();
    scrollBox = screenBox;
    scrollBox.max.x = kRiverEnd;
    dragged = nullptr;
    drive = kStopped;
    speed = 0.0F;
    knock = cVector3d();
    boat->transform.SetLocalMatrix(savedBoat);
    for (const char* clip : {"ship", "main", "checkpoint"}) {
        animation->Play(clip);
        motion->Play(clip);
    }
    for (cGameObject* control : {direction, handle}) {
        // Played only to make the clip current, which the later calls depend on, then held at the
        // middle, where the dial steers nothing and the throttle reads as stopped.
        control->motion->Play(kClip);
        control->motion->Stop();
        control->motion->SetTimeIfCurrent(kClip, control->motion->GetCurrentLength() * 0.5F);
    }
}

bool cMiniGameBoat::HandleInput()
{
    if (won || broken || closed) {
        return false;
    }
    const sInputState& mouse = cInputManager::Instance().Mouse();
    if (mouse.WasPressed(MOUSE_LEFT) && dragged == nullptr) {
        if (direction->ControllerHitTest(direction->GetPickRay())) {
            dragged = direction;
            direction->motion->Stop();
        } else if (handle->ControllerHitTest(handle->GetPickRay())) {
            dragged = handle;
        }
        if (dragged != nullptr) {
            // Starts the drag at the point of the press, so its first step has no turn and the
            // control does not jump.
            lastPoint = cObjectManager::Instance().mouseRay.origin;
        }
    }
    if (!mouse.IsDown(MOUSE_LEFT)) {
        dragged = nullptr;
    }
    if (dragged != nullptr) {
        Drag();
    }
    return false;
}

void cMiniGameBoat::Drag()
{
    cObjectMotion& clip = *dragged->motion;
    const float length = clip.GetCurrentLength();
    const cVector3d point = cObjectManager::Instance().mouseRay.origin;
    const cVector3d centre = dragged->transform.worldMatrix.GetTranslation();
    // The turn about the control's middle in the screen's plane: the mouse point lies on the near plane, far in
    // front of the control, and its depth would flatten every angle.
    const cVector3d a(lastPoint.x - centre.x, lastPoint.y - centre.y, 0.0F);
    const cVector3d b(point.x - centre.x, point.y - centre.y, 0.0F);
    lastPoint = point;
    // A control without its clip, or with one of no length, has nothing to turn along.
    if (length <= 0.0F) {
        return;
    }
    const float angle = 2.0F * b.AngleTo(a);
    // The angle carries no side, so the cross product supplies it: from a = (1, 0) to b = (0, -1)
    // z is -1 and the clip goes forward; to b = (0, 1) z is 1 and it goes back.
    const float z = a.x * b.y - a.y * b.x;
    const float fraction = std::clamp(Sign(-z) * angle + clip.GetTimeIfCurrent(kClip) / length, 0.0F, 1.0F);
    if (fraction > 0.0001F) {
        clip.SetTimeIfCurrent(kClip, fraction * length);
    }
}

void cMiniGameBoat::UpdateDirectionSpring(bool afterUpdate)
{
    cObjectMotion& clip = *direction->motion;
    const float time = clip.GetTimeIfCurrent(kClip);
    if (afterUpdate) {
        // With a length of 2, a time of 0.98 before the base update and 1.01 after it has passed 1
        // and is set back onto it; otherwise the dial would swing about the middle without coming
        // to rest.
        if (dragged != direction && Crossed(directionTime, time, directionLength * 0.5F)) {
            RestAt(clip, directionLength * 0.5F);
        }
        return;
    }
    directionTime = time;
    directionLength = clip.GetCurrentLength();
    if (dragged != direction) {
        if (time == directionLength * 0.5F) {
            clip.StopIfCurrent(kClip);
        } else {
            PlayTowards(clip, time < directionLength * 0.5F);
        }
    }
}

void cMiniGameBoat::UpdateThrottleSpring(bool afterUpdate)
{
    if (dragged == handle) {
        return;
    }
    cObjectMotion& clip = *handle->motion;
    const float time = clip.GetTimeIfCurrent(kClip);
    if (afterUpdate) {
        if (Crossed(throttleTime, time, throttleLength * 0.5F)) {
            RestAt(clip, throttleLength * 0.5F);
        }
        return;
    }
    throttleTime = time;
    throttleLength = clip.GetCurrentLength();
    const float l = throttleLength;
    // For a length of 1, a released throttle at 0.2 runs to the start, at 0.4 or 0.6 to the middle
    // and at 0.8 to the end. GetDriveState reads the same two bands, so both must keep the same
    // limits.
    if (time < kReverseBand * l) {
        PlayTowards(clip, false);
    } else if (time > kForwardBand * l) {
        PlayTowards(clip, true);
    } else if (time == l * 0.5F) {
        clip.StopIfCurrent(kClip);
    } else {
        PlayTowards(clip, time < l * 0.5F);
    }
}

int cMiniGameBoat::GetDriveState() const
{
    if (drive == kKnocked) {
        return kKnocked;
    }
    const float time = handle->motion->GetTimeIfCurrent(kClip);
    const float length = handle->motion->GetCurrentLength();
    if (time < kReverseBand * length) {
        return kReverse;
    }
    return time > kForwardBand * length ? kForward : kStopped;
}

void cMiniGameBoat::Scroll()
{
    const float x = boat->transform.worldMatrix.GetTranslation().x;
    cAxisAlignedBox moved = screenBox;
    moved.Transform(root->transform.localMatrix);
    cMatrix m = root->transform.localMatrix;
    float offset = m.m[3][0];
    // Shifting the root by the boat's distance from 512 brings the boat back to the middle. At x
    // 450 and offset -30 the sum is 32, cut to 0 so that the river does not scroll past its left
    // end.
    if (x < kMiddle) {
        offset = std::min(offset + kMiddle - x, 0.0F);
    } else if (moved.max.x < scrollBox.max.x) {
        // At x 600 and offset -100 this gives -188; at -512 the scroll stops and the boat itself
        // moves on to the right.
        offset = std::max(offset - (x - kMiddle), kScrollEnd);
    }
    m.m[3][0] = offset;
    root->transform.SetLocalMatrix(m);
}

void cMiniGameBoat::Drive(float dt)
{
    // A dial without length turns nothing.
    const float steer = directionLength > 0.0F ? 0.5F - directionTime / directionLength : 0.0F;
    // A dial at a quarter of its clip gives a steer of 0.25, about 0.79 radians per second; the
    // middle gives 0.
    const float turn = dt * steer * std::numbers::pi_v<float>;
    cMatrix m = boat->transform.localMatrix;
    const cVector3d forward = boat->transform.worldMatrix.GetRow(1);
    cMatrix rotation;
    switch (drive) {
    case kReverse:
        speed = kCruise;
        rotation.MakeRotationZ(-turn);
        // The rotation stands on the left, so the boat turns about its own origin and its position
        // is not swung round.
        m = rotation * m;
        m.SetRow(3, m.GetTranslation() - forward * (dt * kCruise));
        break;
    case kForward:
        speed = kCruise;
        rotation.MakeRotationZ(turn);
        m = rotation * m;
        m.SetRow(3, m.GetTranslation() + forward * (dt * kCruise));
        break;
    case kKnocked:
        // From 20 the speed falls by 12 per second and reaches 0 after about 1.67 s; the clamp
        // makes it exactly 0, which the test below relies on.
        speed = std::clamp(speed - kKnockDrag * dt, 0.0F, kKnockTop);
        m.SetRow(3, m.GetTranslation() + knock * (dt * speed));
        if (speed == 0.0F) {
            drive = kStopped;
        }
        break;
    default:
        break;
    }
    boat->transform.SetLocalMatrix(m);
}

void cMiniGameBoat::UpdateWeather()
{
    // The weather goes one way in a run: 0 waits for the boat, 1 plays the opening clip, 2 keeps
    // the lasting one; only Start returns it to 0.
    if (weatherState == 0) {
        if (PickBoxesMeet(*boat, *weather)) {
            motion->Play("start_weather");
            animation->Play("start_weather");
            if (const auto& storm = sounds["storm"]) {
                cSoundPlayer::Instance().Play(storm, true, false);
            }
            weatherState = 1;
        }
    } else if (weatherState == 1 && !motion->IsPlaying("start_weather") && !animation->IsPlaying("start_weather")) {
        motion->Play("weather");
        animation->Play("weather");
        weatherState = 2;
    }
}

void cMiniGameBoat::Update(float dt)
{
    if (broken) {
        // A broken game may lack the objects that the springs read, so just the base update runs.
        cMiniGame::Update(dt);
        return;
    }
    UpdateDirectionSpring(false);
    UpdateThrottleSpring(false);
    cMiniGame::Update(dt);
    if (closed) {
        return;
    }
    UpdateThrottleSpring(true);
    UpdateDirectionSpring(true);
    if (!won) {
        Scroll();
        drive = GetDriveState();
        if (drive == kStopped) {
            StopSound("engine");
        } else {
            PlaySound("engine", true, false);
        }
        Drive(dt);
        cVector3d normal;
        if (AverageContactNormal(normal, obstacles, *boat)) {
            PlaySound("knock", false, true);
            knock = normal;
            PushOut(obstacles, *boat, normal);
            // Set after Drive, so the boat is pushed out now and glides back from the next Update
            // on; a new contact during a knock restarts the speed.
            drive = kKnocked;
            speed = kKnockSpeed;
        } else if (drive != kKnocked) {
            knock = cVector3d();
        }
        if (BoxesOverlapXY(checkpoint->transform.GetWorldBounds(), boat->transform.GetWorldBounds())) {
            StopSound("engine");
            won = true;
            victoryTimer = kWinDelay;
        }
    }
    UpdateWeather();
}
