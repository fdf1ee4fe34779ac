#include "game/panel/movie_window.h"

#include "engine/foundation/resources/resource_ptr.h"
#include "engine/scene/object_motion.h"
#include "engine/scene/scene_resource.h"

cMovieWindow::cMovieWindow(const std::string& movieName, cGameObject* parent) : cModalWindow(movieName, parent, true)
{
    cResourcePtr<cSceneResource> scene(movieName);
    if (scene) {
        BuildFromDescription(scene->GetRoot());
    }
}

void cMovieWindow::Show()
{
    showing = true;
    cModalWindow::Show();
    animation->Play("main");
    motion->Play("main");
}

bool cMovieWindow::IsWorkingDone(float /*dt*/)
{
    return !animation->IsAnyPlaying() && !motion->IsAnyPlaying();
}
