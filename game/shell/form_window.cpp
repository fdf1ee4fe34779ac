#include "engine/foundation/core/log.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "engine/scene/scene_resource.h"
#include "game/shell/game_options.h"

// Windows with their bound events are not part of the build yet, so the form is a plain scene object built from
// the description: it shows the scene and plays the track, and its buttons answer nothing.
bool ShowFormWindow(const std::string& scene, const std::string& track)
{
    cObjectManager& objects = cObjectManager::Instance();
    auto* form = new cGameObject(scene, objects.camera);
    {
        cResourcePtr<cSceneResource> description(scene);
        if (description) {
            form->BuildFromDescription(description->GetRoot());
        } else {
            LOG_ERROR("The option -form: there is no scene '%s'; the window stays empty\n", scene.c_str());
        }
    }
    form->SetVisible(true);
    if (!track.empty()) {
        form->animation->Play(track);
        form->motion->Play(track);
    }
    LOG_INFO("The option -form shows the scene '%s' (track '%s') without window events\n", scene.c_str(),
             track.c_str());
    return true;
}
