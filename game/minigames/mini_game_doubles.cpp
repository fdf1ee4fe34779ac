/*
 * Runs a spot-the-differences game whose figures turn between four views by playing clips. Build
 * fills the views map with each view's difference objects; Start marks them all as open and counts
 * them per hero. The arrows change viewIndex, rotationClip and currentView and start a turn, and
 * Update shows the new view's differences once the clip has ended. OnPick closes a difference,
 * lowers its counter and tests for the win, with the enabled flags as the record of what is left.
 */
#include "game/minigames/mini_game_doubles.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "game/minigames/arrow_hover.h"
#include "game/minigames/pick_ready.h"
#include "game/minigames/pick_scene.h"

#include <algorithm>

namespace {

constexpr int kScanA = 30;

const struct
{
    // Must be spelled as ViewName spells it: currentView comes from there and is the key by which
    // the lists are looked up.
    const char* view;
    std::vector<const char*> differences;
} kViews[] = {
    {"turn_1", {"stroke_hole", "stroke_foto", "stroke_hair"}},
    {"turn_2", {"stroke_tatoo"}},
    {"turn_3", {"stroke_cat", "stroke_beard", "stroke_glasses"}},
    {"turn_4", {"stroke_boot_1", "stroke_foot_1", "stroke_bucle", "stroke_eagle"}},
};

// Indices count from zero and clip names from one: 0 gives "turn_1", 3 gives "turn_4".
std::string ViewName(int index)
{
    return "turn_" + std::to_string(index + 1);
}

} // namespace

cMiniGameDoubles::cMiniGameDoubles(cGameObject* parent) : cMiniGame("l09_2_mg_doubles", parent) {}

void cMiniGameDoubles::Build()
{
    pick = new cPickScene3D("controller", keyword + "_game", this);
    pick->pickHidden = false;
    arrows[0] = Require("parent_main/left");
    arrows[1] = Require("parent_main/right");
    background = Require("parent_main/background");
    dummy = Require("parent_main/dummy", pick);
    tavoNumber = Require("border/tavo_number");
    twinNumber = Require("border/twin_number");
    // The arrows and the dummy are used below, so the build stops here when a required object is
    // missing.
    if (broken) {
        return;
    }
    arrows[0]->SetEvent("on_click", cObjectDelegateRef(MakeMemberDelegate(this, &cMiniGameDoubles::OnLeft)));
    arrows[1]->SetEvent("on_click", cObjectDelegateRef(MakeMemberDelegate(this, &cMiniGameDoubles::OnRight)));
    for (const auto& view : kViews) {
        std::vector<cGameObject*>& list = views[view.view];
        for (const char* difference : view.differences) {
            if (cGameObject* found = Require(difference, dummy)) {
                list.push_back(found);
            }
        }
    }
    pick->SetEvent("on_click", cObjectDelegateRef(MakeMemberDelegate(this, &cMiniGameDoubles::OnPick)));
    AddSound("rotate", "3d_rotate");
    AddSound("pen", "pen");
    closeOnOutsideClick = false;
}

void cMiniGameDoubles::Start()
{
    cMiniGame::Start();
    if (broken) {
        return;
    }
    ReadyForPicking(*this, *pick);
    viewIndex = 3;
    rotationClip = "turn_4";
    motion->Play("turn_4");
    // Jumping to the clip's end poses the figures as if the turn had just finished, in step with
    // viewIndex 3.
    motion->SetTimeIfCurrent("turn_4", motion->GetLength("turn_4"));
    motion->Play("stroke");
    motion->StopIfCurrent("stroke");
    animation->Play("stroke");
    animation->StopIfCurrent("stroke");
    // Without the clear, a second opening would add its differences to the old totals.
    counts.clear();
    for (const auto& [view, list] : views) {
        for (cGameObject* difference : list) {
            difference->bag.SetEnabled(true);
            ++counts[difference->bag.GetProperty("hero")];
        }
    }
    ShowCounts();
    dummy->SetSortKey(170);
    rotating = false;
    currentView = "turn_4";
    ShowDifferences(true);
    background->sortKey = 100;
}

void cMiniGameDoubles::ShowCounts()
{
    // The map's operator[] makes a zero for an absent hero, so the text is then "0".
    tavoNumber->bag.SetProperty("text", std::to_string(counts["tavo"]));
    twinNumber->bag.SetProperty("text", std::to_string(counts["double"]));
}

void cMiniGameDoubles::ShowDifferences(bool show)
{
    for (const auto& [view, list] : views) {
        for (cGameObject* difference : list) {
            difference->SetVisible(show && view == currentView);
        }
    }
}

bool cMiniGameDoubles::HandleInput()
{
    if (won || broken) {
        return false;
    }
    if (cInputManager::Instance().Keyboard().WasPressed(kScanA)) {
        motion->Play("stroke");
        animation->Play("stroke");
    }
    for (int k = 0; k < 2; ++k) {
        ShakeOnHover(*arrows[k], arrowHover[k]);
    }
    return false;
}

// The caller sets viewIndex and rotationClip first. They can name different views: backwards, the
// clip is that of the view being left, while currentView is the one being entered.
void cMiniGameDoubles::StartTurn(bool forward)
{
    motion->Play(rotationClip);
    if (!forward) {
        motion->SetDirectionIfCurrent(rotationClip, false);
        // A reversed clip has to start from its end, or there would be nothing to play back.
        motion->SetTimeIfCurrent(rotationClip, motion->GetLength(rotationClip));
        motion->ResumeIfCurrent(rotationClip);
    }
    currentView = ViewName(viewIndex);
    rotating = true;
    ShowDifferences(false);
}

void cMiniGameDoubles::OnLeft(cGameObject* /*sender*/)
{
    if (broken || motion->IsPlaying(rotationClip)) {
        return;
    }
    PlaySound("rotate", false, true);
    // The current view's clip, backwards, turns the figures back into the view before.
    rotationClip = ViewName(viewIndex);
    // From index 3 this gives 2, with turn_4 reversed; from 0 it wraps to 3, with turn_1 reversed.
    viewIndex = viewIndex == 0 ? 3 : viewIndex - 1;
    StartTurn(false);
}

void cMiniGameDoubles::OnRight(cGameObject* /*sender*/)
{
    if (broken || motion->IsPlaying(rotationClip)) {
        return;
    }
    PlaySound("rotate", false, true);
    // The index moves before the clip is named, because forwards it is the entered view's clip
    // that plays: from 3 the index wraps to 0 and turn_1 runs.
    viewIndex = (viewIndex + 1) % 4;
    rotationClip = ViewName(viewIndex);
    StartTurn(true);
}

void cMiniGameDoubles::Update(float dt)
{
    cMiniGame::Update(dt);
    // The rotating flag makes this happen once per turn, not in each frame the clip stands still.
    if (!broken && rotating && !motion->IsPlaying(rotationClip)) {
        rotating = false;
        ShowDifferences(true);
    }
}

void cMiniGameDoubles::OnPick(cGameObject* picked)
{
    const std::vector<cGameObject*>& shown = views[currentView];
    // Picks on anything outside the current view's list change nothing.
    if (std::find(shown.begin(), shown.end(), picked) != shown.end()) {
        PlaySound("pen", false, true);
        picked->bag.SetEnabled(false);
        picked->animation->Play("stroke");
        picked->motion->Play("stroke");
        --counts[picked->bag.GetProperty("hero")];
        ShowCounts();
    }
    if (won) {
        return;
    }
    // A view is done when none of its differences is still enabled, so an empty list counts as
    // done.
    const bool all = std::all_of(views.begin(), views.end(), [](const auto& view) {
        return std::none_of(view.second.begin(), view.second.end(),
                            [](cGameObject* difference) { return difference->bag.enabled; });
    });
    if (all) {
        won = true;
        victoryTimer = PlaySound("victory", false, true);
    }
}
