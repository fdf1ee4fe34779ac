#pragma once
// The resource kind "shader" (extension fx). While shaders are not supported the keyword makes do-nothing
// resources that never enter the shader registry, so a lookup of a shader by name finds nothing; once
// cGraphics::InitShaders finds them supported, the keyword makes real ones holding a compiled cShaderEffect.

#include "engine/foundation/resources/resource.h"
#include "engine/graphics/shader_effect.h"

#include <memory>
#include <string>

class cShaderResource : public cResource
{
public:
    static constexpr const char* kType = "shader";
    static constexpr const char* kLookupType = "shader";
    cShaderResource(const std::string& name, const cResourceSource& source);
    ~cShaderResource() override;

    // Reads the data and compiles the effect; data that cannot be read keeps the effect held before.
    bool Load() override;
    bool Unload() override;
    void Register() override;
    void Unregister() override;
    std::string GetType() const override { return kType; }

    // Null while unloaded, and when the file did not compile.
    cShaderEffect* GetEffect() const { return m_effect && m_effect->HasEffect() ? m_effect.get() : nullptr; }

private:
    std::unique_ptr<cShaderEffect> m_effect;
};

class cFakeShaderResource : public cResource
{
public:
    static constexpr const char* kType = "shader";
    using cResource::cResource;
    bool Load() override { return true; }
    bool Unload() override { return true; }
    std::string GetType() const override { return kType; }
};

void RegisterFakeShaderResource();
void RegisterShaderResource();
