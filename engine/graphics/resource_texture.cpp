#include "engine/graphics/resource_texture.h"

void ReloadAllTextures() {}
