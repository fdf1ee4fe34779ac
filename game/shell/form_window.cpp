#include "engine/foundation/core/log.h"
#include "game/shell/game_options.h"

// Scene windows come with the scene objects; until they are built here, the option reports that it shows
// nothing and the game starts as usual.
bool ShowFormWindow(const std::string& scene, const std::string& track)
{
    LOG_WARNING("The option -form: the scene '%s' cannot be shown as a window yet (track '%s')\n", scene.c_str(),
                track.c_str());
    return false;
}
