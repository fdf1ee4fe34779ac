#include "game/minigames/mini_game.h"

#include "engine/scene/object_motion.h"

cMiniGame::cMiniGame(const std::string& objectName, cGameObject* parent) : cModalWindow(objectName, parent, false)
{
    border = hierarchy->FindChild("border");
}

void cMiniGame::Start()
{
    result.clear();
    Show();
    animation->Play("start");
    motion->Play("main");
}
