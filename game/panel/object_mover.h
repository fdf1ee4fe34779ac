#pragma once
// Timed moves and fades of the game panel: a scene object slides from one point to another, fading in over the
// first half of the way, a model copy flies without being a scene object, or an object fades in where it
// stands; when an element ends, its callback runs once. Locations wait while the mover is busy.

#include "engine/foundation/core/delegate.h"
#include "engine/foundation/math/color.h"
#include "engine/foundation/math/matrix.h"

#include <memory>
#include <vector>

class cGameObject;
class cModelInstance;
struct sMoveElement;

struct sMoveTemplate
{
    // When set, positions are in its space.
    cGameObject* reference = nullptr;
    cGameObject* object = nullptr;
    cGameObject* user = nullptr;
    // Drawn at the element's matrix when there is no object.
    std::shared_ptr<cModelInstance> model;
    bool keepAlpha = false;
    cDelegateRef<sMoveElement*> done;
};

struct sMoveElement : sMoveTemplate
{
    cVector3d start;
    cVector3d end;
    cMatrix matrix;
    sColor color{1.0F, 1.0F, 1.0F, 1.0F};
    bool fadeOnly = false;
    bool fadeIn = false;
    float elapsed = 0.0F;
    float duration = 0.0F;
    bool finished = false;
};

class cObjectMover
{
public:
    void AddMove(const cVector3d& start, const cVector3d& end, const sMoveTemplate& move, float duration);
    void AddFadeIn(const sMoveTemplate& fade, float duration);
    void Update(float dt);
    void RenderElement(const sMoveElement& element);
    // Queued elements count too: their callbacks may still point at objects a location is about to free.
    bool IsBusy() const { return !active.empty() || !pending.empty(); }

    std::vector<sMoveElement> active;
    std::vector<sMoveElement> pending;

private:
    void Add(sMoveElement element);
    // One step; true when the element ended in it.
    static bool Step(sMoveElement& element, float dt);
};
