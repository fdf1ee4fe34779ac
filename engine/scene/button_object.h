#pragma once
// Push buttons, check boxes and radio buttons: mouse press and release edges become named events, and the
// look is a texture-coordinate offset into an atlas of looks (2 x 2 for buttons, 4 x 2 for the boxes).

#include "engine/foundation/resources/resource_ptr.h"
#include "engine/scene/game_object.h"
#include "engine/sound/sound_resource.h"

class cModelController;

// The mouse ray in the object's own space against its local box.
bool IsMouseOverObject(cGameObject& object);
// Left button edges of this frame from the input manager.
bool LeftPressEdge();
bool LeftReleaseEdge();
bool LeftDown();
// Plays once, without loop or fade; an empty reference plays nothing.
void PlayControlSound(const cResourcePtr<cSoundResource>& sound);
// Sets a boolean property to false on every sibling of the object (a radio group, a menu).
void ClearSiblingsProperty(cGameObject& object, const char* property);

class cButtonObject : public cGameObject
{
public:
    cButtonObject(const std::string& name, cGameObject* parent);
    bool HandleInput() override;
    void OnEnableChanged() override { UpdateLook(); }
    const char* GetTypeName() const override { return "button"; }
    void UpdateLook();

    cResourcePtr<cSoundResource> clickSound;
    cResourcePtr<cSoundResource> selectSound;
    cModelController* model = nullptr;
    bool hovered = false;
    bool pressed = false;
    bool armed = false;

private:
    void SetClickSound(const std::string& sound) { clickSound.Assign(sound); }
    void SetSelectSound(const std::string& sound) { selectSound.Assign(sound); }
};

class cCheckboxObject : public cGameObject
{
public:
    cCheckboxObject(const std::string& name, cGameObject* parent, bool loadImmediately = true);
    bool HandleInput() override;
    void OnEnableChanged() override { UpdateLook(); }
    const char* GetTypeName() const override { return "checkbox"; }
    virtual void SetChecked(bool on);
    void UpdateLook();

    cModelController* model = nullptr;
    bool hovered = false;
    bool pressed = false;
    bool checked = false;

protected:
    // Step 1 of the input: hover changes; true when hovered.
    bool TrackHover();
    // The checked state under the property name, through SetChecked.
    void BindChecked(const std::string& property);

private:
    void GetChecked(bool& out) { out = checked; }
    void SetCheckedProperty(bool on) { SetChecked(on); }
};

class cRadioObject : public cCheckboxObject
{
public:
    cRadioObject(const std::string& name, cGameObject* parent);
    bool HandleInput() override;
    const char* GetTypeName() const override { return "radio"; }
    void SetChecked(bool on) override;
};
