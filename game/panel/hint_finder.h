#pragma once
// The hint candidates of one location window, from its current state's command tree.

#include "game/panel/hint_candidate.h"

#include <string>
#include <vector>

class cGameObject;

class cHintFinder
{
public:
    explicit cHintFinder(cGameObject* location) : m_location(location) {}

    // With an object name: the cursor-mode walk for that object, in walk order. With "": the hint walk,
    // stable-sorted by kind.
    static void CollectCandidates(std::vector<sHintCandidate>& list, cHintFinder& finder, const std::string& name);

    cGameObject* GetLocation() const { return m_location; }

private:
    cGameObject* m_location;
};
