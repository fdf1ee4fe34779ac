#pragma once
// Plays a clip as animation and as motion on an object and its subtree, as the overlay windows do for each phase.

#include "engine/scene/game_object.h"
#include "engine/scene/object_motion.h"

#include <string>

inline void PlayBoth(cGameObject* object, const std::string& clip)
{
    object->animation->Play(clip);
    object->motion->Play(clip);
}
