/*
 * Turns left-button edges over the picked object into named events and shows its state as an atlas
 * offset. HandleInput settles hover first, then a press edge, then a release edge, so both edges
 * are judged against this frame's hover. The state flags feed UpdateLook, which has to run after
 * they change. Radio buttons reuse the hover and property code of the check box and switch their
 * siblings off by property.
 */
#include "engine/scene/button_object.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/scene/model_controller.h"
#include "engine/scene/object_manager.h"
#include "engine/sound/sound_player.h"

bool IsMouseOverObject(cGameObject& object)
{
    const sRay ray = object.GetPickRay();
    return object.transform.localBox.IntersectsSegment(sSegment{ray.origin, ray.direction});
}

bool LeftPressEdge()
{
    return cInputManager::Instance().Mouse().WasPressed(MOUSE_LEFT);
}

bool LeftReleaseEdge()
{
    return cInputManager::Instance().Mouse().WasReleased(MOUSE_LEFT);
}

bool LeftDown()
{
    return cInputManager::Instance().Mouse().IsDown(MOUSE_LEFT);
}

void PlayControlSound(const cResourcePtr<cSoundResource>& sound)
{
    if (sound) {
        cSoundPlayer::Instance().Play(sound, false, false);
    }
}

cButtonObject::cButtonObject(const std::string& buttonName, cGameObject* parent) : cGameObject(buttonName, parent)
{
    model = new cModelController(this, false);
    SetController(model);
    clickSound.Assign("button_click");
    bag.properties.BindPropertyAccessors(
        "click_snd", {}, PropertyValueDelegate::Setter(MakeMemberDelegate(this, &cButtonObject::SetClickSound)));
    bag.properties.BindPropertyAccessors(
        "select_snd", {}, PropertyValueDelegate::Setter(MakeMemberDelegate(this, &cButtonObject::SetSelectSound)));
}

// Disabled wins over pressed, and pressed over hovered, so one look applies when several flags are
// set.
void cButtonObject::UpdateLook()
{
    if (!bag.enabled) {
        model->SetTextureOffset(0.5F, 0.5F);
    } else if (pressed) {
        model->SetTextureOffset(0.0F, 0.5F);
    } else if (hovered) {
        model->SetTextureOffset(0.5F, 0.0F);
    } else {
        model->SetTextureOffset(0.0F, 0.0F);
    }
}

bool cButtonObject::HandleInput()
{
    const bool over = IsMouseOverObject(*this);
    if (over != hovered) {
        hovered = over;
        if (over) {
            PlayControlSound(selectSound);
        } else {
            // Leaving drops the pressed look but keeps armed: press, drag out, come back and
            // release still clicks.
            pressed = false;
        }
        if (!pressed) {
            UpdateLook();
        }
    }
    if (hovered && LeftPressEdge()) {
        if (!pressed) {
            PlayControlSound(clickSound);
        }
        FireEvent("on_mouse_down");
        pressed = true;
        armed = true;
        UpdateLook();
        return false;
    }
    if (!LeftReleaseEdge()) {
        return false;
    }
    pressed = false;
    UpdateLook();
    bool block = false;
    // armed tells that the press began here; a release after a press elsewhere fires only
    // on_mouse_up.
    if (hovered && armed) {
        FireEvent("on_click");
        g_inputConsumed = true;
        block = true;
    }
    armed = false;
    FireEvent("on_mouse_up");
    return block;
}

cCheckboxObject::cCheckboxObject(const std::string& boxName, cGameObject* parent, bool loadImmediately)
    : cGameObject(boxName, parent)
{
    model = new cModelController(this, loadImmediately);
    SetController(model);
    BindChecked("checked");
}

// The setter reaches the virtual SetChecked, so writing true to a radio button under either of its
// names, checked or radio, also clears its siblings.
void cCheckboxObject::BindChecked(const std::string& property)
{
    using cBoolProperty = DelegateProperty<bool>;
    bag.properties.BindValue(
        property,
        new cBoolProperty(cBoolProperty::Getter(MakeMemberDelegate(this, &cCheckboxObject::GetChecked)),
                          cBoolProperty::Setter(MakeMemberDelegate(this, &cCheckboxObject::SetCheckedProperty))));
}

// The eight states fill the atlas in steps of 0.25 and 0.5. Unchecked: normal (0, 0), hovered
// (0.25, 0), pressed (0.5, 0), disabled (0.5, 0.5). Checked: normal (0.75, 0), hovered (0, 0.5),
// pressed (0.25, 0.5), disabled (0.75, 0.5).
void cCheckboxObject::UpdateLook()
{
    float u = 0.0F;
    float v = 0.0F;
    if (!checked) {
        if (!bag.enabled) {
            u = 0.5F, v = 0.5F;
        } else if (pressed) {
            u = 0.5F;
        } else if (hovered) {
            u = 0.25F;
        }
    } else if (!bag.enabled) {
        u = 0.75F, v = 0.5F;
    } else if (pressed) {
        u = 0.25F, v = 0.5F;
    } else if (hovered) {
        v = 0.5F;
    } else {
        u = 0.75F;
    }
    model->SetTextureOffset(u, v);
}

bool cCheckboxObject::TrackHover()
{
    const bool over = IsMouseOverObject(*this);
    if (over != hovered) {
        hovered = over;
        if (!over) {
            // Coming back does not set it again, so a box dragged off and back, unlike a button,
            // does not toggle on release.
            pressed = false;
        }
        if (!pressed) {
            UpdateLook();
        }
    }
    return hovered;
}

bool cCheckboxObject::HandleInput()
{
    if (TrackHover() && LeftPressEdge()) {
        pressed = true;
        UpdateLook();
        return false;
    }
    if (LeftReleaseEdge()) {
        if (pressed) {
            pressed = false;
            checked = !checked;
            UpdateLook();
            FireEvent("on_click");
        }
        pressed = false;
    }
    return false;
}

// An equal value returns early, so on_click tells of a real change, whether code or a property
// write made it.
void cCheckboxObject::SetChecked(bool on)
{
    if (on == checked) {
        return;
    }
    checked = on;
    UpdateLook();
    FireEvent("on_click");
}

cRadioObject::cRadioObject(const std::string& radioName, cGameObject* parent)
    : cCheckboxObject(radioName, parent, false)
{
    BindChecked("radio");
}

bool cRadioObject::HandleInput()
{
    // A radio button that is already on ignores the press, so a click cannot turn it off.
    if (TrackHover() && !checked && LeftPressEdge()) {
        pressed = true;
        UpdateLook();
        return false;
    }
    if (LeftReleaseEdge()) {
        if (pressed && !checked) {
            // Cleared before SetChecked so that its UpdateLook picks the checked hover look (0,
            // 0.5) and not the pressed one (0.25, 0.5).
            pressed = false;
            SetChecked(true);
        }
        pressed = false;
    }
    return false;
}

void ClearSiblingsProperty(cGameObject& object, const char* property)
{
    if (object.Parent() == nullptr) {
        return;
    }
    // A copy: a sibling's handler may change the list.
    const std::vector<cGameObject*> siblings = object.Parent()->Children();
    for (cGameObject* sibling : siblings) {
        if (sibling != &object) {
            // On a radio sibling this ends in SetChecked(false), which clears no siblings in turn,
            // so the writes do not loop.
            sibling->bag.SetProperty(property, "false");
        }
    }
}

void cRadioObject::SetChecked(bool on)
{
    if (on == checked) {
        return;
    }
    // Stored before the siblings are cleared: their on_click handlers already find this one on,
    // and a SetChecked(true) from them returns at once.
    checked = on;
    if (on) {
        ClearSiblingsProperty(*this, "radio");
    }
    UpdateLook();
    FireEvent("on_click");
}
