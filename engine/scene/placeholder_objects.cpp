#include "engine/scene/placeholder_objects.h"

#include "engine/scene/button_object.h"
#include "engine/scene/slider_object.h"

#define QD7_CREATOR(creator, type)                                                                                     \
    cGameObject* creator(const std::string& name, cGameObject* parent)                                                 \
    {                                                                                                                  \
        return new type(name, parent);                                                                                 \
    }

QD7_CREATOR(CreateButtonObject, cButtonObject)
QD7_CREATOR(CreateCheckboxObject, cCheckboxObject)
QD7_CREATOR(CreateRadioObject, cRadioObject)
QD7_CREATOR(CreateSliderObject, cSliderObject)

#define QD7_PLACEHOLDER(creator, keyword)                                                                              \
    cGameObject* creator(const std::string& name, cGameObject* parent)                                                 \
    {                                                                                                                  \
        return new cPlaceholderObject(name, parent, keyword);                                                          \
    }

QD7_PLACEHOLDER(CreateTextObject, "text")
QD7_PLACEHOLDER(CreateFlashObject, "flash")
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
QD7_PLACEHOLDER(CreateSceneLightObject, "scene_light")
QD7_PLACEHOLDER(CreateWater2dObject, "water2d")
