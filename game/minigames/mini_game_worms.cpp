/*
 * Runs the spider's hunt as a state machine. HandleInput steers the carrier and starts a drop on a
 * click, and Update makes loose worms fall, tests for the win and then calls Step, which moves
 * spiderState on when the awaited clip has ended. Drop chooses between a grab and an empty climb,
 * and Shock breaks off a climb with a worm. heldWorm links these parts: it is set at the grab and
 * cleared when the climb is finished, and until then a hidden worm does not count as eaten. Build
 * must have run before Start, which uses the start matrices it saved.
 */
#include "game/minigames/mini_game_worms.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "game/minigames/contact.h"
#include "game/panel/window_clips.h"

#include <algorithm>

namespace {
// Half the width of the dead zone around the spider, so the carrier rests near the cursor instead
// of swinging about it.
constexpr float kFollowSlack = 10.0F;
constexpr float kGrabMargin = 10.0F;
constexpr float kFallSpeed = 300.0F;
constexpr float kLiveAlpha = 0.05F;
} // namespace

cMiniGameWorms::cMiniGameWorms(cGameObject* parent) : cMiniGame("l07_1_mg_worms", parent) {}

void cMiniGameWorms::Build()
{
    cGameObject* main = Require("parent_main");
    if (main != nullptr) {
        spider = Require("spider_root/spider", main);
        main->hierarchy->CollectNumbered(flashes, "flash", 1);
        main->hierarchy->CollectNumbered(zones, "col", 1);
    }
    if (spider != nullptr) {
        spiderFlash = Require("spider_flash", spider);
        spiderHunt = Require("spider_hunt", spider);
    }
    hierarchy->CollectNumbered(worms, "worm", 1);
    // startMatrices runs parallel to worms: entry i is both the place Start puts worm i back to
    // and the floor Update lets it fall to. Reordering one without the other would mix the worms
    // up.
    for (const cGameObject* worm : worms) {
        startMatrices.push_back(worm->transform.localMatrix);
    }
    AddSound("shake", "electroshock");
    AddSound("catch", "cloth");
    AddSound("success", "success1");
    closeOnOutsideClick = false;
}

// A clip playing on neither side counts as ended too, so a state waiting for it moves on instead
// of waiting for ever.
bool cMiniGameWorms::Ended(const char* clip) const
{
    return !motion->IsPlaying(clip) && !animation->IsPlaying(clip);
}

void cMiniGameWorms::Start()
{
    cMiniGame::Start();
    // Must come before the lines below, which use spiderFlash and spiderHunt without a null check.
    if (broken) {
        return;
    }
    motion->Play("flash");
    animation->Play("flash");
    animation->Play("idle");
    motion->Play("idle");
    spiderState = kReady;
    heldWorm = nullptr;
    for (std::size_t i = 0; i < worms.size(); ++i) {
        // A restart may find a worm still under the spider. It goes back under the game first,
        // because its start matrix is local to that parent.
        worms[i]->hierarchy->SetParent(this, false);
        worms[i]->transform.SetLocalMatrix(startMatrices[i]);
        worms[i]->SetVisible(true);
    }
    spiderFlash->SetVisible(false);
    spiderHunt->SetVisible(true);
}

void cMiniGameWorms::SetState(int newState)
{
    cMiniGame::SetState(newState);
    if (newState == kWorking) {
        PlayClip(this, "main2");
    }
}

bool cMiniGameWorms::HandleInput()
{
    // Read before Play, stop or a change of direction can disturb it and written back afterwards,
    // so the carrier goes on from where it stood on the track.
    if (won || broken || closed) {
        return false;
    }
    // The carrier follows the cursor along its track, whatever the spider is doing.
    const float t = motion->GetTimeIfCurrent("root");
    if (!motion->IsPlaying("root")) {
        motion->Play("root");
    }
    const float x = cObjectManager::Instance().mouseRay.origin.x;
    const float s = spider->transform.worldMatrix.GetTranslation().x;
    // With the spider at x 200, a cursor at 185 runs the track backwards (195 < 200), one at 215
    // runs it forwards (205 > 200), and one at 205 stops it.
    if (x + kFollowSlack < s) {
        motion->SetDirectionIfCurrent("root", false);
    } else if (x - kFollowSlack > s) {
        motion->SetDirectionIfCurrent("root", true);
    } else {
        motion->StopIfCurrent("root");
    }
    motion->SetTimeIfCurrent("root", t);
    if (spiderState == kReady && cInputManager::Instance().Mouse().WasPressed(MOUSE_LEFT) &&
        !motion->IsPlaying("spider")) {
        spider->motion->Play("spider_down");
        spiderState = kDropping;
    }
    return false;
}

void cMiniGameWorms::Drop()
{
    // An empty climb is the default; the loop replaces it when a worm is caught.
    spiderState = kClimbing;
    const cAxisAlignedBox& box = spider->transform.GetWorldBounds();
    for (cGameObject* worm : worms) {
        if (!worm->bag.visible) {
            continue;
        }
        const float centre = worm->transform.GetWorldBounds().GetCenter().x;
        // The worm's centre must lie more than 10 inside both sides of the spider's box. With a
        // box from 100 to 160, a centre at 115 is caught (105 > 100, 160 > 125) and one at 105 is
        // not (95 < 100). The first worm that fits is taken, not the nearest.
        if (centre - kGrabMargin > box.min.x && box.max.x > centre + kGrabMargin) {
            heldWorm = worm;
            spiderState = kGrabbing;
            PlayClip(this, "hunt1");
            PlaySound("catch", false, true);
            return;
        }
    }
    motion->Play("spider_up");
}

// Needs a held worm; Step checks heldWorm before it calls this.
void cMiniGameWorms::Shock()
{
    motion->StopIfCurrent("spider_up");
    PlayClip(this, "idle");
    animation->Play("spider_flash");
    motion->Play("spider_flash");
    PlaySound("shake", false, true);
    // Let go where the spider is; the next updates let it fall.
    heldWorm->SetVisible(true);
    heldWorm->hierarchy->SetParent(this, true);
    spiderFlash->SetVisible(true);
    spiderHunt->SetVisible(false);
    spiderState = kShocked;
}

void cMiniGameWorms::Step()
{
    switch (spiderState) {
    case kDropping:
        if (!spider->motion->IsPlaying("spider_down")) {
            Drop();
        }
        break;
    case kGrabbing:
        if (Ended("hunt1")) {
            spiderState = kTaking;
            PlayClip(this, "hunt2");
            // The worm is hidden once the first grab clip ends and travels under the spider, so a
            // later shock releases it at the place the spider has reached.
            heldWorm->SetVisible(false);
            heldWorm->hierarchy->SetParent(spider, true);
        }
        break;
    case kTaking:
        if (Ended("hunt2")) {
            motion->Play("spider_up");
            spiderState = kClimbingWithWorm;
        }
        break;
    case kClimbing:
        if (!spider->motion->IsPlaying("spider_up")) {
            spiderState = kReady;
        }
        break;
    case kClimbingWithWorm: {
        if (!spider->motion->IsPlaying("spider_up")) {
            // Only now is the worm eaten. Clearing heldWorm also keeps the loop below from
            // shocking a spider that has already arrived.
            heldWorm = nullptr;
            PlayClip(this, "idle");
            PlaySound("success", false, true);
            spiderState = kReady;
        }
        // A flash pairs with the zone of its number; a zone without one never shocks.
        const std::size_t pairs = std::min(zones.size(), flashes.size());
        for (std::size_t i = 0; i < pairs && heldWorm != nullptr; ++i) {
            if (flashes[i]->transform.worldColor.a <= kLiveAlpha) {
                continue;
            }
            // Extended in depth: the flat spider and zone lie at different depths.
            if (spiderState == kClimbingWithWorm && PickBoxesMeet(*spider, *zones[i])) {
                Shock();
            }
        }
        break;
    }
    case kShocked:
        if (Ended("spider_flash")) {
            spiderState = kClimbing;
            PlayClip(this, "idle");
            // The climb goes on from where Shock stopped it, now without the worm.
            motion->ResumeIfCurrent("spider_up");
            spiderHunt->SetVisible(true);
            spiderFlash->SetVisible(false);
        }
        break;
    default:
        break;
    }
}

void cMiniGameWorms::Update(float dt)
{
    cMiniGame::Update(dt);
    if (won || broken || closed) {
        return;
    }
    for (std::size_t i = 0; i < worms.size(); ++i) {
        cGameObject& worm = *worms[i];
        if (!worm.bag.visible) {
            continue;
        }
        cMatrix m = worm.transform.localMatrix;
        // The start height is the floor. With dt 0.02 a worm drops 6 units a step, and one already
        // at its start height stays there, so resting worms need no separate case.
        m.m[3][1] = std::max(m.m[3][1] - kFallSpeed * dt, startMatrices[i].m[3][1]);
        worm.transform.SetLocalMatrix(m);
    }
    const bool anyVisible = std::any_of(worms.begin(), worms.end(), [](cGameObject* w) { return w->bag.visible; });
    // A worm on its way up is hidden but not yet eaten, hence the test of heldWorm. As this comes
    // before Step, the win follows in the update after the last climb ends.
    if (!anyVisible && heldWorm == nullptr) {
        won = true;
        victoryTimer = PlaySound("victory", false, true);
        return;
    }
    Step();
}
