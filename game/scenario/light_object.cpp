/*
 * Keeps one shared pointer to the glowing light and lets each light claim it or give it up while
 * it handles input. A light can claim it when it and its parent are enabled and the parent is
 * under the pick ray. SwitchLight moves the pointer and hands the looping animation over with it,
 * and Draw reads the same pointer to decide whether the light is seen.
 */
#include "game/scenario/light_object.h"

#include "engine/particles/emitter_controller.h"
#include "engine/scene/object_motion.h"

namespace {

cLightObject* g_currentLight = nullptr;

const std::string kLightAnimation = "light";

float WorldDepth(const cGameObject& object)
{
    return object.transform.worldMatrix._43;
}

} // namespace

cLightObject::cLightObject(const std::string& objectName, cGameObject* parent) : cGameObject(objectName, parent)
{
    m_emitter = new cEmitterController(this);
    SetController(m_emitter);
    bag.properties.BindPropertyAccessors(
        "emitter", PropertyValueDelegate::Getter(),
        PropertyValueDelegate::Setter(
            MakeMemberDelegate<cLightObject, const std::string&>(this, &cLightObject::OnEmitter)));
    bag.properties.BindPropertyAccessors(
        "shader", PropertyValueDelegate::Getter(),
        PropertyValueDelegate::Setter(
            MakeMemberDelegate<cLightObject, const std::string&>(this, &cLightObject::OnShader)));
}

cLightObject::~cLightObject()
{
    if (g_currentLight == this) {
        g_currentLight = nullptr;
    }
}

void cLightObject::OnEmitter(const std::string& text)
{
    m_emitter->SetEmitter(text);
}

void cLightObject::OnShader(const std::string& text)
{
    m_emitter->SetShader(text);
}

bool cLightObject::HandleInput()
{
    cGameObject* parent = Parent();
    if (bag.enabled && parent != nullptr && parent->bag.enabled && parent->ControllerHitTest(parent->GetPickRay())) {
        // The smaller depth wins in whatever order the lights are asked: of two lights at 4 and 2,
        // the one at 2 either replaces the other or refuses to yield to it.
        if ((g_currentLight == nullptr || WorldDepth(*this) < WorldDepth(*g_currentLight)) && g_currentLight != this) {
            SwitchLight(this);
        }
    } else if (g_currentLight == this) {
        SwitchLight(nullptr);
    }
    return false;
}

void cLightObject::Draw()
{
    if (g_currentLight == this || animation->IsAnyPlaying()) {
        cGameObject::Draw();
    }
}

void SwitchLight(cLightObject* light)
{
    if (g_currentLight != nullptr) {
        g_currentLight->animation->SetLoop(kLightAnimation, false);
    }
    g_currentLight = light;
    if (light != nullptr) {
        light->animation->SetLoop(kLightAnimation, true);
        // A light that is chosen again while its last pass still plays carries on from there
        // instead of restarting.
        if (!light->animation->IsAnyPlaying()) {
            light->animation->Play(kLightAnimation);
        }
    }
}

cLightObject* GetCurrentLight()
{
    return g_currentLight;
}

cGameObject* CreateLightObject(const std::string& name, cGameObject* parent)
{
    return new cLightObject(name, parent);
}
