#include "engine/scene/post_effect_object.h"

#include "engine/scene/camera_object.h"
#include "engine/scene/object_manager.h"

namespace {

// At or below this world alpha a post effect neither begins nor renders.
constexpr float kHiddenAlpha = 0.05F;

} // namespace

cPostEffectController::cPostEffectController(cGameObject* object) : cObjectController(object)
{
    object->bag.properties.BindPropertyAccessors(
        "effect", PropertyValueDelegate::Getter(),
        PropertyValueDelegate::Setter(
            MakeMemberDelegate<cPostEffectController, const std::string&>(this, &cPostEffectController::SetEffects)));
}

void cPostEffectController::Update(float /*dt*/)
{
    // Set afresh each update: a chain that began in a frame in which it was never drawn (hidden later in the
    // pass) must not pop targets in a later frame that it did not push then.
    m_begun = owner->bag.effectiveVisible && enabled && owner->transform.worldColor.a > kHiddenAlpha;
    if (m_begun) {
        m_effect.Begin();
    }
}

void cPostEffectController::Draw()
{
    if (!enabled || !m_begun) {
        return;
    }
    const float alpha = owner->transform.worldColor.a;
    if (alpha < 1.0F) {
        m_effect.RenderFade(alpha);
    } else {
        m_effect.Render();
    }
    m_begun = false;
}

cPostEffectObject::cPostEffectObject(const std::string& objectName, cGameObject* parent)
    : cGameObject(objectName, parent), effectController(new cPostEffectController(this))
{
    SetController(effectController);
}

void cPostEffectObject::CollectRenderables(cRenderList& list, cCamera*& /*camera*/)
{
    CollectUnderScreenCamera(*this, list);
}

void CollectUnderScreenCamera(cGameObject& object, cRenderList& list)
{
    cObjectManager* manager = cObjectManager::Alive();
    cCamera* screen = manager != nullptr && manager->camera != nullptr ? &manager->camera->GetCamera() : nullptr;
    object.cGameObject::CollectRenderables(list, screen);
}
