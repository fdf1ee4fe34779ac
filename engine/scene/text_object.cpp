/*
 * Builds scene objects around a text controller and adds mouse behaviour to two of them. The
 * constructors create the controller, hand it to the object and bind its text properties. Input
 * handling tracks hover and the left button's edges, from which follow the look, the selection and
 * the on_click event.
 */
#include "engine/scene/text_object.h"

#include "engine/scene/button_object.h"

namespace {

// Called from the member initialisers, when the cGameObject base is already built and can take the
// controller. The returned pointer is the one the object was given.
cTextController* AttachText(cGameObject& object)
{
    auto* controller = new cTextController(&object);
    object.SetController(controller);
    controller->BindForwarded(true);
    return controller;
}

} // namespace

cTextObject::cTextObject(const std::string& textName, cGameObject* parent)
    : cGameObject(textName, parent), text(AttachText(*this))
{}

void cTextObject::Accept(cObjectVisitor& visitor)
{
    if (visitor.kind == 2) {
        visitor.Visit(this);
    }
}

cButtonTextObject::cButtonTextObject(const std::string& buttonName, cGameObject* parent)
    : cGameObject(buttonName, parent), text(AttachText(*this))
{
    bag.properties.BindProperty("color_s", &colorS);
    bag.properties.BindProperty("color_n", &colorN);
    bag.properties.BindProperty("fontid_s", &fontIdS);
    bag.properties.BindProperty("fontid_n", &fontIdN);
}

void cButtonTextObject::UpdateLook()
{
    // A disabled object keeps its last look; OnEnableChanged calls here again, which brings the
    // look up to date on enabling.
    if (!bag.enabled) {
        return;
    }
    const int font = hovered ? fontIdS : fontIdN;
    const std::uint32_t color = hovered ? colorS : colorN;
    // A font of -1 or a colour of 0 means no change, so both states need a value for the look to
    // switch back when the mouse leaves.
    if (font != -1) {
        text->SetFont(font);
    }
    if (color != 0) {
        sColor unpacked;
        unpacked.SetArgb(color);
        transform.SetLocalColor(unpacked);
    }
}

bool cButtonTextObject::HandleInput()
{
    const bool over = IsMouseOverObject(*this);
    // The look is refreshed on entering or leaving, not on every call, because SetFont lays the
    // text out again.
    if (over != hovered) {
        hovered = over;
        if (!over) {
            pressed = false;
        }
        UpdateLook();
    }
    if (hovered && LeftPressEdge()) {
        pressed = true;
        UpdateLook();
        return false;
    }
    if (LeftReleaseEdge()) {
        pressed = false;
        if (hovered) {
            FireEvent("on_click");
        }
        UpdateLook();
    }
    return false;
}

cMenuItemObject::cMenuItemObject(const std::string& itemName, cGameObject* parent)
    : cGameObject(itemName, parent), text(AttachText(*this))
{
    using cBoolProperty = DelegateProperty<bool>;
    // Both names read and write the same selected state; menu_select is the one used to clear the
    // siblings.
    for (const char* property : {"checked", "menu_select"}) {
        bag.properties.BindValue(
            property,
            new cBoolProperty(cBoolProperty::Getter(MakeMemberDelegate(this, &cMenuItemObject::GetSelected)),
                              cBoolProperty::Setter(MakeMemberDelegate(this, &cMenuItemObject::SetSelectedProperty))));
    }
}

void cMenuItemObject::OnLoaded()
{
    selection = hierarchy->FindChild("selection");
    if (selection != nullptr) {
        // The selected property may have been set before the child was found, so the child is
        // matched to it here.
        selection->SetVisible(selected);
    }
}

void cMenuItemObject::SetSelected(bool on)
{
    if (on == selected) {
        return;
    }
    selected = on;
    // Only selecting clears the siblings; a false that arrives through menu_select does not spread
    // further.
    if (on) {
        ClearSiblingsProperty(*this, "menu_select");
    }
    if (selection != nullptr) {
        selection->SetVisible(selected);
    }
}

bool cMenuItemObject::HandleInput()
{
    const bool over = IsMouseOverObject(*this);
    if (over != hovered) {
        hovered = over;
        if (!over) {
            pressed = false;
        }
    }
    if (hovered && LeftPressEdge()) {
        pressed = true;
        return false;
    }
    if (LeftReleaseEdge()) {
        pressed = false;
        if (hovered) {
            // Selected before the event fires, so a handler that reads the state finds this item
            // chosen.
            SetSelected(true);
            FireEvent("on_click");
        }
    }
    return false;
}
