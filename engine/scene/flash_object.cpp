/*
 * Runs a blink from one countdown, m_timer. When it falls below zero, Update flips m_shown and
 * reloads the timer with the visible time or a random wait. ShowModel, also reachable as the
 * show_model property, starts a shown period at once. Both pass m_shown on through SetShownColor.
 */
#include "engine/scene/flash_object.h"

#include "engine/foundation/math/random.h"
#include "engine/scene/model_controller.h"

cFlashObject::cFlashObject(const std::string& objectName, cGameObject* parent)
    : cGameObject(objectName, parent), m_controller(new cModelController(this, false))
{
    SetController(m_controller);
    cPropertyMap& properties = bag.properties;
    bag.BindBool("manual", &m_manual);
    properties.BindProperty("visible_time", &m_visibleTime);
    properties.BindProperty("random_min", &m_randomMin);
    properties.BindProperty("random_max", &m_randomMax);
    using cBoolProperty = DelegateProperty<bool>;
    properties.BindValue(
        "show_model", new cBoolProperty({}, cBoolProperty::Setter(MakeMemberDelegate(this, &cFlashObject::ShowModel))));
}

void cFlashObject::SetShownColor()
{
    transform.SetLocalColor({1.0F, 1.0F, 1.0F, m_shown ? 1.0F : 0.0F});
}

void cFlashObject::Update(float dt)
{
    m_timer -= dt;
    if (m_timer < 0.0F) {
        // In manual mode this can only hide the object; showing is left to ShowModel.
        m_shown = !m_manual && !m_shown;
        m_timer = m_shown ? m_visibleTime : RandomRange(m_randomMin, m_randomMax);
        SetShownColor();
    }
    cGameObject::Update(dt);
}

void cFlashObject::ShowModel(bool /*value*/)
{
    m_timer = m_visibleTime;
    m_shown = true;
    SetShownColor();
}
