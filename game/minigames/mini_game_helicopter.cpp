/*
 * Runs a flight over a landscape of four scrolling layers as a small state machine. HandleInput
 * turns the held button into a direction; Update advances the phase, and in the two steered phases
 * it calls Fly, which moves the craft, tests it against the obstacles gathered at build time and
 * scrolls the layers. Start and the end of a crash both go through Restart, which puts craft and
 * layers back in place. The scroll has no field of its own: the x offset of layers[2] is its only
 * record.
 */
#include "game/minigames/mini_game_helicopter.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/core/log.h"
#include "engine/graphics/graphics.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {
constexpr float kSpeed = 230.0F;
constexpr float kAutoSpeed = 300.0F;
constexpr float kCrashTime = 1.0F;
constexpr float kMiddle = 512.0F;
// Layer 2 must keep the factor 1, because Scroll reads that layer's offset back as the scroll
// itself. A scroll of -100 puts the layers at -25, -50, -100 and -150.
constexpr float kLayerFactors[4] = {0.25F, 0.5F, 1.0F, 1.5F};
constexpr float kLayerDepths[4] = {-1.0F, -100.0F, -130.0F, -800.0F};
// Obstacles are looked for this deep in the scene: a description nests far less.
constexpr int kMaxColliderDepth = 32;

cMatrix Translation(float x, float y, float z)
{
    cMatrix m;
    m.MakeTranslation(x, y, z);
    return m;
}
} // namespace

cMiniGameHelicopter::cMiniGameHelicopter(cGameObject* parent) : cMiniGame("l08_mg_helicopter", parent) {}

void cMiniGameHelicopter::Build()
{
    craft = Require("helicopter_shake");
    sky = Require("sky");
    const char* const names[4] = {"back0", "back1", "back2", "back3"};
    for (int i = 0; i < 4; ++i) {
        layers[i] = Require(names[i]);
    }
    // Nested parts are looked up only under a parent that was found. Start stops on a broken game,
    // which is why the later methods use these pointers unchecked.
    body = craft != nullptr ? Require("helicopter", craft) : nullptr;
    if (body != nullptr) {
        crashProbe = Require("helicopter_col", body);
        carriedLoad = Require("cylinder/scotch_taken", body);
        bodyRest = body->transform.localMatrix;
    }
    if (layers[2] != nullptr) {
        load = Require("scotch", layers[2]);
        landing = Require("finish", layers[2]);
        goal = Require("end", layers[2]);
        loadSpot = Require("target", layers[2]);
        start = Require("start", layers[2]);
    }
    if (crashProbe != nullptr) {
        crashProbe->SetVisible(false);
    }
    CollectColliders(*this, 0);
    closeOnOutsideClick = false;
}

// Goes through the children before the object itself and appends what it finds to the obstacles.
// The root is depth 0, so depth 32 is still searched, while an object at 33 is skipped with
// everything below it.
void cMiniGameHelicopter::CollectColliders(const cGameObject& object, int depth)
{
    if (depth > kMaxColliderDepth) {
        LOG_WARNING("The mini-game '%s' looks for obstacles no deeper than %d levels\n", keyword.c_str(),
                    kMaxColliderDepth);
        return;
    }
    for (const cGameObject* child : object.Children()) {
        CollectColliders(*child, depth + 1);
    }
    std::vector<cGameObject*> own;
    object.hierarchy->CollectNumbered(own, "col", 1);
    obstacles.objects.insert(obstacles.objects.end(), own.begin(), own.end());
}

float cMiniGameHelicopter::Scroll() const
{
    return layers[2]->transform.localMatrix.m[3][0];
}

// Replaces only the x of the translation row, so a layer keeps the y and the depth that Restart
// gave it.
void cMiniGameHelicopter::SetScroll(float scroll)
{
    for (int i = 0; i < 4; ++i) {
        cMatrix m = layers[i]->transform.localMatrix;
        m.m[3][0] = scroll * kLayerFactors[i];
        layers[i]->transform.SetLocalMatrix(m);
    }
}

// Flips facingLeft at once, when the clip has only begun. Fly holds the craft still while "rotate"
// plays and so does not ask for another turn midway.
void cMiniGameHelicopter::Turn()
{
    body->motion->SetBasePose(false);
    craft->motion->Play("rotate");
    facingLeft = !facingLeft;
}

void cMiniGameHelicopter::Restart(bool fromCheckpoint)
{
    // Both shakes end here: one still playing would hold the game in its crash.
    craft->motion->StopIfCurrent("shake");
    craft->animation->StopIfCurrent("shake");
    craft->transform.SetLocalMatrix(cMatrix());
    sky->transform.SetLocalMatrix(Translation(0.0F, 0.0F, -1.0F));
    for (int i = 0; i < 4; ++i) {
        layers[i]->transform.SetLocalMatrix(Translation(0.0F, 0.0F, kLayerDepths[i]));
    }
    cObjectManager& manager = cObjectManager::Instance();
    manager.RefreshObject(this);
    cGameObject* spawn = fromCheckpoint ? loadSpot : start;
    // From the checkpoint the landscape starts at its far end, the same limit Fly clamps to: a sky
    // whose right edge is at 2048 gives 1024 - 2048 = -1024.
    SetScroll(fromCheckpoint ? 1024.0F - skyBox.max.x : 0.0F);
    // The scroll has just moved the middle layer and the spawn point inside it. Without this
    // second refresh the craft would be placed where the point lay before.
    manager.RefreshObject(layers[2]);
    cMatrix placed = craft->transform.worldMatrix;
    const cVector3d at = spawn->transform.worldMatrix.GetTranslation();
    placed.SetRow(3, cVector3d(at.x, at.y, layers[2]->transform.worldMatrix.GetTranslation().z - 400.0F));
    craft->transform.SetWorldMatrix(placed);
    if (fromCheckpoint && !facingLeft) {
        Turn();
        craft->motion->SetLength("rotate", craft->motion->GetLength("rotate"));
    }
    direction = cVector3d();
    crashTimer = 0.0F;
    crashed = false;
    // A crash comes only from Fly, so past the first phase it happens in kHome with the load
    // aboard. The checkpoint branch therefore leaves the phase and the load as they are.
    if (fromCheckpoint) {
        facingLeft = true;
    } else {
        load->SetVisible(true);
        carriedLoad->SetVisible(false);
        body->transform.SetLocalMatrix(bodyRest);
        facingLeft = false;
        phase = kToLanding;
    }
}

void cMiniGameHelicopter::Start()
{
    cMiniGame::Start();
    if (broken) {
        return;
    }
    viewportBox = cGraphics::Instance().GetViewportBox();
    skyBox = sky->transform.localBox;
    Restart(false);
}

bool cMiniGameHelicopter::HandleInput()
{
    if (won || broken || closed) {
        return false;
    }
    if (!cInputManager::Instance().Mouse().IsDown(MOUSE_LEFT)) {
        direction = cVector3d();
        return false;
    }
    const cVector3d mouse = cObjectManager::Instance().mouseRay.origin;
    const cVector3d at = craft->transform.worldMatrix.GetTranslation();
    // Normalized so that the distance to the cursor does not change the speed: an offset of (3, 4)
    // becomes (0.6, 0.8).
    direction = cVector3d(mouse.x - at.x, mouse.y - at.y, 0.0F);
    direction.Normalize();
    return false;
}

void cMiniGameHelicopter::Fly(float dt)
{
    cVector3d v = direction;
    if (craft->motion->IsPlaying("rotate")) {
        v = cVector3d();
    } else if ((v.x < 0.0F && !facingLeft) || (v.x > 0.0F && facingLeft)) {
        Turn();
    }
    cMatrix m = craft->transform.localMatrix;
    m.SetRow(3, m.GetTranslation() + v * (dt * kSpeed));
    craft->transform.SetLocalMatrix(m);
    cVector3d normal;
    // A contact leaves before the scrolling below, so the landscape stays put while Update counts
    // the crash down.
    if (AverageContactNormal(normal, obstacles, *crashProbe)) {
        craft->motion->SetBasePose(false);
        craft->motion->Play("shake");
        craft->animation->Play("shake");
        crashTimer = kCrashTime;
        crashed = true;
        return;
    }
    const float x = m.GetTranslation().x;
    const float b = Scroll();
    cAxisAlignedBox moved = viewportBox;
    moved.Transform(layers[2]->transform.localMatrix);
    // Past the middle the landscape moves instead of the craft. With a scroll of -100 and x at
    // 520, the scroll becomes -108 and the craft goes back to 512; once the far limit is reached,
    // the craft keeps its own x and flies on to the edge.
    if (x >= kMiddle) {
        if (skyBox.max.x > moved.max.x) {
            const float far = 1024.0F - skyBox.max.x;
            SetScroll(std::max(far, b - (x - kMiddle)));
            if (b > far) {
                m.m[3][0] = kMiddle;
            }
        }
    } else {
        // The mirror case: x at 500 with a scroll of -100 gives -88. The scroll never rises above
        // 0, and from there the craft moves freely to the left.
        SetScroll(std::min(b + kMiddle - x, 0.0F));
        if (b < 0.0F) {
            m.m[3][0] = kMiddle;
        }
    }
    craft->transform.SetLocalMatrix(m);
}

bool cMiniGameHelicopter::Overlaps(cGameObject& spot)
{
    return BoxesOverlapXY(craft->transform.GetWorldBounds(), spot.transform.GetWorldBounds());
}

void cMiniGameHelicopter::Update(float dt)
{
    cMiniGame::Update(dt);
    if (broken || closed) {
        return;
    }
    if (crashed) {
        crashTimer -= dt;
        if (crashTimer <= 0.0F) {
            Restart(phase != kToLanding);
        }
        return;
    }
    if (won) {
        return;
    }
    switch (phase) {
    case kToLanding:
        if (Overlaps(*landing)) {
            phase = kToLoad;
        } else {
            Fly(dt);
        }
        break;
    case kHome:
        Fly(dt);
        break;
    case kToLoad: {
        cVector3d at = craft->transform.worldMatrix.GetTranslation();
        const cVector3d to = loadSpot->transform.worldMatrix.GetTranslation();
        const cVector3d d(to.x - at.x, to.y - at.y, 0.0F);
        // The step is cut to the distance left, so the craft cannot overshoot, and a step equal to
        // the distance means arrival. At dt 0.1 the full step is 30: from 100 away 70 remain, from
        // 20 away the craft lands on the spot.
        const float step = std::min(d.Length(), kAutoSpeed * dt);
        cMatrix m = craft->transform.worldMatrix;
        m.SetRow(3, at + d.Normalized() * step);
        craft->transform.SetWorldMatrix(m);
        if (std::fabs(step - d.Length()) < 0.00001F) {
            phase = kPicking;
            motion->Play("finish1");
            animation->Play("finish1");
        }
        break;
    }
    case kPicking:
        // Both the motion and the animation must have ended, as either may be the longer one.
        if (!motion->IsPlaying("finish1") && !animation->IsPlaying("finish1")) {
            phase = kLoading;
            motion->Play("finish2");
            animation->Play("finish2");
            load->SetVisible(false);
            carriedLoad->SetVisible(true);
        }
        break;
    case kLoading:
        if (!motion->IsPlaying("finish2") && !animation->IsPlaying("finish2")) {
            phase = kHome;
            if (!facingLeft) {
                Turn();
            }
        }
        break;
    default:
        break;
    }
    if (phase == kHome && Overlaps(*goal)) {
        won = true;
        victoryTimer = PlaySound("victory", false, true);
    }
}
