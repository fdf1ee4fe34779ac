/*
 * Measures how the object's world position shifts between samples and feeds that to the blur
 * shader. Update derives a raw velocity, which switches the effect controller on or off, and a
 * running average of it; CollectRenderables scales the average into the shader parameter before
 * collecting. The constructor has to find the parameter first, and without it the shader value is
 * skipped.
 */
#include "engine/scene/motion_blur_object.h"

#include "engine/scene/motion_player.h"
#include "engine/scene/object_motion.h"

#include <cmath>

namespace {

constexpr float kSampleInterval = 0.03F;
// Velocity in world units per second to the effect's blur offset.
constexpr float kVelocityScale = 0.00002F;

} // namespace

cMotionBlurObject::cMotionBlurObject(const std::string& objectName, cGameObject* parent)
    : cGameObject(objectName, parent), effectController(new cPostEffectController(this))
{
    m_shader.Assign("pe_motionblur");
    if (cShaderEffect* effect = m_shader ? m_shader->GetEffect() : nullptr) {
        m_velocityParameter = effect->GetParameter("g_velocity");
    }
    SetController(effectController);
    effectController->SetEffects("pe_motionblur");
    // The chain is always the blur: the property no longer reaches the controller.
    bag.properties.BindPropertyAccessors("effect", PropertyValueDelegate::Getter(), PropertyValueDelegate::Setter());
}

void cMotionBlurObject::Update(float dt)
{
    effectController->enabled = m_velocity.Length() > 0.0F;
    cGameObject::Update(dt);
    m_sampleTimer -= dt;
    if (m_sampleTimer >= 0.0F) {
        return;
    }
    const cMatrix& world = transform.worldMatrix;
    const cVector3d position(world._41, world._42, world._43);
    if (m_sampled) {
        // The timer ends below zero by the overshoot, so the elapsed time is the interval plus
        // that: at -0.01 it is 0.04 s. Previous minus current makes the vector point against the
        // movement.
        m_velocity = (m_previous - position) * (1.0F / (std::fabs(m_sampleTimer) + kSampleInterval));
        m_smoothed = (m_velocity + m_smoothed) * 0.5F;
    } else {
        m_velocity = cVector3d();
    }
    const cMotionPlayer* player = motion->GetPlayer();
    // Latches on the first sample that sees a playing motion; velocity is measured from the
    // following sample on, even after playback stops.
    m_sampled = m_sampled || (player != nullptr && player->playing);
    m_previous = position;
    m_sampleTimer = kSampleInterval;
}

void cMotionBlurObject::CollectRenderables(cRenderList& list, cCamera*& /*camera*/)
{
    if (m_velocityParameter.IsValid()) {
        m_velocityParameter.SetVector(
            {m_smoothed.x * kVelocityScale, m_smoothed.y * kVelocityScale, m_smoothed.z * kVelocityScale, 1.0F});
    }
    CollectUnderScreenCamera(*this, list);
}
