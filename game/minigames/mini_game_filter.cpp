/*
 * Simulates ten drops bouncing between walls, some of which move with a filter the player drags.
 * Build makes the drops and gathers the walls, and Start scatters the drops over both chambers.
 * HandleInput turns mouse movement into a position along the filter's clip; Update moves the drops
 * in short sub-steps, then counts them and tests for the win. Drops, velocities and lastNormals
 * run in parallel, one entry per drop.
 */
#include "game/minigames/mini_game_filter.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/math/random.h"
#include "engine/scene/model_controller.h"
#include "engine/scene/object_motion.h"

#include <algorithm>
#include <string>

namespace {
constexpr float kSpeed = 100.0F;
// The mouse travel that takes the filter from one end of its clip to the other.
constexpr float kSweep = 300.0F;
constexpr int kPerKind = 5;
} // namespace

// A frame of 0.05 s gives 0.02, 0.02 and 0.01; zero or less gives no steps. At 100 units a second
// a drop moves at most 2 units between wall tests, however long the frame.
std::vector<float> FilterSubSteps(float dt)
{
    std::vector<float> steps;
    for (float remaining = dt; remaining > 0.0F;) {
        const float h = std::min(remaining, cMiniGameFilter::kSubStep);
        steps.push_back(h);
        remaining -= h;
    }
    return steps;
}

cMiniGameFilter::cMiniGameFilter(cGameObject* parent) : cMiniGame("l05_mg_filter", parent) {}

void cMiniGameFilter::Build()
{
    birthTop = Require("birth_top");
    birthBottom = Require("birth_bottom");
    filter = Require("filter");
    line1 = Require("line_1");
    line2 = Require("line_2");
    waterTop = Require("water_top");
    waterBottom = Require("water_bottom");
    poisonTop = Require("poison_top");
    poisonBottom = Require("poison_bottom");
    walls.CollectNumbered(*this, "col_");
    // Build runs on after a missing object, so the filter may be null here.
    if (filter != nullptr) {
        std::vector<cGameObject*> moving;
        filter->hierarchy->CollectNumbered(moving, "col_", 1);
        // The filter's own walls join the fixed ones, so StepDrop tests both alike.
        walls.objects.insert(walls.objects.end(), moving.begin(), moving.end());
    }
    for (const char* templateName : {"water_0", "poison_0"}) {
        if (cGameObject* model = Require(templateName)) {
            model->SetVisible(false);
        }
    }
    const cResourcePtr<cSceneResource> scene(keyword);
    for (std::size_t i = 0; i < kDrops; ++i) {
        const bool water = i < kPerKind;
        auto* drop = new cGeometryObject(water ? "water" : "poison", this);
        if (scene) {
            // A missing node is reported by the scene and leaves the drop empty.
            drop->BuildFromDescription(scene->FindNode(keyword + (water ? "/water_0" : "/poison_0")));
        }
        drop->SetVisible(true);
        drops.push_back(drop);
    }
    velocities.assign(kDrops, cVector3d());
    lastNormals.assign(kDrops, cVector3d());
    dragging = false;
}

void cMiniGameFilter::Start()
{
    cMiniGame::Start();
    if (broken) {
        return;
    }
    for (std::size_t i = 0; i < kDrops; ++i) {
        // Mostly up or down: at most 36 degrees off the vertical.
        const float angle = RandomUnit() * 1.2566369F + 0.9424779F;
        // Half the draws turn about +z and half about -z, which sends the drop up or down with the
        // same spread.
        const float side = (RandomUnit() * 10.0F) / 5.0F - 1.0F >= 0.0F ? 1.0F : -1.0F;
        cMatrix turn;
        turn.MakeRotationAxis(cVector3d(0.0F, 0.0F, side), angle);
        velocities[i] = TransformPoint(cVector3d(1.0F, 0.0F, 0.0F), turn).Normalized();
        // Even drops start above and odd ones below: three water and two poison on top, two water
        // and three poison beneath.
        drops[i]->transform.SetLocalMatrix((i % 2 == 0 ? birthTop : birthBottom)->transform.localMatrix);
    }
    // Played and stopped at once to make "run" the current clip, which the drag in HandleInput
    // reads and sets.
    filter->motion->Play("run");
    filter->motion->Stop();
    for (cGameObject* line : {line1, line2}) {
        line->animation->Play("run");
        line->animation->Stop();
    }
    lastNormals.assign(kDrops, cVector3d());
    dragging = false;
}

bool cMiniGameFilter::HandleInput()
{
    if (won || broken || closed) {
        return false;
    }
    const sInputState& mouse = cInputManager::Instance().Mouse();
    if (!mouse.IsDown(MOUSE_LEFT)) {
        dragging = false;
    } else if (mouse.WasPressed(MOUSE_LEFT) && !dragging) {
        // A drag begins only with a press on the filter itself; moving onto it with the button
        // already down does not grab it.
        dragging = filter->ControllerHitTest(filter->GetPickRay());
    }
    if (!dragging) {
        return false;
    }
    const float length = filter->motion->GetCurrentLength();
    // Without its clip the filter has no range to slide along, and stays where it is.
    if (length <= 0.0F) {
        return false;
    }
    const float dx = cInputManager::Instance().Delta(INPUT_MOUSE).x;
    // With the clip at 0.5, a mouse move of 60 adds 60 / 300 = 0.2 and gives 0.7. The clamp holds
    // the filter at its ends.
    const float f = std::clamp(filter->motion->GetTimeIfCurrent("run") / length + dx / kSweep, 0.0F, 1.0F);
    filter->motion->SetTimeIfCurrent("run", f * length);
    line1->animation->SetTimeFraction(f);
    line2->animation->SetTimeFraction(f);
    return false;
}

void cMiniGameFilter::StepDrop(std::size_t i, float h)
{
    cGameObject& drop = *drops[i];
    cMatrix spin;
    spin.MakeRotationZ(h);
    // The spin stands on the left, so the drop turns about its own origin and its position stays
    // the same.
    const cMatrix turned = spin * drop.transform.localMatrix;
    cMatrix moved = turned;
    moved.SetRow(3, turned.GetTranslation() + velocities[i] * (kSpeed * h));
    // The move is made before the test, so contact is judged at the new place.
    drop.transform.SetLocalMatrix(moved);
    cVector3d n;
    if (!AverageContactNormal(n, walls, drop)) {
        lastNormals[i] = cVector3d();
        return;
    }
    // Still touching the wall it bounced off: once is enough.
    if (n == lastNormals[i] || n == lastNormals[i] * -1.0F) {
        return;
    }
    const cVector3d v = velocities[i];
    // Only a drop heading into the wall is reflected. With v = (0.6, -0.8) and n = (0, 1) the
    // product is -0.8, and v becomes (0.6, 0.8).
    if (v.Dot(n) < 0.0F) {
        lastNormals[i] = n;
        velocities[i] = (v - n * (2.0F * v.Dot(n))).Normalized();
        // Takes back the move but keeps the spin, so the drop does not stay inside the wall.
        drop.transform.SetLocalMatrix(turned);
    }
}

void cMiniGameFilter::Count()
{
    const cAxisAlignedBox& chamber = birthTop->transform.GetWorldBounds();
    int counts[2] = {0, 0};
    for (std::size_t i = 0; i < kDrops; ++i) {
        if (BoxInsideXY(drops[i]->transform.GetWorldBounds(), chamber)) {
            // The integer division sorts by kind: drops 0 to 4 give 0 for water, 5 to 9 give 1 for
            // poison.
            ++counts[i / kPerKind];
        }
    }
    waterCount = counts[0];
    poisonCount = counts[1];
    waterTop->bag.SetProperty("text", std::to_string(waterCount));
    // Whatever is not wholly inside the upper chamber counts as below, including a drop halfway
    // through.
    waterBottom->bag.SetProperty("text", std::to_string(kPerKind - waterCount));
    poisonTop->bag.SetProperty("text", std::to_string(poisonCount));
    poisonBottom->bag.SetProperty("text", std::to_string(kPerKind - poisonCount));
}

void cMiniGameFilter::Update(float dt)
{
    cMiniGame::Update(dt);
    if (won || broken || closed) {
        return;
    }
    for (float h : FilterSubSteps(dt)) {
        for (std::size_t i = 0; i < kDrops; ++i) {
            StepDrop(i, h);
        }
    }
    Count();
    if (waterCount == kPerKind && poisonCount == 0) {
        won = true;
        victoryTimer = PlaySound("victory", false, true);
    }
}
