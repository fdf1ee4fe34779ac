/*
 * Finds which listed obstacles a moving object touches and boils their world y axes down to one
 * direction. World bounds in x and y sort out distant obstacles cheaply before the oriented pick
 * boxes decide.
 */
#include "game/minigames/collision_set.h"

#include "engine/scene/game_object.h"

void cCollisionSet::CollectNumbered(const cGameObject& parent, const std::string& prefix)
{
    objects.clear();
    parent.hierarchy->CollectNumbered(objects, prefix, 1);
}

bool AverageContactNormal(cVector3d& out, cCollisionSet& set, cGameObject& moving)
{
    out = cVector3d();
    cTransform& transform = moving.transform;
    // Its matrix as it is now, even when the stored world matrix is not refreshed yet.
    const cMatrix matrix = transform.parentTransform != nullptr
                               ? transform.localMatrix * transform.parentTransform->worldMatrix
                               : transform.localMatrix;
    // A stale pick box must be rebuilt before it is copied below; the matrix is then set on the
    // copy, leaving the stored box alone.
    if (transform.deepPickBoxStale) {
        transform.SetPickBox(true);
    }
    cOrientedBox box = transform.pickBox;
    box.SetMatrix(matrix);
    cAxisAlignedBox worldBox = transform.localBox;
    worldBox.Transform(matrix);

    cVector3d sum;
    int count = 0;
    for (cGameObject* obstacle : set.objects) {
        if (obstacle == nullptr) {
            continue;
        }
        cTransform& other = obstacle->transform;
        if (!BoxesOverlapXY(worldBox, other.GetWorldBounds())) {
            continue;
        }
        if (other.deepPickBoxStale) {
            other.SetPickBox(true);
        }
        if (!box.Intersects(other.pickBox)) {
            continue;
        }
        ++count;
        const cVector3d direction = other.worldMatrix.GetRow(1);
        // Axes (0, 1, 0) and then (0, -1, 0) leave the sum at (0, 1, 0) with a count of 2, so
        // Normalize gets no zero vector from cancelling.
        if ((sum + direction).Length() > 0.0F) {
            sum = sum + direction;
        }
    }
    if (count == 0) {
        return false;
    }
    out = sum * (1.0F / static_cast<float>(count));
    out.Normalize();
    return true;
}
