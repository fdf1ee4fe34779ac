/*
 * Keeps an integer between two bounds and shows it by moving a child thumb and by setting the time
 * of a "fill" clip. OnLoaded finds the thumb and measures its travel; after that, property changes
 * and mouse drags both go through SetValue, which moves the thumb and fires "on_change".
 * HandleInput drags only while the slider holds the modal capture.
 */
#include "engine/scene/slider_object.h"

#include "engine/scene/button_object.h"
#include "engine/scene/model_controller.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"

#include <algorithm>
#include <cmath>

cSliderObject::cSliderObject(const std::string& sliderName, cGameObject* parent) : cGameObject(sliderName, parent)
{
    model = new cModelController(this, false);
    SetController(model);
    bag.BindBool("vertical", &vertical);
    using cIntProperty = DelegateProperty<int>;
    bag.properties.BindValue(
        "min", new cIntProperty({}, cIntProperty::Setter(MakeMemberDelegate(this, &cSliderObject::SetMin))));
    bag.properties.BindValue(
        "max", new cIntProperty({}, cIntProperty::Setter(MakeMemberDelegate(this, &cSliderObject::SetMax))));
    bag.properties.BindValue("cur",
                             new cIntProperty(cIntProperty::Getter(MakeMemberDelegate(this, &cSliderObject::GetCur)),
                                              cIntProperty::Setter(MakeMemberDelegate(this, &cSliderObject::SetCur))));
}

cSliderObject::~cSliderObject()
{
    // The capture must not outlive the slider that holds it.
    SetGrabbed(false);
}

void cSliderObject::SetMin(int v)
{
    min = v;
    SetValue(value);
}

void cSliderObject::SetMax(int v)
{
    max = v;
    SetValue(value);
}

void cSliderObject::OnLoaded()
{
    LoadPending();
    thumb = hierarchy->FindChildWithProperty("object", "button");
    tracker = hierarchy->FindChildWithProperty("object", "tracker");
    trackBox = tracker != nullptr ? tracker->transform.localBox : transform.localBox;
    if (thumb == nullptr) {
        // A zero range makes CanDrag false, so nothing later divides by it.
        range = cVector3d();
        return;
    }
    const cAxisAlignedBox& thumbBox = thumb->transform.localBox;
    start =
        cVector3d(trackBox.min.x + thumbBox.max.x, trackBox.min.y + thumbBox.max.y, trackBox.min.z + thumbBox.max.z);
    // A track 200 wide with a thumb 20 wide gives a range.x of 190.
    range = cVector3d(trackBox.max.x - trackBox.min.x - (thumbBox.max.x - thumbBox.min.x) * 0.5F,
                      trackBox.max.y - trackBox.min.y - (thumbBox.max.y - thumbBox.min.y) * 0.5F,
                      trackBox.max.z - trackBox.min.z);
    // Played and stopped at once to make "fill" the current clip without running it; SetValue's
    // calls take effect only on a current clip.
    motion->Play("fill");
    motion->StopIfCurrent("fill");
    animation->Play("fill");
    animation->StopIfCurrent("fill");
}

bool cSliderObject::CanDrag() const
{
    const float r = vertical ? range.y : range.x;
    return thumb != nullptr && std::isfinite(r) && r > 0.0F;
}

void cSliderObject::SetValue(int v)
{
    // std::clamp would be undefined with min above max, which can occur while the bounds are set
    // one after the other.
    value = v < min ? min : (v > max ? max : v);
    // Equal bounds have no fraction: the thumb stays at its authored place.
    const float f = max > min ? static_cast<float>((static_cast<double>(value) - min) / Span()) : 0.0F;
    if (thumb != nullptr && CanDrag()) {
        const cVector3d offset = vertical ? cVector3d(0.0F, -range.y * f, 0.0F) : cVector3d(range.x * f, 0.0F, 0.0F);
        // Only the change since the last offset is added, which keeps the thumb's authored
        // position. With range.x 190 and bounds 0 to 100, going from 50 to 60 moves it from 95 to
        // 114, a step of 19.
        const cVector3d step = offset - previousOffset;
        cMatrix m = thumb->transform.localMatrix;
        m._41 += step.x;
        m._42 += step.y;
        m._43 += step.z;
        thumb->transform.SetLocalMatrix(m);
        previousOffset = offset;
    }
    // A handler may set the value again; that inner call moves the thumb but fires no further
    // event, which stops endless recursion.
    if (!firing) {
        firing = true;
        FireEvent("on_change");
        firing = false;
    }
    animation->SetTimeFractionIfCurrent("fill", f);
    motion->SetTimeIfCurrent("fill", f * motion->GetLength("fill"));
}

void cSliderObject::SetGrabbed(bool on)
{
    if (grabbed != on) {
        grabbed = on;
        SetModal(on);
    }
}

bool cSliderObject::HandleInput()
{
    // The capture was dropped from outside (its window closed): grab afresh from the hover test.
    if (grabbed && cObjectManager::Instance().GetTopModal() != this) {
        // Set directly, because SetGrabbed would also release a capture the slider no longer
        // holds.
        grabbed = false;
    }
    // Hovering alone takes the capture below. During a drag the hover test is not reached, so the
    // pointer may leave the thumb.
    if (LeftDown() && grabbed) {
        if (!CanDrag() || max <= min) {
            return false;
        }
        const cVector3d mouse = MouseWorldPoint();
        const cMatrix& world = transform.worldMatrix;
        const float dx = mouse.x - world._41 - start.x;
        const float dy = mouse.y - world._42 - start.y;
        // In double: the span of the widest int bounds overflows an int.
        const double offset = vertical ? (1.0 - static_cast<double>(std::clamp(dy, 0.0F, range.y)) / range.y) * Span()
                                       : static_cast<double>(std::clamp(dx, 0.0F, range.x)) * Span() / range.x;
        // With bounds 0 to 10, range.x 190 and dx 100, the offset 5.26 is cut to 5. Clamping
        // precedes the cast, which is undefined for a double outside int.
        const int next =
            static_cast<int>(std::clamp(min + std::trunc(offset), static_cast<double>(min), static_cast<double>(max)));
        if (next != value) {
            SetValue(next);
        }
        return false;
    }
    SetGrabbed(thumb != nullptr && IsMouseOverObject(*thumb));
    return false;
}

void cSliderObject::OnEnableChanged()
{
    // A disabled slider gets no input, so it must not keep the capture.
    if (!bag.enabled) {
        SetGrabbed(false);
    }
}

void cSliderObject::Update(float dt)
{
    // Hidden (its window closed), it gets no input either.
    if (grabbed && (!bag.visible || !bag.effectiveVisible || !bag.enabled)) {
        SetGrabbed(false);
    }
    cGameObject::Update(dt);
}
