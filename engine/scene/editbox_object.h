#pragma once
// A one-line text entry with a blinking caret: typed characters the font can draw are appended up to the
// longest length, Backspace erases, and a held key repeats every quarter second.

#include "engine/foundation/resources/resource_ptr.h"
#include "engine/scene/game_object.h"
#include "engine/scene/text_controller.h"
#include "engine/sound/sound_resource.h"

class cEditboxObject : public cGameObject
{
public:
    static constexpr int kBackspaceScanCode = 0x0E;
    static constexpr float kRepeatDelay = 0.25F;
    static constexpr float kCaretHalfPeriod = 0.5F;

    cEditboxObject(const std::string& name, cGameObject* parent);
    bool HandleInput() override;
    void Update(float dt) override;
    const char* GetTypeName() const override { return "editbox"; }
    // Stores the text, fires on_change and shows it.
    void SetText(const std::u16string& value);
    void RefreshText();
    // Types what this frame's key presses typed before its Enter, once a frame: Enter confirms the text
    // typed ahead of it in the same frame, whether the field or its window reads the Enter first.
    void TakeTextBeforeEnter();
    // Never below 0: a negative length would keep nothing and cut at an invalid size.
    int MaxLength() const { return maxLength < 0 ? 0 : maxLength; }

    cResourcePtr<cSoundResource> sound;
    float caretTimer = 0.0F;
    float repeatTimer = 0.0F;
    int maxLength = 22;
    cTextController* controller;
    std::u16string text;
    char16_t caret = u'_';
    bool caretShown = false;
    std::uint64_t textTakenFrame = 0; // the input frame whose text before Enter was typed

private:
    // Appends the characters the font can draw, up to the longest length, and tells on_change.
    void Type(const std::u16string& typed);
    void SetSound(const std::string& soundName) { sound.Assign(soundName); }
    void GetTextProperty(std::u16string& out) { out = text; }
    void SetTextProperty(const std::u16string& value) { SetText(value); }
};
