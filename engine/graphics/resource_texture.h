#pragma once
// Texture resources: "texture" (image files: bmp, jpg, png, dds, tga, pvr) and "alpha_texture" (aimg
// pictures). Both are found by name through the one "itexture" registry, whatever their kind.

#include "engine/foundation/resources/resource.h"
#include "engine/graphics/texture.h"

#include <memory>

class cTextureResource : public cResource
{
public:
    static constexpr const char* kLookupType = "itexture";
    cTextureResource(const std::string& name, const cResourceSource& source);
    ~cTextureResource() override;
    bool Unload() override;
    void Register() override;
    void Unregister() override;
    std::string GetType() const override { return kLookupType; }
    // Null before loading; empty (no device texture) when the data held no picture.
    cTexture* GetTexture() const { return m_texture.get(); }

protected:
    std::unique_ptr<cTexture> m_texture;
};

class cResourceTexture : public cTextureResource
{
public:
    static constexpr const char* kType = "texture";
    using cTextureResource::cTextureResource;
    bool Load() override;
    std::string GetType() const override { return kType; }
};

class cResourceAlphaTexture : public cTextureResource
{
public:
    static constexpr const char* kType = "alpha_texture";
    using cTextureResource::cTextureResource;
    bool Load() override;
    std::string GetType() const override { return kType; }
};

void RegisterTextureResource();
void RegisterAlphaTextureResource();
// Reloads every texture resource in use in the current default format, keeping its reference count.
void ReloadAllTextures();
