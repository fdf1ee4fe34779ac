#include "game/panel/hint_finder.h"

#include "game/scenario/game_logic.h"
#include "game/scenario/location_form.h"

#include <algorithm>

void cHintFinder::CollectCandidates(std::vector<sHintCandidate>& list, cHintFinder& finder, const std::string& name)
{
    ResetHintQuery();
    cLocationForm* location = finder.GetLocation();
    cCommand* root = location != nullptr && location->logic ? location->logic->GetState("") : nullptr;
    if (root == nullptr) {
        return;
    }
    if (!name.empty()) {
        HintQuery().filter = name;
        root->CollectHints(list, true);
        return;
    }
    root->CollectHints(list, false);
    std::stable_sort(list.begin(), list.end(),
                     [](const sHintCandidate& a, const sHintCandidate& b) { return a.kind < b.kind; });
}
