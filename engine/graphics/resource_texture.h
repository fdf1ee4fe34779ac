#pragma once
// Texture resources: the "texture" kind (image files) and the "alpha_texture" kind (aimg pictures).

// Reloads every texture resource in use in the current default format, keeping its reference count.
void ReloadAllTextures();
