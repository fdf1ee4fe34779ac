/*
 * Refreshes the game object first, then updates the pick camera with no time passed and applies
 * its view.
 */
#include "game/minigames/pick_ready.h"

#include "engine/scene/camera_object.h"
#include "engine/scene/object_manager.h"
#include "game/minigames/pick_scene.h"

void ReadyForPicking(cGameObject& game, cPickScene3D& pick)
{
    cObjectManager::Instance().RefreshObject(&game);
    if (pick.pickCamera != nullptr) {
        pick.pickCamera->Update(0.0F);
        pick.pickCamera->ApplyView();
    }
}
