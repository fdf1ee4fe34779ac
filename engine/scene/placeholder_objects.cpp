/*
 * Supplies the creator functions that the type factory calls to turn a description's keyword into
 * an object. Most are stamped out by one macro that just constructs the class. The particle system
 * and the emitter go through two replaceable pointers instead, and give a plain placeholder object
 * while none is set.
 */
#include "engine/scene/placeholder_objects.h"

#include "engine/scene/button_object.h"
#include "engine/scene/clear_z_object.h"
#include "engine/scene/clip_rect_object.h"
#include "engine/scene/editbox_object.h"
#include "engine/scene/flash_object.h"
#include "engine/scene/motion_blur_object.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/post_effect_object.h"
#include "engine/scene/render_target_object.h"
#include "engine/scene/scene_light_object.h"
#include "engine/scene/slider_object.h"
#include "engine/scene/sound_control_object.h"
#include "engine/scene/text_object.h"
#include "engine/scene/water2d_object.h"

// The class needs a constructor taking name and parent, and must be fully defined here, hence the
// include for each type. The signature has to stay that of cGameObjectCreator, since the factory
// stores these functions as such pointers.
#define QD7_CREATOR(creator, type)                                                                                     \
    cGameObject* creator(const std::string& name, cGameObject* parent)                                                 \
    {                                                                                                                  \
        return new type(name, parent);                                                                                 \
    }

// A new type needs a line here, a declaration in the header and a Register call with its keyword.
QD7_CREATOR(CreateButtonObject, cButtonObject)
QD7_CREATOR(CreateCheckboxObject, cCheckboxObject)
QD7_CREATOR(CreateRadioObject, cRadioObject)
QD7_CREATOR(CreateSliderObject, cSliderObject)
QD7_CREATOR(CreateTextObject, cTextObject)
QD7_CREATOR(CreateEditboxObject, cEditboxObject)
QD7_CREATOR(CreateButtonTextObject, cButtonTextObject)
QD7_CREATOR(CreateMenuItemObject, cMenuItemObject)
QD7_CREATOR(CreateFlashObject, cFlashObject)
QD7_CREATOR(CreateRenderTargetObject, cRenderTargetObject)
QD7_CREATOR(CreateClipRectObject, cClipRectObject)
QD7_CREATOR(CreateSoundControlObject, cSoundControlObject)
QD7_CREATOR(CreateClearZObject, cClearZObject)
QD7_CREATOR(CreatePostEffectObject, cPostEffectObject)
QD7_CREATOR(CreateMotionBlurObject, cMotionBlurObject)
QD7_CREATOR(CreateSceneLightObject, cSceneLightObject)
QD7_CREATOR(CreateWater2dObject, cWater2dObject)

namespace {
// Both are plain pointers without a lock, so they should be set before any loading thread creates
// objects.
cGameObjectCreator g_particleSystemCreator = nullptr;
cGameObjectCreator g_emitterCreator = nullptr;
} // namespace

void SetParticleObjectCreators(cGameObjectCreator particleSystem, cGameObjectCreator emitter)
{
    // Both are replaced together, and passing null brings the placeholder back for that type.
    // Objects already made stay as they are.
    g_particleSystemCreator = particleSystem;
    g_emitterCreator = emitter;
}

cGameObject* CreateParticleSystemObject(const std::string& name, cGameObject* parent)
{
    if (g_particleSystemCreator != nullptr) {
        return g_particleSystemCreator(name, parent);
    }
    // The placeholder stores the keyword pointer, not a copy, so it must be given a string literal
    // or something else that outlives the object.
    return new cPlaceholderObject(name, parent, "psystem");
}

cGameObject* CreateEmitterObject(const std::string& name, cGameObject* parent)
{
    if (g_emitterCreator != nullptr) {
        return g_emitterCreator(name, parent);
    }
    return new cPlaceholderObject(name, parent, "emitter");
}
