/*
 * Resolves contacts step by step: each move is followed by a new AverageContactNormal test, which
 * works from the local matrix just set.
 */
#include "game/minigames/contact.h"

#include "engine/scene/game_object.h"
#include "game/minigames/collision_set.h"

int PushOut(cCollisionSet& set, cGameObject& moving, cVector3d normal)
{
    cVector3d push;
    int steps = 0;
    while (steps < kMaxPushOutSteps && normal.Length() > 0.0F) {
        push = push + normal;
        // Normals (1, 0, 0) and then (0, 1, 0) give a second step of about (0.71, 0.71, 0), still
        // one unit long.
        push.Normalize();
        cMatrix m = moving.transform.localMatrix;
        m.SetRow(3, m.GetTranslation() + push);
        moving.transform.SetLocalMatrix(m);
        ++steps;
        // The test overwrites the normal for the next pass; without contact the last step still
        // counts.
        if (!AverageContactNormal(normal, set, moving)) {
            break;
        }
    }
    return steps;
}

bool PickBoxesMeet(cGameObject& a, cGameObject& b)
{
    for (cTransform* t : {&a.transform, &b.transform}) {
        if (t->deepPickBoxStale) {
            t->SetPickBox(true);
        }
    }
    return a.transform.pickBox.Intersects(b.transform.pickBox);
}
