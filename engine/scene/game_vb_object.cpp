/*
 * Draws a filled vertex buffer as triangles under the owner's world matrix, through a controller
 * that the base object owns and deletes.
 */
#include "engine/scene/game_vb_object.h"

#include "engine/graphics/graphics.h"
#include "engine/graphics/texture.h"

void cVertexBufferController::Draw()
{
    const std::uint32_t count = vertexBuffer.GetCount();
    if (count < 3) {
        return;
    }
    if (texture && texture->GetTexture() != nullptr) {
        texture->GetTexture()->Bind(0);
    }
    vertexBuffer.Bind();
    cGraphics& graphics = cGraphics::Instance();
    graphics.SetWorldMatrix(owner->transform.worldMatrix);
    // The division rounds down: 8 vertices give 2 triangles and the last two are left out.
    graphics.DrawTriangles(0, count / 3);
}

cGameVbObject::cGameVbObject(const std::string& objectName, cGameObject* parent)
    : cGameObject(objectName, parent), m_controller(new cVertexBufferController(this))
{
    SetController(m_controller);
}
