#pragma once
// A post effect whose blur follows the object's own speed: sampled about every 0.03 s, it runs only while the
// last sample moved.

#include "engine/foundation/resources/resource_ptr.h"
#include "engine/graphics/shader_resource.h"
#include "engine/scene/post_effect_object.h"

class cMotionBlurObject : public cGameObject
{
public:
    cMotionBlurObject(const std::string& objectName, cGameObject* parent);

    const char* GetTypeName() const override { return "motionblur"; }
    void CollectRenderables(cRenderList& list, cCamera*& camera) override;
    void Update(float dt) override;

    const cVector3d& GetVelocity() const { return m_velocity; }
    const cVector3d& GetSmoothedVelocity() const { return m_smoothed; }
    cPostEffectController* effectController;

private:
    cVector3d m_previous;
    cResourcePtr<cShaderResource> m_shader;
    cShaderParameter m_velocityParameter;
    bool m_sampled = false;
    cVector3d m_smoothed;
    cVector3d m_velocity;
    float m_sampleTimer = 0.0F;
};
