#include "engine/scene/scene_light_object.h"

#include <list>
#include <memory>

namespace {

struct sSceneLight
{
    std::unique_ptr<cLight> light;
    bool collected = false;
};

// Main thread only, inside the manager's passes. Never destroyed: scene lights leave it as the manager deletes
// the tree at exit, which runs after the destructors of function statics made later than the first singleton.
std::list<sSceneLight>& SceneLights()
{
    static auto* lights = new std::list<sSceneLight>();
    return *lights;
}

sSceneLight* EntryOf(const cLight* light)
{
    for (sSceneLight& entry : SceneLights()) {
        if (entry.light.get() == light) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

cSceneLightObject::cSceneLightObject(const std::string& objectName, cGameObject* parent)
    : cGameObject(objectName, parent)
{
    using cVectorProperty = DelegateProperty<cVector3d>;
    bag.properties.BindValue(
        "diffuse",
        new cVectorProperty({}, cVectorProperty::Setter(MakeMemberDelegate(this, &cSceneLightObject::SetDiffuse))));
    sSceneLight& entry = SceneLights().emplace_back();
    entry.light = std::make_unique<cLight>();
    m_light = entry.light.get();
    m_light->SetType(0);
    cMatrix placement;
    placement.MakeTranslation(512.0F, 384.0F, -600.0F);
    m_light->SetTransform(placement); // the identity's third row is the direction (0, 0, 1)
    m_light->SetDiffuse({1.0F, 1.0F, 1.0F, 0.0F});
    m_light->SetAmbient({0.1F, 0.1F, 0.1F, 0.0F});
    m_light->SetSpecular({1.0F, 1.0F, 1.0F, 0.0F});
}

cSceneLightObject::~cSceneLightObject()
{
    std::list<sSceneLight>& lights = SceneLights();
    for (auto entry = lights.begin(); entry != lights.end(); ++entry) {
        if (entry->light.get() == m_light) {
            lights.erase(entry); // the light's destructor frees its device slot
            break;
        }
    }
}

void cSceneLightObject::SetDiffuse(const cVector3d& color)
{
    m_light->SetDiffuse({color.x, color.y, color.z, 1.0F});
}

void cSceneLightObject::CollectRenderables(cRenderList& list, cCamera*& camera)
{
    m_light->SetTransform(transform.worldMatrix);
    if (sSceneLight* entry = EntryOf(m_light)) {
        entry->collected = true;
    }
    cGameObject::CollectRenderables(list, camera);
}

void ClearSceneLightFlags()
{
    for (sSceneLight& entry : SceneLights()) {
        entry.collected = false;
    }
}

void ApplySceneLights()
{
    for (sSceneLight& entry : SceneLights()) {
        if (entry.collected) {
            entry.light->Enable();
        } else if (entry.light->GetSlot() >= 0) {
            entry.light->Disable();
        }
    }
}

std::size_t SceneLightCount()
{
    return SceneLights().size();
}
