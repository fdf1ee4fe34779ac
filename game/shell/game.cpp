#include "game/shell/game.h"

#include "engine/foundation/input_manager.h"
#include "engine/platform/window.h"

bool cGame::IsDeviceReady()
{
    return platform::window::HasGLContext() && !platform::window::IsMinimized();
}

bool cGame::Update(float step)
{
    cInputManager::Instance().Update(step);
    return true;
}

void cGame::IdleUpdate() {}

void cGame::Render()
{
    platform::window::PresentBlank();
}
