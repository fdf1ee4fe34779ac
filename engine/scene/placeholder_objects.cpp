#include "engine/scene/placeholder_objects.h"

#define QD7_PLACEHOLDER(creator, keyword)                                                                              \
    cGameObject* creator(const std::string& name, cGameObject* parent)                                                 \
    {                                                                                                                  \
        return new cPlaceholderObject(name, parent, keyword);                                                          \
    }

QD7_PLACEHOLDER(CreateButtonObject, "button")
QD7_PLACEHOLDER(CreateTextObject, "text")
QD7_PLACEHOLDER(CreateFlashObject, "flash")
QD7_PLACEHOLDER(CreateSliderObject, "slider")
QD7_PLACEHOLDER(CreateCheckboxObject, "checkbox")
QD7_PLACEHOLDER(CreateRenderTargetObject, "render_target")
QD7_PLACEHOLDER(CreateParticleSystemObject, "psystem")
QD7_PLACEHOLDER(CreateEditboxObject, "editbox")
QD7_PLACEHOLDER(CreateButtonTextObject, "button_text")
QD7_PLACEHOLDER(CreateMenuItemObject, "menu_item")
QD7_PLACEHOLDER(CreateEmitterObject, "emitter")
QD7_PLACEHOLDER(CreateClipRectObject, "clip_rect")
QD7_PLACEHOLDER(CreateSoundControlObject, "sound_control")
QD7_PLACEHOLDER(CreateClearZObject, "clear_z")
QD7_PLACEHOLDER(CreatePostEffectObject, "posteffect")
QD7_PLACEHOLDER(CreateMotionBlurObject, "motionblur")
QD7_PLACEHOLDER(CreateRadioObject, "radio")
QD7_PLACEHOLDER(CreateSceneLightObject, "scene_light")
QD7_PLACEHOLDER(CreateWater2dObject, "water2d")
