#pragma once
// Contacts of the moving mini-games: pushing an object out of the obstacles it touches, one unit per step along the
// sum of the contact normals, and the meeting of two objects' oriented boxes.

#include "engine/foundation/math/vector.h"

class cCollisionSet;
class cGameObject;

// The most steps one push-out takes: a wedged object, whose contact normals cancel or keep it touching, would
// otherwise be pushed for ever.
constexpr int kMaxPushOutSteps = 64;

// Starting from the normal of the first contact, moves the object's local translation by the normalised running sum
// of the normals while contact remains, the normal is not zero and fewer than kMaxPushOutSteps steps were taken.
// Returns the steps taken.
int PushOut(cCollisionSet& set, cGameObject& moving, cVector3d normal);

// True when the two objects' oriented boxes, extended in depth, intersect; each box is refreshed when stale.
bool PickBoxesMeet(cGameObject& a, cGameObject& b);
