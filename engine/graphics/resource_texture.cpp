/*
 * Loads named texture resources from their source bytes and ties them to the resource manager. The
 * two register functions give the manager a factory and the file extensions for each kind; a Load
 * then reads the whole source into memory and builds m_texture from it. Both kinds enter the
 * registry under the shared base class, so the single walk in ReloadAllTextures reaches either of
 * them.
 */
#include "engine/graphics/resource_texture.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/io/stream.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/graphics/alpha_texture.h"

#include <vector>

cTextureResource::cTextureResource(const std::string& name, const cResourceSource& source) : cResource(name, source) {}

cTextureResource::~cTextureResource()
{
    m_texture.reset();
}

bool cTextureResource::Unload()
{
    m_texture.reset();
    return true;
}

void cTextureResource::Register()
{
    RegisterTyped<cTextureResource>(this);
}

void cTextureResource::Unregister()
{
    UnregisterTyped<cTextureResource>(this);
}

bool cResourceTexture::Load()
{
    cMemoryStream data;
    if (!GetSource().ReadAll(data)) {
        return false;
    }
    m_texture = std::make_unique<cTexture>(data, kTextureFormatNone, true);
    // A picture that gives no device texture is logged, yet the load still succeeds, so users of
    // GetTexture must expect an empty texture here and not just null.
    if (m_texture->IsEmpty()) {
        LOG_ERROR("Texture ['%s'] loading failed.\n", GetName().c_str());
    }
    return true;
}

bool cResourceAlphaTexture::Load()
{
    cMemoryStream data;
    if (!GetSource().ReadAll(data)) {
        return false;
    }
    if (data.GetSize() == 0) {
        LOG_ERROR("Texture ['%s' ] empty.\n", GetName().c_str());
    }
    m_texture = LoadAlphaTexture(data);
    if (!m_texture || m_texture->IsEmpty()) {
        // A damaged picture is reported and left out, as a missing one would be; play goes on.
        LOG_ERROR("Texture ['%s' ] empty.\n", GetName().c_str());
        // Dropped so that GetTexture gives null after a failed load, not an empty texture.
        m_texture.reset();
        return false;
    }
    return true;
}

void RegisterTextureResource()
{
    cResourceManager& manager = cResourceManager::Instance();
    manager.RegisterType(cResourceTexture::kType, CreateResourceOf<cResourceTexture>);
    for (const char* extension : {"bmp", "jpg", "png", "dds", "tga", "pvr"}) {
        manager.RegisterExtension(extension, cResourceTexture::kType);
    }
}

void RegisterAlphaTextureResource()
{
    cResourceManager& manager = cResourceManager::Instance();
    manager.RegisterType(cResourceAlphaTexture::kType, CreateResourceOf<cResourceAlphaTexture>);
    manager.RegisterExtension("aimg", cResourceAlphaTexture::kType);
}

void ReloadAllTextures()
{
    if (cResourceManager::IsShuttingDown() || cResourceManager::Existing() == nullptr) {
        return;
    }
    // Under the manager's lock, so that no loading thread registers or references a texture meanwhile.
    cLockGuard guard(cResourceManager::Instance().GetLock());
    // The textures in use are collected first, so the registry is not being walked while reference
    // counts change.
    std::vector<cTextureResource*> inUse;
    for (const auto& [name, resource] : cResourceManager::GetRegistry<cTextureResource>()) {
        if (resource->GetRefCount() > 0) {
            inUse.push_back(resource);
        }
    }
    for (cTextureResource* resource : inUse) {
        // The count is read once, before it starts to move: a texture held 3 times gets three
        // DecRef calls, reaching zero, then three AddRef calls, and ends at 3 again.
        int count = resource->GetRefCount();
        for (int i = 0; i < count; ++i) {
            resource->DecRef();
        }
        for (int i = 0; i < count; ++i) {
            resource->AddRef();
        }
    }
}
