/*
 * Fills the factory with the engine's keyword and creator pairs, in an order that fixes each
 * type's index. The shared types come first, then the two shader effects where they are supported,
 * then three more types.
 */
#include "engine/scene/object_types.h"

#include "engine/graphics/graphics.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/model_controller.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/placeholder_objects.h"

void RegisterSceneObjectTypes(cObjectFactory& factory)
{
    // In an empty factory this takes index 0 and "clear_z" ends the fixed run at 16. Inserting or
    // moving a line shifts every index after it.
    factory.Register("object", &CreateGameObject);
    factory.Register("geometry", &CreateGeometryObject);
    factory.Register("camera", &CreateCameraObject);
    factory.Register("button", &CreateButtonObject);
    factory.Register("text", &CreateTextObject);
    factory.Register("flash", &CreateFlashObject);
    factory.Register("slider", &CreateSliderObject);
    factory.Register("checkbox", &CreateCheckboxObject);
    factory.Register("render_target", &CreateRenderTargetObject);
    factory.Register("psystem", &CreateParticleSystemObject);
    factory.Register("editbox", &CreateEditboxObject);
    factory.Register("button_text", &CreateButtonTextObject);
    factory.Register("menu_item", &CreateMenuItemObject);
    factory.Register("emitter", &CreateEmitterObject);
    factory.Register("clip_rect", &CreateClipRectObject);
    factory.Register("sound_control", &CreateSoundControlObject);
    factory.Register("clear_z", &CreateClearZObject);
    // The effect types exist only where the device runs shaders, so later indices differ by two.
    cGraphics::Instance();
    // With shaders "posteffect" is 17 and "radio" 19; without them "radio" is 17. Look types up by
    // keyword instead of keeping an index from another device.
    if (g_shaderSupported) {
        factory.Register("posteffect", &CreatePostEffectObject);
        factory.Register("motionblur", &CreateMotionBlurObject);
    }
    factory.Register("radio", &CreateRadioObject);
    factory.Register("scene_light", &CreateSceneLightObject);
    factory.Register("water2d", &CreateWater2dObject);
}
