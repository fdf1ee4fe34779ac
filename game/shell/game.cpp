#include "game/shell/game.h"

#include "engine/platform/window.h"

bool cGame::IsDeviceReady()
{
    return platform::window::HasGLContext() && !platform::window::IsMinimized();
}

bool cGame::Update(float /*step*/)
{
    return true;
}

void cGame::IdleUpdate() {}

void cGame::Render()
{
    platform::window::PresentBlank();
}
