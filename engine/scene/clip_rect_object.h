#pragma once
// Draws its subtree through a copy of the screen camera clipped to the object's box; the box comes from its
// model, which is never drawn.

#include "engine/scene/game_object.h"

class cCameraObject;
class cModelController;

class cClipRectObject : public cGameObject
{
public:
    cClipRectObject(const std::string& objectName, cGameObject* parent);

    const char* GetTypeName() const override { return "clip_rect"; }
    void Draw() override {}
    void CollectRenderables(cRenderList& list, cCamera*& camera) override;

    cCameraObject* GetClipCamera() const { return m_clipCamera; }

private:
    cCameraObject* m_clipCamera;
};
