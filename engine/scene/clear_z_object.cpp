/*
 * Adds no geometry: the controller's turn to draw just resets depth.
 */
#include "engine/scene/clear_z_object.h"

#include "engine/graphics/graphics.h"

void cClearZController::Draw()
{
    cGraphics::Instance().ClearDepth();
}
