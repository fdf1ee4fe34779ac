/*
 * Keeps a single loading window and moves it along by two flags. Show clears both; Update sets
 * hideStarted when the location is built and the window works, and done when the "hide" tracks
 * have ended and loading is over.
 */
#include "game/scenario/location_loader.h"

#include "engine/foundation/resources/resource_ptr.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "engine/scene/scene_resource.h"
#include "game/scenario/location_starter.h"

namespace {

cLocationLoader* g_loader = nullptr;

} // namespace

cLocationLoader::cLocationLoader() : cWindow("loading", nullptr, false)
{
    cResourcePtr<cSceneResource> scene("location_loader");
    if (scene) {
        BuildFromDescription(scene->GetRoot());
    }
}

cLocationLoader::~cLocationLoader()
{
    // Lets Create build a new window after this one is gone, and keeps Get from returning a dead
    // pointer.
    if (g_loader == this) {
        g_loader = nullptr;
    }
}

cLocationLoader* cLocationLoader::Create()
{
    if (g_loader == nullptr) {
        g_loader = new cLocationLoader();
        cObjectManager& objects = cObjectManager::Instance();
        objects.PostAttach(g_loader, objects.camera, cObjectDelegateRef());
    }
    return g_loader;
}

cLocationLoader* cLocationLoader::Get()
{
    return g_loader;
}

void cLocationLoader::Show()
{
    cWindow::Show();
    hideStarted.store(false);
    done.store(false);
}

bool cLocationLoader::HidePlaying() const
{
    return animation->IsPlaying("hide") || motion->IsPlaying("hide");
}

bool cLocationLoader::IsHideFinished() const
{
    return hideStarted.load() && !HidePlaying();
}

void cLocationLoader::Update(float dt)
{
    ApplyRequestedCursor();
    cWindow::Update(dt);
    if (!done.load()) {
        // The end is tested from the next update on, never in the one that started the tracks.
        if (hideStarted.load()) {
            done.store(!HidePlaying() && !IsLocationLoading());
        } else if (state == kWorking && IsLocationBuilt()) {
            animation->Play("hide");
            motion->Play("hide");
            phaseStarted = false;
            hideStarted.store(true);
        }
    }
    // Once Hide has moved the window out of its working state, later updates do not call it again.
    if (done.load() && state == kWorking) {
        Hide();
    }
}
