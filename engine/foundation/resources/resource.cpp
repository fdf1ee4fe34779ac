/*
 * Ties a resource's data to its reference count: the first reference loads it and dropping the
 * last unloads it, both under the manager's lock. Registration and Release go through the manager,
 * and two helpers read XML attributes with a fallback.
 */
#include "engine/foundation/resources/resource.h"

#include "engine/foundation/resources/resource_manager.h"
#include "engine/foundation/text/text.h"
#include "engine/foundation/xml/xml_node.h"

cResource::cResource(const std::string& name, const cResourceSource& source) : m_name(name), m_source(source) {}

cResource::~cResource() = default;

void cResource::Register()
{
    cResourceManager::Instance().RegisterResource(this);
}

void cResource::Unregister()
{
    // During shutdown the manager's instance is not touched.
    if (!cResourceManager::IsShuttingDown()) {
        cResourceManager::Instance().UnregisterResource(this);
    }
}

bool cResource::WriteData(cStream& out)
{
    // A resource made from a description element alone has no bytes: nothing to write is not an error.
    if (!m_source.HasStream() && m_source.GetPath().empty()) {
        return true;
    }
    cMemoryStream data;
    if (!m_source.ReadAll(data)) {
        return false;
    }
    // Succeeds only if the number of bytes copied equals the size read, so a short write returns
    // false.
    return out.CopyFrom(data, cStream::kWholeStream) == static_cast<std::uint64_t>(data.GetSize());
}

void cResource::ReadDescription(cXmlNode* /*node*/) {}

int cResource::AddRef()
{
    cLockGuard guard(cResourceManager::ActiveLock());
    // Only the step from 0 to 1 loads; the count rises whatever Load returns.
    if (m_refCount == 0) {
        Load();
    }
    return ++m_refCount;
}

int cResource::DecRef()
{
    cLockGuard guard(cResourceManager::ActiveLock());
    // An extra call at zero changes nothing, so Unload does not run twice for one load.
    if (m_refCount < 1) {
        return m_refCount;
    }
    if (--m_refCount == 0) {
        Unload();
    }
    return m_refCount;
}

int cResource::Release()
{
    return cResourceManager::Release(this);
}

std::string GetXmlAttribute(const cXmlNode* node, const std::string& name, const std::string& defaultValue)
{
    // A null node or a missing attribute yields the default; an attribute that is present wins
    // even when its value is empty.
    const cXmlNode* attribute = node != nullptr ? node->FindAttribute(name) : nullptr;
    return attribute != nullptr ? attribute->GetValue() : defaultValue;
}

std::u16string GetXmlAttributeW(const cXmlNode* node, const std::string& name, const std::u16string& defaultValue)
{
    const cXmlNode* attribute = node != nullptr ? node->FindAttribute(name) : nullptr;
    return attribute != nullptr ? Utf8ToWide(attribute->GetValue()) : defaultValue;
}
