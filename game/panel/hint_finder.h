#pragma once
// The hint candidates of one location window, from its current state's command tree, and the choice of the hint
// shown when the player asks for one.

#include "game/panel/hint_candidate.h"

#include <string>
#include <vector>

class cGameObject;

class cHintFinder
{
public:
    // Deepest chain of open sub-locations a hint looks through.
    static constexpr int kMaxOpenDepth = 32;

    explicit cHintFinder(cGameObject* location) : m_location(location) {}

    // With an object name: the cursor-mode walk for that object, in walk order. With "": the hint walk,
    // stable-sorted by kind.
    static void CollectCandidates(std::vector<sHintCandidate>& list, cHintFinder& finder, const std::string& name);

    // Shows the hint for the next useful action: a search target first, then the innermost open sub-location's
    // hint, then this location's first candidate. True when the hint is spent.
    bool ShowHint();

    cGameObject* GetLocation() const { return m_location; }

private:
    cGameObject* m_location;
};
