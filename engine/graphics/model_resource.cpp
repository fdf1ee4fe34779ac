/*
 * Turns a resource's bytes into one owned cModel: the manager gets a factory for the kind and its
 * file extension, and a resource it makes parses its source on Load and frees the model on Unload.
 */
#include "engine/graphics/model_resource.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/io/stream.h"
#include "engine/foundation/resources/resource_manager.h"

cModelResource::cModelResource(const std::string& name, const cResourceSource& source) : cResource(name, source) {}

cModelResource::~cModelResource()
{
    m_model.reset();
}

bool cModelResource::Load()
{
    cMemoryStream data;
    if (!GetSource().ReadAll(data)) {
        return false;
    }
    m_model = std::make_unique<cModel>();
    // Parsing has to start at byte 0, wherever filling the stream left its position.
    data.Seek(0, cStream::kSeekBegin);
    if (!m_model->Load(data)) {
        LOG_ERROR("Model ['%s'] refused.\n", GetName().c_str());
        // A half-read model is dropped so that GetModel gives null.
        m_model.reset();
    }
    return false;
}

bool cModelResource::Unload()
{
    m_model.reset();
    return true;
}

void cModelResource::Register()
{
    RegisterTyped<cModelResource>(this);
}

void cModelResource::Unregister()
{
    UnregisterTyped<cModelResource>(this);
}

cResource* CreateModelResource(const std::string& name, const cResourceSource& source)
{
    return new cModelResource(name, source);
}

void RegisterModelResource()
{
    cResourceManager& manager = cResourceManager::Instance();
    manager.RegisterType(cModelResource::kType, CreateModelResource);
    manager.RegisterExtension("model", cModelResource::kType);
}
