/*
 * Reads all bytes of the resource's source into memory, parses them into the document and logs
 * what went wrong.
 */
#include "engine/foundation/xml/xml_resource.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/resources/resource_manager.h"

cXmlResource::cXmlResource(const std::string& name, const cResourceSource& source) : cResource(name, source) {}

bool cXmlResource::Load()
{
    // The nodes keep their own strings, so this buffer is needed only until the parse is done.
    cMemoryStream bytes;
    if (!GetSource().ReadAll(bytes)) {
        return false;
    }
    if (!m_document.LoadFromBytes(reinterpret_cast<const char*>(bytes.GetData()),
                                  static_cast<std::size_t>(bytes.GetSize()))) {
        LOG_WARNING("XML resource %s: %s", GetName().c_str(), m_document.GetError().c_str());
    }
    // A file's path names it best; an archive entry has only its resource name.
    m_document.WarnIfCut(GetSource().GetPath().empty() ? GetName() : GetSource().GetPath());
    return true;
}

void cXmlResource::Register()
{
    RegisterTyped(this);
}

void cXmlResource::Unregister()
{
    UnregisterTyped(this);
}
