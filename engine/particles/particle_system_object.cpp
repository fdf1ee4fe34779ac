/*
 * Drives one particle system on behalf of a scene object, passing controller calls through to it.
 * The object's "particles" property runs SetModel, which builds the system, while "mode" only sets
 * a flag that Play reads later. Each Update hands over the object's world matrix before stepping,
 * so the step works with the current placement.
 */
#include "engine/particles/particle_system_object.h"

#include "engine/graphics/graphics.h"
#include "engine/graphics/model_instance.h"

float cParticleSystemController::GetLength()
{
    return m_system ? m_system->duration : 0.0F;
}

float cParticleSystemController::GetTime()
{
    return m_system ? m_system->timeLeft : 0.0F;
}

void cParticleSystemController::Play(const std::string& animation)
{
    if (!m_system) {
        return;
    }
    const cGameObject* parent = owner->Parent();
    // Chosen again at each Play, so a later change of parentMode has no effect on a system already
    // started.
    m_system->emissionShape = parentMode && parent != nullptr && parent->controller != nullptr
                                  ? parent->controller->GetModelInstance()
                                  : nullptr;
    m_system->counter = 0;
    m_system->Play(animation);
}

void cParticleSystemController::SetLoop(const std::string& /*animation*/, bool loop)
{
    if (m_system) {
        m_system->loop = loop;
    }
}

void cParticleSystemController::Stop()
{
    if (m_system && m_system->loop) {
        m_system->loop = false;
        m_system->timeLeft = m_system->duration;
    }
}

bool cParticleSystemController::IsPlaying()
{
    return m_system && m_system->active;
}

bool cParticleSystemController::IsLooping()
{
    return m_system && m_system->loop;
}

void cParticleSystemController::Draw()
{
    if (m_system) {
        cGraphics& graphics = cGraphics::Instance();
        graphics.EnableZBuffer(false);
        m_system->Draw();
        // Depth testing ends up on, whatever its state was before the call.
        graphics.EnableZBuffer(true);
    }
}

void cParticleSystemController::Update(float dt)
{
    if (!m_skipUpdate && m_system) {
        m_system->SetTransform(owner->transform.worldMatrix);
        m_system->Update(dt);
    }
    // Cleared even without a system, so a system assigned after the first call is stepped from its
    // first update.
    m_skipUpdate = false;
}

void cParticleSystemController::SetModel(const std::string& model)
{
    // The system goes first because it points into the definition of the resource that Assign may
    // release.
    m_system.reset();
    m_resource.Assign(model);
    if (m_resource) {
        m_system = std::make_unique<cParticleSystem>(&m_resource->GetDefinition());
    }
}

void cParticleSystemController::SetSpeed(const std::string& /*animation*/, float seconds)
{
    if (m_system) {
        // The value is a run length, not a rate: 2 makes GetLength and GetTime both answer 2.
        m_system->duration = m_system->timeLeft = seconds;
    }
}

cParticleSystemObject::cParticleSystemObject(const std::string& objectName, cGameObject* parent)
    : cGameObject(objectName, parent), particles(new cParticleSystemController(this))
{
    SetController(particles);
    SetSortKey(100);
    bag.properties.BindPropertyAccessors(
        "particles", {}, PropertyValueDelegate::Setter(MakeMemberDelegate(this, &cParticleSystemObject::SetParticles)));
    bag.properties.BindPropertyAccessors(
        "mode", {}, PropertyValueDelegate::Setter(MakeMemberDelegate(this, &cParticleSystemObject::SetEmissionMode)));
}
