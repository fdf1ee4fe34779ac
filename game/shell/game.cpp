#include "game/shell/game.h"

#include "engine/platform/window.h"
#include "engine/sound/sound_manager.h"
#include "engine/sound/sound_player.h"

bool cGame::IsDeviceReady()
{
    return platform::window::HasGLContext() && !platform::window::IsMinimized();
}

bool cGame::Update(float step)
{
    cSoundManager::Instance().Update(step);
    cSoundPlayer::Instance().Update();
    return true;
}

void cGame::IdleUpdate()
{
    cSoundManager::Instance().Update(0.0f);
    cSoundPlayer::Instance().Update();
}

void cGame::Render()
{
    platform::window::PresentBlank();
}
