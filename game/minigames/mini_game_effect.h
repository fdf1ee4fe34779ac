#pragma once
// The one overlay the victory sequence shows over a running game, "special_effect", built from the scene
// "minigame_effect" and kept for the whole run.

#include "engine/scene/window.h"

class cMiniGameEffect : public cWindow
{
public:
    cMiniGameEffect();
    ~cMiniGameEffect() override;

    // The overlay while it exists, else null.
    static cMiniGameEffect* Get();
};

// Creates the overlay (once: a second call keeps the first) and queues it under the object manager's camera
// object. The game loader calls it on its thread, so the attachment is requested under the manager's lock.
cMiniGameEffect* CreateMiniGameEffect();
