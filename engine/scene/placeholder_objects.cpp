#include "engine/scene/placeholder_objects.h"

#include "engine/scene/button_object.h"
#include "engine/scene/editbox_object.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/slider_object.h"
#include "engine/scene/text_object.h"

#define QD7_CREATOR(creator, type)                                                                                     \
    cGameObject* creator(const std::string& name, cGameObject* parent)                                                 \
    {                                                                                                                  \
        return new type(name, parent);                                                                                 \
    }

QD7_CREATOR(CreateButtonObject, cButtonObject)
QD7_CREATOR(CreateCheckboxObject, cCheckboxObject)
QD7_CREATOR(CreateRadioObject, cRadioObject)
QD7_CREATOR(CreateSliderObject, cSliderObject)
QD7_CREATOR(CreateTextObject, cTextObject)
QD7_CREATOR(CreateEditboxObject, cEditboxObject)
QD7_CREATOR(CreateButtonTextObject, cButtonTextObject)
QD7_CREATOR(CreateMenuItemObject, cMenuItemObject)

#define QD7_PLACEHOLDER(creator, keyword)                                                                              \
    cGameObject* creator(const std::string& name, cGameObject* parent)                                                 \
    {                                                                                                                  \
        return new cPlaceholderObject(name, parent, keyword);                                                          \
    }

QD7_PLACEHOLDER(CreateFlashObject, "flash")
QD7_PLACEHOLDER(CreateRenderTargetObject, "render_target")
QD7_PLACEHOLDER(CreateClipRectObject, "clip_rect")
QD7_PLACEHOLDER(CreateSoundControlObject, "sound_control")
QD7_PLACEHOLDER(CreateClearZObject, "clear_z")
QD7_PLACEHOLDER(CreatePostEffectObject, "posteffect")
QD7_PLACEHOLDER(CreateMotionBlurObject, "motionblur")
QD7_PLACEHOLDER(CreateSceneLightObject, "scene_light")
QD7_PLACEHOLDER(CreateWater2dObject, "water2d")

namespace {
cGameObjectCreator g_particleSystemCreator = nullptr;
cGameObjectCreator g_emitterCreator = nullptr;
} // namespace

void SetParticleObjectCreators(cGameObjectCreator particleSystem, cGameObjectCreator emitter)
{
    g_particleSystemCreator = particleSystem;
    g_emitterCreator = emitter;
}

cGameObject* CreateParticleSystemObject(const std::string& name, cGameObject* parent)
{
    if (g_particleSystemCreator != nullptr) {
        return g_particleSystemCreator(name, parent);
    }
    return new cPlaceholderObject(name, parent, "psystem");
}

cGameObject* CreateEmitterObject(const std::string& name, cGameObject* parent)
{
    if (g_emitterCreator != nullptr) {
        return g_emitterCreator(name, parent);
    }
    return new cPlaceholderObject(name, parent, "emitter");
}
