#pragma once
// A fixed-function light that shines while it is in the drawn part of the tree. Every scene light has an
// entry in one program-wide list; the render pass clears the entries' collected flags before its walk and
// switches the lights on or off by them after it.

#include "engine/graphics/light.h"
#include "engine/scene/game_object.h"

class cSceneLightObject : public cGameObject
{
public:
    cSceneLightObject(const std::string& objectName, cGameObject* parent);
    ~cSceneLightObject() override;

    const char* GetTypeName() const override { return "scene_light"; }
    void CollectRenderables(cRenderList& list, cCamera*& camera) override;

    cLight& GetLight() { return *m_light; }

private:
    void SetDiffuse(const cVector3d& color);

    cLight* m_light;
};

void ClearSceneLightFlags();
void ApplySceneLights();
// The number of scene lights in the list.
std::size_t SceneLightCount();
