#pragma once
// Clips played, and asked after, as animation and as motion at once, as the panel's windows and effects do.

#include "engine/scene/game_object.h"
#include "engine/scene/object_motion.h"

#include <string>

// Plays the motion and the animation of that name on the object's subtree; nothing for null.
inline void PlayClip(cGameObject* object, const std::string& name)
{
    if (object != nullptr) {
        object->motion->Play(name);
        object->animation->Play(name);
    }
}

// Either of the object's players still plays a clip.
inline bool AnyClipPlaying(const cGameObject& object)
{
    return object.animation->IsAnyPlaying() || object.motion->IsAnyPlaying();
}
