/*
 * Turns the "effects_desc" table into particle systems on request. The constructor reads the table
 * once, and Play builds a new system from an entry and gives it to the caller. A system passed to
 * SetRunning is owned here from then on: Update advances it and counts its time down, and Draw
 * shows it until that time is up.
 */
#include "game/panel/effects_desc.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/math/math_helpers.h"
#include "engine/foundation/resources/resource.h"
#include "engine/foundation/xml/xml_resource.h"
#include "engine/graphics/graphics.h"
#include "engine/particles/particle_system.h"

cEffectsDesc::cEffectsDesc()
{
    cResourcePtr<cXmlResource> table("effects_desc");
    if (!table) {
        return;
    }
    for (const cXmlNode* element = table->GetDocument().GetRoot().GetFirstChild(); element != nullptr;
         element = element->GetNext()) {
        if (element->GetName() != "effect") {
            continue;
        }
        sEffectDesc effect;
        const std::string particles = GetXmlAttribute(element, "particles", "");
        if (!particles.empty()) {
            effect.particles.Assign(particles);
        }
        effect.length = StringToFloat(GetXmlAttribute(element, "length", "1.0"));
        const std::string matrix = GetXmlAttribute(element, "matrix", "");
        if (!matrix.empty()) {
            ParseMatrix(matrix, effect.matrix);
        }
        // A repeated name replaces the earlier entry, and an element without a name is stored
        // under the empty one.
        m_effects[GetXmlAttribute(element, "name", "")] = std::move(effect);
    }
}

cEffectsDesc::~cEffectsDesc() = default;

std::unique_ptr<cParticleSystem> cEffectsDesc::Play(const std::string& name, const cVector3d& position)
{
    auto found = m_effects.find(name);
    if (found == m_effects.end()) {
        return nullptr;
    }
    const sEffectDesc& effect = found->second;
    if (!effect.particles) {
        LOG_WARNING("The effect %s has no particle system\n", name.c_str());
        return nullptr;
    }
    auto system = std::make_unique<cParticleSystem>(&effect.particles->GetDefinition());
    cMatrix transform = effect.matrix;
    // Row 3 is the translation, so the position replaces the offset of the table's matrix and its
    // other rows stay.
    transform.SetRow(3, position);
    system->SetTransform(transform);
    // SetRunning later reads this duration back for its countdown.
    system->duration = system->timeLeft = effect.length;
    system->Play("play");
    return system;
}

void cEffectsDesc::SetRunning(std::unique_ptr<cParticleSystem> effect)
{
    m_running = std::move(effect);
    // A null effect stops the running one and leaves the countdown at zero.
    m_runningLeft = m_running ? m_running->duration : 0.0F;
}

void cEffectsDesc::Update(float dt)
{
    if (!m_running) {
        return;
    }
    m_running->Update(dt);
    // With a length of 1.0 and steps of 0.25 the rest goes 0.75, 0.5, 0.25, 0, and the fourth step
    // frees the effect.
    m_runningLeft -= dt;
    // A length that is not a number never ends by counting down; it ends at once instead.
    if (!(m_runningLeft > 0.0F)) {
        m_running.reset();
    }
}

void cEffectsDesc::Draw()
{
    if (!m_running) {
        return;
    }
    cGraphics& graphics = cGraphics::Instance();
    // The world matrix is reset to the default one, so a matrix left by earlier drawing does not
    // carry over.
    graphics.SetWorldMatrix(cMatrix());
    graphics.EnableZBuffer(false);
    m_running->Draw();
    graphics.EnableZBuffer(true);
}
