#include "engine/foundation/core/log.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/scene/object_motion.h"
#include "engine/scene/scene_resource.h"
#include "engine/scene/window.h"
#include "game/shell/game_options.h"

// A plain window built from the description: it runs its phases like any window, and no handler is bound to
// its buttons.
bool ShowFormWindow(const std::string& scene, const std::string& track)
{
    auto* form = new cWindow(scene, nullptr, true);
    {
        cResourcePtr<cSceneResource> description(scene);
        if (description) {
            form->BuildFromDescription(description->GetRoot());
        } else {
            LOG_ERROR("The option -form: there is no scene '%s'; the window stays empty\n", scene.c_str());
        }
    }
    form->Show();
    if (!track.empty()) {
        form->animation->Play(track);
        form->motion->Play(track);
    }
    LOG_INFO("The option -form shows the scene '%s' (track '%s') with no handlers bound\n", scene.c_str(),
             track.c_str());
    return true;
}
