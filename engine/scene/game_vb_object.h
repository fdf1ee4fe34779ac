#pragma once
// A raw triangle list that game code fills itself: the owner sets the vertex buffer's format, size and data
// and the texture it is drawn with.

#include "engine/foundation/resources/resource_ptr.h"
#include "engine/graphics/resource_texture.h"
#include "engine/graphics/vertex_buffer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object_controller.h"

class cVertexBufferController : public cObjectController
{
public:
    using cObjectController::cObjectController;
    void Draw() override;

    cVertexBuffer vertexBuffer;
    cResourcePtr<cTextureResource> texture;
};

class cGameVbObject : public cGameObject
{
public:
    cGameVbObject(const std::string& objectName, cGameObject* parent);

    const char* GetTypeName() const override { return "game_vb"; }
    cVertexBuffer& GetVertexBuffer() { return m_controller->vertexBuffer; }
    // Keeps a reference of its own on the texture (an empty handle draws untextured).
    void SetTexture(const cResourcePtr<cTextureResource>& texture) { m_controller->texture = texture; }

private:
    cVertexBufferController* m_controller;
};
