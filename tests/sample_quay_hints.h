#pragma once
// The sample game's quay played the way its hints lead, for the tests that follow them: before each step the
// player asks for a hint, which points at the step's object (a glow on it, or the arrow at the edge of the play
// area when the object stands below it), with the needed item glowing in the strip, or marks the exit.

#include "game/panel/game_panel.h"
#include "sample_quay_clicks.h"

#include <algorithm>
#include <string>
#include <vector>

namespace sample_quay {

struct sHintedStep
{
    sStep step;         // "" object and no item: nothing is clicked after the hint
    const char* target; // the object the hint points at before the step; null: no hint asked for
    const char* item;   // the strip item that glows with it, or null
    bool spends;        // the hint empties the charge
    bool exit;          // shown on the exit indicators
};

inline const sHintedStep kHintedQuay[] = {
    {{"rope", kRope, nullptr, "", "rope 1"}, "rope", nullptr, true, false},
    {{"boat_hook", kBoatHook, nullptr, "", "rope 1, boat_hook 1"}, "boat_hook", nullptr, true, false},
    {{"carving_1", kGullByCrate, nullptr, "", "rope 1, boat_hook 1, (7)statue 1"}, "carving_1", nullptr, true, false},
    {{"carving_2", kGullOnPlanks, nullptr, "", "rope 1, boat_hook 1, (7)statue 2"}, "carving_2", nullptr, true, false},
    // The hook on the water, the rope at hand: the hint shows the water and the hook in the strip.
    {{"", {}, "boat_hook", "", "rope 1, boat_hook 1, (7)statue 2"}, "water", "boat_hook", true, false},
    {{"water", kWater, nullptr, "", "(7)statue 2, grapple 1"}, nullptr, nullptr, false, false},
    {{"", {}, "grapple", "", "(7)statue 2, grapple 1"}, "water", "grapple", true, false},
    {{"water", kWater, nullptr, "", "(7)statue 2, key 1"}, nullptr, nullptr, false, false},
    // The crate is a sub-location step: its hint leaves the charge full.
    {{"crate", kCrate, nullptr, "l01_crate", "(7)statue 2, key 1"}, "crate", nullptr, false, false},
    // Inside the open crate its own hint answers.
    {{"carving", kGullInCrate, nullptr, "", "(7)statue 3, key 1"}, "carving", nullptr, true, false},
    // Last the way to the lighthouse, marked as an exit.
    {{"", {}, nullptr, "", "(7)statue 3, key 1"}, "to_lighthouse", nullptr, false, true},
};

// The play area of the hints: the screen above the panel's strip.
inline constexpr float kPlayAreaBottom = 148.0F;

// Where the hint for a target at that world point shows: the point itself inside the play area, else the point
// clamped into it, where the arrow stands.
inline cVector3d HintPlace(const cVector3d& target)
{
    return cVector3d(std::clamp(target.x, 0.0F, 1024.0F), std::clamp(target.y, kPlayAreaBottom, 768.0F), -1600.0F);
}

// The hint object showing a hint for a target at that point: "hint_fx" (or the first exit indicator) inside the
// play area, "hint_arrow" outside it.
inline const char* HintObject(const cVector3d& target, bool exit)
{
    const bool inside = target.x >= 0.0F && target.x <= 1024.0F && target.y >= kPlayAreaBottom && target.y <= 768.0F;
    return !inside ? "hint_arrow" : exit ? "hint_exit1" : "hint_fx";
}

// True when the panel shows the hint for a target at that point, and the glow on the needed item's strip entry.
inline bool ShowsHint(cGamePanel& panel, const cVector3d& target, bool exit, const char* item)
{
    // The quay has several exits, and each gets an indicator of its own: the target's may be any of them.
    std::vector<std::string> names{HintObject(target, exit)};
    if (names[0] == "hint_exit1") {
        names.insert(names.end(), {"hint_exit2", "hint_exit3"});
    }
    const cVector3d place = HintPlace(target);
    const bool placed = std::any_of(names.begin(), names.end(), [&](const std::string& name) {
        cGameObject* shown = panel.hierarchy->FindChild(name);
        if (shown == nullptr || !shown->bag.visible) {
            return false;
        }
        const cVector3d at = shown->transform.worldMatrix.GetTranslation();
        return std::abs(at.x - place.x) <= 0.5F && std::abs(at.y - place.y) <= 0.5F;
    });
    if (!placed) {
        return false;
    }
    if (item == nullptr) {
        return true;
    }
    cGameObject* glow = panel.hierarchy->FindChild("hint_fx_2");
    cGameObject* entry = panel.inventory.FindStripItem(item);
    if (glow == nullptr || !glow->bag.visible || entry == nullptr) {
        return false;
    }
    const cVector3d glowAt = glow->transform.worldMatrix.GetTranslation();
    const cVector3d entryAt = entry->transform.worldMatrix.GetTranslation();
    return std::abs(glowAt.x - entryAt.x) <= 0.5F && std::abs(glowAt.y - entryAt.y) <= 0.5F;
}

// The centre of the panel's hint button, where a player clicks it (world coordinates, y up).
inline sPoint HintButtonPoint(cGamePanel& panel)
{
    cGameObject* button = panel.hierarchy->FindByPath("panel1/hint_button");
    if (button == nullptr) {
        return {};
    }
    const cVector3d centre = TransformPoint(button->transform.localBox.GetCenter(), button->transform.worldMatrix);
    return {static_cast<int>(centre.x), static_cast<int>(centre.y)};
}

} // namespace sample_quay
