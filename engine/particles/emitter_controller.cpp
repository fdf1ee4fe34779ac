/*
 * Passes an object's playback calls, position and colour on to a set of emitters built from a
 * named resource. SetEmitter makes the set, and nothing plays or draws before that; the calls that
 * take an animation name reach it only when Matches finds the resource's own name. Each frame
 * Update feeds the set from the owner, and Draw shows it while it is active.
 */
#include "engine/particles/emitter_controller.h"

#include "engine/foundation/core/log.h"
#include "engine/graphics/graphics.h"
#include "engine/scene/game_object.h"

bool cEmitterController::Matches(const std::string& animation) const
{
    // A set exists only while its resource is held, so testing m_set covers the use of m_resource
    // too.
    return m_set && animation == m_resource->GetName();
}

float cEmitterController::GetLength()
{
    return m_set ? m_set->speed * m_set->duration : 0.0F;
}

float cEmitterController::GetTime()
{
    return m_set ? m_set->elapsed : 0.0F;
}

void cEmitterController::Play(const std::string& animation)
{
    if (Matches(animation)) {
        m_set->Play();
    }
}

void cEmitterController::SetLoop(const std::string& animation, bool loop)
{
    if (Matches(animation)) {
        m_set->loop = loop;
    }
}

void cEmitterController::Stop()
{
    if (m_set) {
        m_set->active = false;
    }
}

bool cEmitterController::IsPlaying()
{
    return m_set && m_set->active;
}

bool cEmitterController::IsPlayingNamed(const std::string& animation)
{
    return Matches(animation) && m_set->active;
}

bool cEmitterController::IsCurrent(const std::string& animation)
{
    return Matches(animation);
}

const std::string& cEmitterController::GetCurrentName()
{
    return m_set ? m_resource->GetName() : name;
}

bool cEmitterController::IsLooping()
{
    return m_set && m_set->loop;
}

void cEmitterController::Draw()
{
    if (m_set && m_set->active) {
        cGraphics::Instance().SetWorldMatrix(m_drawMatrix);
        m_set->Draw();
    }
}

void cEmitterController::Update(float dt)
{
    if (!m_skipUpdate && m_set) {
        m_set->position = owner->transform.worldMatrix.GetTranslation();
        m_set->Update(dt, owner->transform.worldColor);
    }
    // Cleared even when there is no set, so a set assigned after the first update is not held back
    // by a frame.
    m_skipUpdate = false;
}

void cEmitterController::SetSpeed(const std::string& animation, float length)
{
    if (!Matches(animation)) {
        return;
    }
    // The factor is the wanted length over the set's own; a set that lasts no time has nothing to scale.
    if (!(m_set->duration > 0.0F)) {
        LOG_WARNING("emitter[%s] lasts no time; its speed stays\n", animation.c_str());
        return;
    }
    // GetLength multiplies the two again: a duration of 2 with a wanted length of 6 gives speed 3
    // and length 6.
    m_set->speed = length / m_set->duration;
}

void cEmitterController::SetEmitter(const std::string& emitterName)
{
    // The old set goes first because it was built from the data of the resource that Assign is
    // about to give back.
    m_set.reset();
    m_resource.Assign(emitterName);
    if (m_resource && m_resource->GetData() != nullptr) {
        m_set = std::make_unique<cEmitterSet>(m_resource->GetData());
        m_set->loop = m_resource->GetData()->GetLoop();
        m_set->SetShader(m_shaderName);
    }
}

void cEmitterController::SetShader(const std::string& shaderName)
{
    m_shaderName = shaderName;
    if (m_set) {
        m_set->SetShader(shaderName);
    }
}
