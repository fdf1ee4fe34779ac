#pragma once
// The resource kind "model": one owned cModel, loaded on the first reference. cModelRef is the handle the
// model instances hold.

#include "engine/foundation/resources/resource.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/graphics/model.h"

#include <memory>
#include <string>

class cModelResource : public cResource
{
public:
    static constexpr const char* kType = "model";
    static constexpr const char* kLookupType = "model";
    cModelResource(const std::string& name, const cResourceSource& source);
    ~cModelResource() override;

    // A file the reader refuses leaves the resource without a model (logged with the name).
    bool Load() override;
    bool Unload() override;
    void Register() override;
    void Unregister() override;
    std::string GetType() const override { return kType; }

    // Null while unloaded or when the file was refused.
    cModel* GetModel() const { return m_model.get(); }

private:
    std::unique_ptr<cModel> m_model;
};

cResource* CreateModelResource(const std::string& name, const cResourceSource& source);
void RegisterModelResource();

// One counted reference on a model resource and its loaded model.
class cModelRef
{
public:
    cModelRef() = default;
    explicit cModelRef(const std::string& name) { Assign(name); }
    // Releases the resource held before, then holds the named one (none when there is no such model).
    void Assign(const std::string& name) { m_resource.Assign(name); }
    void Reset() { m_resource.Reset(); }

    cModel* GetModel() const { return m_resource ? m_resource->GetModel() : nullptr; }
    const cResourcePtr<cModelResource>& GetResource() const { return m_resource; }

private:
    cResourcePtr<cModelResource> m_resource;
};
