#include "game/panel/part_screen.h"

#include "engine/foundation/resources/resource_ptr.h"
#include "engine/scene/object_motion.h"
#include "engine/scene/scene_resource.h"

cPartScreen::cPartScreen(const std::string& screenName, cGameObject* parent) : cModalWindow(screenName, parent, true)
{
    cResourcePtr<cSceneResource> scene(screenName);
    if (scene) {
        BuildFromDescription(scene->GetRoot());
    }
}

void cPartScreen::Show()
{
    showing = true;
    cModalWindow::Show();
}

bool cPartScreen::IsWorkingDone(float /*dt*/)
{
    return !animation->IsAnyPlaying() && !motion->IsAnyPlaying();
}
