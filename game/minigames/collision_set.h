#pragma once
// A list of obstacles, and the contact test of a moving object against it: the averaged world y axis of the
// obstacles it touches.

#include "engine/foundation/math/vector.h"

#include <string>
#include <vector>

class cGameObject;

class cCollisionSet
{
public:
    virtual ~cCollisionSet() = default;

    // The direct children of the parent named prefix + 1, 2, ... up to the first missing number.
    void CollectNumbered(const cGameObject& parent, const std::string& prefix);

    std::vector<cGameObject*> objects;
};

// True when the moving object touches at least one obstacle; `out` is then the normalised average of their
// world y axes (a direction that would cancel the sum exactly is counted but not added), else (0, 0, 0).
bool AverageContactNormal(cVector3d& out, cCollisionSet& set, cGameObject& moving);
