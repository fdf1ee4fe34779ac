/*
 * Registers the engine's resource kinds, one call for each. Only the shader kind depends on state:
 * g_shaderSupported is read at the moment of the call, so it must be settled before, and a later
 * change does not redo the choice.
 */
#include "engine/kinds/resource_kinds.h"

#include "engine/foundation/text/text_resource.h"
#include "engine/graphics/font_resource.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/model_resource.h"
#include "engine/graphics/resource_texture.h"
#include "engine/graphics/shader_resource.h"
#include "engine/particles/emitter_resource.h"
#include "engine/particles/particle_resource.h"
#include "engine/scene/motion_resource.h"
#include "engine/scene/scene_resource.h"
#include "engine/sound/sound_resource.h"

void RegisterResourceKinds()
{
    RegisterTextureResource();
    RegisterAlphaTextureResource();
    RegisterFontResource();
    // Real effects once cGraphics::InitShaders found shaders supported, else the do-nothing kind.
    if (g_shaderSupported) {
        RegisterShaderResource();
    } else {
        RegisterFakeShaderResource();
    }
    RegisterModelResource();
    RegisterParticleResource();
    RegisterEmitterResource();
    RegisterSoundResource();
    RegisterTextResource();
    RegisterSceneResource();
    RegisterMotionResource();
}
