/*
 * Edits a string from the keyboard and shows it through a text controller. HandleInput looks at
 * Backspace first, then Enter, then typed characters, and acts on at most one of them a call.
 * Backspace and typing share repeatTimer, which Update counts down, so both repeat at the same
 * pace.
 */
#include "engine/scene/editbox_object.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/scene/button_object.h"

cEditboxObject::cEditboxObject(const std::string& boxName, cGameObject* parent)
    : cGameObject(boxName, parent), controller(new cTextController(this))
{
    SetController(controller);
    controller->BindForwarded(false);
    bag.properties.BindProperty("max_length", &maxLength);
    bag.properties.BindPropertyAccessors(
        "sound", {}, PropertyValueDelegate::Setter(MakeMemberDelegate(this, &cEditboxObject::SetSound)));
    using cWideProperty = DelegateProperty<std::u16string>;
    bag.properties.BindValue(
        "text", new cWideProperty(cWideProperty::Getter(MakeMemberDelegate(this, &cEditboxObject::GetTextProperty)),
                                  cWideProperty::Setter(MakeMemberDelegate(this, &cEditboxObject::SetTextProperty))));
}

void cEditboxObject::SetText(const std::u16string& value)
{
    text = value;
    FireEvent("on_change");
    // Refreshed after the event, so a text that an on_change handler replaced is the one shown.
    RefreshText();
}

void cEditboxObject::RefreshText()
{
    // The caret is added for display only and never enters text, so the length limit and Backspace
    // do not count it.
    controller->SetText(caretShown ? text + caret : text);
}

void cEditboxObject::Update(float dt)
{
    cGameObject::Update(dt);
    caretTimer -= dt;
    repeatTimer -= dt;
    // The timer starts at 0, so the first update with a positive step shows the caret; after that
    // it flips every half second, a full blink a second.
    if (caretTimer < 0.0F) {
        caretTimer = kCaretHalfPeriod;
        caretShown = !caretShown;
        RefreshText();
    }
}

bool cEditboxObject::HandleInput()
{
    const cInputManager& input = cInputManager::Instance();
    const sInputState& keys = input.Keyboard();
    const bool backspaceHeld = keys.IsDown(kBackspaceScanCode);
    // A new press erases at once; a held key erases again only when the 0.25 seconds set below
    // have run out.
    if (keys.WasPressed(kBackspaceScanCode) || (repeatTimer < 0.0F && backspaceHeld)) {
        if (text.empty()) {
            return false;
        }
        text.pop_back();
        RefreshText();
        repeatTimer = kRepeatDelay;
        FireEvent("on_change");
        return false;
    }
    if (keys.WasReleased(kBackspaceScanCode)) {
        repeatTimer = 0.0F;
        return false;
    }
    if (input.Aliases().WasPressed(KEY_ALIAS_ENTER)) {
        // Comes before the event, so an on_enter handler reads the complete text.
        TakeTextBeforeEnter();
        FireEvent("on_enter");
        return false;
    }
    if (input.Aliases().IsDown(KEY_ALIAS_ENTER)) {
        return false;
    }
    std::u16string typed;
    const bool any = input.GetTypedText(typed);
    // A fresh press is a keystroke of its own, not a repeat: fast typing must lose none to the repeat guard,
    // nor a tap that went down and up between two frames.
    const bool pressed = !input.PressedText().empty() && !backspaceHeld;
    if (pressed) {
        typed = input.PressedText();
    } else if (repeatTimer > 0.0F || backspaceHeld) {
        // Only with every key up may the next key go through at once; a held Backspace keeps its repeat.
        if (!any && !backspaceHeld) {
            repeatTimer = 0.0F;
        }
        return false;
    } else if (!any) {
        return false;
    }
    Type(typed);
    return false;
}

void cEditboxObject::TakeTextBeforeEnter()
{
    const cInputManager& input = cInputManager::Instance();
    // The field and its window may both call this in one frame; the second call must not type the
    // same characters again.
    if (textTakenFrame == input.FrameNumber()) {
        return;
    }
    textTakenFrame = input.FrameNumber();
    const std::u16string typed = input.TextBeforeEnter();
    if (!typed.empty()) {
        Type(typed);
    }
}

void cEditboxObject::Type(const std::u16string& typed)
{
    for (const char16_t character : typed) {
        if (controller->FontHasGlyph(character)) {
            text += character;
        }
    }
    // With a limit of 22, growing from 20 to 21 characters plays the sound; reaching 22 keeps the
    // character but is silent, and anything beyond is cut from the end.
    const auto limit = static_cast<std::size_t>(MaxLength());
    if (text.size() < limit) {
        PlayControlSound(sound);
    } else {
        text.resize(limit);
    }
    RefreshText();
    // Starts the wait before a held key types again. It and on_change follow even when the font
    // had none of the characters.
    repeatTimer = kRepeatDelay;
    FireEvent("on_change");
}
