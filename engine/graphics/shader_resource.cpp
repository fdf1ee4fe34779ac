/*
 * Turns a shader source into a compiled cShaderEffect owned by the resource, and tells the manager
 * which class to make for the "shader" kind and the fx extension. The real and the fake
 * registration use the same two keys.
 */
#include "engine/graphics/shader_resource.h"

#include "engine/foundation/io/stream.h"
#include "engine/foundation/resources/resource_manager.h"

cShaderResource::cShaderResource(const std::string& name, const cResourceSource& source) : cResource(name, source) {}

cShaderResource::~cShaderResource() = default;

bool cShaderResource::Load()
{
    cMemoryStream data;
    if (!GetSource().ReadAll(data)) {
        return false;
    }
    // The old effect is destroyed before the new one is compiled, so a compile error leaves no
    // usable effect, while a failed read above leaves the old one.
    m_effect.reset();
    data.Seek(0, cStream::kSeekBegin);
    m_effect = std::make_unique<cShaderEffect>(data);
    return m_effect->HasEffect();
}

bool cShaderResource::Unload()
{
    m_effect.reset();
    return true;
}

void cShaderResource::Register()
{
    RegisterTyped<cShaderResource>(this);
}

void cShaderResource::Unregister()
{
    UnregisterTyped<cShaderResource>(this);
}

void RegisterFakeShaderResource()
{
    cResourceManager& manager = cResourceManager::Instance();
    manager.RegisterType(cFakeShaderResource::kType, CreateResourceOf<cFakeShaderResource>);
    manager.RegisterExtension("fx", cFakeShaderResource::kType);
}

void RegisterShaderResource()
{
    cResourceManager& manager = cResourceManager::Instance();
    manager.RegisterType(cShaderResource::kType, CreateResourceOf<cShaderResource>);
    manager.RegisterExtension("fx", cShaderResource::kType);
}
