#include "game/scenario/light_object.h"

#include "engine/particles/emitter_resource.h"
#include "engine/particles/emitter_set.h"
#include "engine/scene/object_controller.h"
#include "engine/scene/object_motion.h"

namespace {

cLightObject* g_currentLight = nullptr;

const std::string kLightAnimation = "light";

// Drives the light's emitter set as an animation named like its emitter resource, placed at the object.
class cLightEmitterController : public cObjectController
{
public:
    explicit cLightEmitterController(cGameObject* object) : cObjectController(object) {}

    cEmitterController emitter;

    float GetLength() override { return Set() ? Set()->speed * Set()->duration : 0.0F; }
    float GetTime() override { return Set() ? Set()->elapsed : 0.0F; }
    void Play(const std::string& animation) override
    {
        if (Matches(animation)) {
            Set()->Play();
        }
    }
    void SetLoop(const std::string& animation, bool loop) override
    {
        if (Matches(animation)) {
            Set()->loop = loop;
        }
    }
    void Stop() override
    {
        if (Set()) {
            Set()->active = false;
        }
    }
    bool IsPlaying() override { return Set() && Set()->active; }
    bool IsPlayingNamed(const std::string& animation) override { return Matches(animation) && Set()->active; }
    bool IsCurrent(const std::string& animation) override { return Matches(animation); }
    const std::string& GetCurrentName() override
    {
        return Set() && emitter.GetResource() ? emitter.GetResource()->GetName() : name;
    }
    bool IsLooping() override { return Set() && Set()->loop; }
    cEmitterInstance* GetEmitter() override { return nullptr; }
    void Draw() override
    {
        if (Set() && Set()->active) {
            Set()->Draw();
        }
    }
    void Update(float dt) override
    {
        // The first update is skipped, so the first emission comes one frame after the light joins a tree.
        if (!m_skipUpdate && Set()) {
            const cMatrix& world = owner->transform.worldMatrix;
            Set()->position = cVector3d(world._41, world._42, world._43);
            Set()->Update(dt, owner->transform.worldColor);
        }
        m_skipUpdate = false;
    }

private:
    cEmitterSet* Set() const { return emitter.GetSet(); }
    bool Matches(const std::string& animation) const
    {
        return Set() && emitter.GetResource() && emitter.GetResource()->GetName() == animation;
    }
    bool m_skipUpdate = true;
};

float WorldDepth(const cGameObject& object)
{
    return object.transform.worldMatrix._43;
}

} // namespace

cLightObject::cLightObject(const std::string& objectName, cGameObject* parent) : cGameObject(objectName, parent)
{
    auto* emitterController = new cLightEmitterController(this);
    m_emitter = &emitterController->emitter;
    SetController(emitterController);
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
