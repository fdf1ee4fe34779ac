#include "game/panel/object_mover.h"

#include "engine/graphics/graphics.h"
#include "engine/graphics/model_instance.h"
#include "engine/scene/game_object.h"

#include <algorithm>

void cObjectMover::AddMove(const cVector3d& start, const cVector3d& end, const sMoveTemplate& move, float duration)
{
    sMoveElement element;
    static_cast<sMoveTemplate&>(element) = move;
    element.start = start;
    element.end = end;
    element.duration = duration;
    Add(std::move(element));
}

void cObjectMover::AddFadeIn(const sMoveTemplate& fade, float duration)
{
    sMoveElement element;
    static_cast<sMoveTemplate&>(element) = fade;
    element.fadeOnly = true;
    element.fadeIn = true;
    element.duration = duration;
    Add(std::move(element));
}

void cObjectMover::Add(sMoveElement element)
{
    // Without an object the element fades its own colour, so it starts transparent as an object would.
    if (!element.keepAlpha) {
        element.color.a = 0.0F;
    }
    if (element.object != nullptr) {
        element.object->SetVisible(true);
        if (!element.keepAlpha) {
            element.object->transform.SetLocalColor(sColor{1.0F, 1.0F, 1.0F, 0.0F});
        }
    }
    // The placing step never ends an element: one whose duration is over ends, with its callback, in the
    // first real update.
    Step(element, 0.0F);
    element.finished = false;
    pending.push_back(std::move(element));
}

bool cObjectMover::Step(sMoveElement& element, float dt)
{
    element.elapsed += dt;
    const float f = element.duration > 0.0F ? std::clamp(element.elapsed / element.duration, 0.0F, 1.0F) : 1.0F;
    cGameObject* object = element.object;
    if (element.fadeOnly) {
        if (object != nullptr) {
            // The world colour as the next refresh makes it: the adder has just made the object transparent, and
            // a colour left from before would end the fade-in at once.
            const cTransform& t = object->transform;
            element.color =
                t.parentTransform != nullptr ? sColor::Min(t.parentTransform->worldColor, t.localColor) : t.localColor;
        }
        const float change = element.duration > 0.0F ? dt / element.duration : 1.0F;
        element.color.a = std::clamp(element.color.a + (element.fadeIn ? change : -change), 0.0F, 1.0F);
        if (object != nullptr) {
            object->transform.SetLocalColor(element.color);
        }
    } else {
        const cVector3d position = element.start + (element.end - element.start) * f;
        element.matrix.MakeTranslation(position);
        if (object != nullptr) {
            if (element.reference != nullptr) {
                object->transform.SetWorldMatrix(element.matrix * element.reference->transform.worldMatrix);
            } else {
                object->transform.SetLocalMatrix(element.matrix);
            }
        }
        if (!element.keepAlpha) {
            element.color.a = std::clamp(2.0F * f, 0.0F, 1.0F);
            if (object != nullptr) {
                object->transform.SetLocalColor(element.color);
            }
        }
    }
    element.finished = element.elapsed >= element.duration;
    return element.finished;
}

void cObjectMover::Update(float dt)
{
    // A callback may add elements, which go to the pending list and start at the next update.
    for (std::size_t i = 0; i < active.size(); ++i) {
        if (Step(active[i], dt) && active[i].done) {
            const cDelegateRef<sMoveElement*> done = active[i].done;
            done->Invoke(&active[i]);
        }
    }
    std::erase_if(active, [](const sMoveElement& element) { return element.finished; });
    active.insert(active.end(), pending.begin(), pending.end());
    pending.clear();
}

void cObjectMover::RenderElement(const sMoveElement& element)
{
    if (element.object != nullptr || !element.model) {
        return;
    }
    cGraphics& graphics = cGraphics::Instance();
    const bool depth = graphics.IsDepthOn();
    graphics.SetWorldMatrix(element.matrix);
    graphics.EnableZBuffer(false);
    element.model->Draw(element.color);
    graphics.EnableZBuffer(depth);
}
