#include "game/minigames/arrow_hover.h"

#include "engine/scene/game_object.h"
#include "engine/scene/object_motion.h"

void ShakeOnHover(cGameObject& arrow, bool& hovered)
{
    if (!arrow.bag.enabled || arrow.animation->IsAnyPlaying() || arrow.motion->IsAnyPlaying()) {
        return;
    }
    if (!arrow.ControllerHitTest(arrow.GetPickRay())) {
        hovered = false;
    } else if (!hovered) {
        hovered = true;
        arrow.animation->Play("shake");
        arrow.motion->Play("shake");
    }
}
