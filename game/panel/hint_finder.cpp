/*
 * Picks the next useful hint for a location and hands it to the panel's hint control. ShowHint
 * first lets an active search answer, then walks down to the innermost open sub-location, collects
 * candidates there and shows the one with the lowest kind. Its result tells the caller whether to
 * empty the charge, not whether anything was shown.
 */
#include "game/panel/hint_finder.h"

#include "engine/foundation/core/log.h"
#include "game/panel/game_panel.h"
#include "game/panel/logic_services.h"
#include "game/profile/game_profile.h"

#include <algorithm>

void cHintFinder::CollectCandidates(std::vector<sHintCandidate>& list, cHintFinder& finder, const std::string& name)
{
    // The query is shared by all walks, so a filter or position left by an earlier one would
    // otherwise leak into this one.
    ResetHintQuery();
    cGameObject* location = finder.GetLocation();
    if (location == nullptr) {
        return;
    }
    if (!name.empty()) {
        HintQuery().filter = name;
        LogicServices().CollectHints(location, list, true);
        return;
    }
    LogicServices().CollectHints(location, list, false);
    // Equal kinds keep their walk order: kinds 11, 2, 2 become 2, 2, 11, and the 2 that was
    // offered first wins.
    std::stable_sort(list.begin(), list.end(),
                     [](const sHintCandidate& a, const sHintCandidate& b) { return a.kind < b.kind; });
}

bool cHintFinder::ShowHint()
{
    cGamePanel* panel = cGamePanel::Get();
    cGameProfile* profile = GetCurrentGameProfile();
    if (panel == nullptr) {
        return false;
    }
    // The hidden-object panel shows its own hint when a search has one.
    if (profile != nullptr && !profile->ispyRecords.empty() && panel->ispy.HasHintTarget()) {
        return true;
    }
    // An open sub-location answers for its parent; the chain is followed down to the innermost one.
    cHintFinder* finder = this;
    for (int depth = 0;; ++depth) {
        cGameObject* open = LogicServices().OpenSublocation(finder->m_location);
        if (open == nullptr) {
            break;
        }
        // A chain of 32 open sub-locations is still followed; finding a 33rd gives up, which also
        // ends a chain that loops back on itself.
        if (depth == kMaxOpenDepth) {
            LOG_ERROR("Hint: open sub-locations nested deeper than %i; no hint\n", kMaxOpenDepth);
            return false;
        }
        finder = LogicServices().HintFinder(open);
        if (finder == nullptr) {
            return false;
        }
    }
    std::vector<sHintCandidate> list;
    CollectCandidates(list, *finder, std::string());
    // HINT_FAKE has the highest kind, so finding it in front after the sort means that no real
    // candidate exists.
    if (list.empty() || list.front().kind == HINT_FAKE) {
        return false;
    }
    const sHintCandidate& first = list.front();
    const cVector3d position(first.x, first.y, -1200.0F);
    if (first.flag != nullptr) {
        *first.flag = 0;
    }
    cHintControl& hint = panel->hint;
    switch (first.kind) {
    case HINT_SEARCH:
        hint.ShowHint(position, cHintControl::kSearchTarget, first.item);
        return true;
    case HINT_EXIT: {
        std::vector<cVector3d> exits;
        // Sorting has put the exits together at the front, so the first other kind ends the run.
        for (const sHintCandidate& candidate : list) {
            if (candidate.kind != HINT_EXIT) {
                break;
            }
            exits.emplace_back(candidate.x, candidate.y, candidate.z);
        }
        hint.ShowExitHints(exits);
        // Exit hints are free: false makes the caller keep the charge.
        return false;
    }
    default:
        hint.ShowHint(position, cHintControl::kTarget, first.item);
        // Kinds 4 to 7, the sub-location ones, are shown but keep the charge; the others that get
        // here spend it.
        return first.kind < HINT_SUB_TAKE || first.kind > HINT_SUB_OTHER;
    }
}
