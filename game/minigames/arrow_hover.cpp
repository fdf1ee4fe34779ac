/*
 * Uses the caller's flag as memory between calls, so a repeated hit test starts one shake for each
 * entry of the cursor.
 */
#include "game/minigames/arrow_hover.h"

#include "engine/scene/game_object.h"
#include "engine/scene/object_motion.h"
#include "game/panel/window_clips.h"

void ShakeOnHover(cGameObject& arrow, bool& hovered)
{
    // The flag keeps its old value here, so a cursor that leaves during a clip is noticed only
    // after the clip ends.
    if (!arrow.bag.enabled || AnyClipPlaying(arrow)) {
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
