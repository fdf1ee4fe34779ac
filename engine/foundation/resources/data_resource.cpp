/*
 * Holds a resource's bytes in a memory stream, filled from its source on load and emptied on
 * unload.
 */
#include "engine/foundation/resources/data_resource.h"

#include "engine/foundation/resources/resource_manager.h"

cDataResource::cDataResource(const std::string& name, const cResourceSource& source) : cResource(name, source) {}

bool cDataResource::Load()
{
    return GetSource().ReadAll(m_stream);
}

bool cDataResource::Unload()
{
    m_stream.SetSize(0);
    // Rewinds as well, leaving the emptied stream positioned at its start.
    m_stream.Seek(0, cStream::kSeekBegin);
    return true;
}

void cDataResource::Register()
{
    RegisterTyped(this);
}

void cDataResource::Unregister()
{
    UnregisterTyped(this);
}
