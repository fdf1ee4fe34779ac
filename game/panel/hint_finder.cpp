#include "game/panel/hint_finder.h"

#include "game/panel/logic_services.h"

#include <algorithm>

void cHintFinder::CollectCandidates(std::vector<sHintCandidate>& list, cHintFinder& finder, const std::string& name)
{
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
    std::stable_sort(list.begin(), list.end(),
                     [](const sHintCandidate& a, const sHintCandidate& b) { return a.kind < b.kind; });
}
