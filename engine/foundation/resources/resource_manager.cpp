/*
 * Creates resources from type keywords, file extensions and description files, and keeps the
 * groups and the by-name registry. Creating and registering are separate steps: the create
 * functions return an unregistered object, and the group that receives it owns and registers it.
 * Registries hold plain pointers without ownership. On destruction g_shuttingDown is set first,
 * which turns later unregistering and releasing into no-ops while the groups and registries are
 * emptied.
 */
#include "engine/foundation/resources/resource_manager.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/io/file_system.h"
#include "engine/foundation/resources/data_resource.h"
#include "engine/foundation/resources/resource_group.h"
#include "engine/foundation/text/text.h"
#include "engine/foundation/xml/xml_document.h"
#include "engine/foundation/xml/xml_resource.h"

#include <atomic>
#include <mutex>

namespace {

// Trivially destructible, so it can still be read after every static is gone.
std::atomic<bool> g_shuttingDown{false};

// Has its own mutex because a typed registry can be created on first use without the manager's
// lock being held.
struct sCleaners
{
    std::mutex mutex;
    std::vector<void (*)()> list;
};

sCleaners& Cleaners()
{
    // Allocated once and not freed, so it is still there if the manager is destroyed late in
    // static destruction.
    static sCleaners* cleaners = new sCleaners();
    return *cleaners;
}

} // namespace

cResourceManager::cResourceManager()
{
    // Clears the flag that an earlier manager's destructor may have left set.
    g_shuttingDown = false;
    RegisterType(cXmlResource::kType, &CreateResourceOf<cXmlResource>);
    RegisterExtension("xml", cXmlResource::kType);
    RegisterType(cDataResource::kType, &CreateResourceOf<cDataResource>);
    m_descriptionHandlers.SetHandler(
        "resource", cXmlHandlerMap::Handler(MakeMemberDelegate(this, &cResourceManager::OnResourceElement)));
}

cResourceManager::~cResourceManager()
{
    // Must come before the groups go: their resources then skip erasing themselves one by one, and
    // the registries are emptied as a whole below.
    g_shuttingDown = true;
    cLockGuard guard(m_lock);
    m_groups.clear();
    GetRegistry().clear();
    sCleaners& cleaners = Cleaners();
    std::lock_guard<std::mutex> lock(cleaners.mutex);
    // A cleaner calls GetRegistry<T>(), whose static was set up when the cleaner was added, so it
    // does not come back for the mutex held here.
    for (auto cleaner : cleaners.list) {
        cleaner();
    }
}

bool cResourceManager::RegisterType(const std::string& type, ResourceCreator creator)
{
    m_creators[type] = creator;
    return true;
}

bool cResourceManager::RegisterExtension(const std::string& extension, const std::string& type)
{
    m_extensions[extension] = type;
    return true;
}

cResource* cResourceManager::CreateResource(const std::string& type, const std::string& name,
                                            const cResourceSource& source)
{
    auto found = m_creators.find(type);
    // A null creator is accepted by RegisterType and treated here like an unknown keyword.
    if (found == m_creators.end() || found->second == nullptr) {
        return new cDataResource(name, source);
    }
    return found->second(name, source);
}

cResource* cResourceManager::CreateResourceByExtension(const std::string& extension, const std::string& name,
                                                       const cResourceSource& source)
{
    // The match is exact, so "xml" does not cover "XML". An unknown extension passes on an empty
    // keyword.
    auto found = m_extensions.find(extension);
    return CreateResource(found != m_extensions.end() ? found->second : std::string(), name, source);
}

bool cResourceManager::LoadDescription(const std::string& path, std::vector<cResource*>& resources)
{
    const std::string name = ToLower(cFileInfo(path).GetBaseName());
    cFileStream file(path);
    if (!file.IsOpen()) {
        LOG_ERROR("resource description %s cannot be opened", name.c_str());
        return false;
    }
    cXmlDocument document;
    if (!document.Load(file)) {
        LOG_ERROR("resource description %s: %s", name.c_str(), document.GetError().c_str());
        return false;
    }
    document.WarnIfCut(path);
    // The list is lent to OnResourceElement for the dispatch only and cleared afterwards, so no
    // pointer to the caller's vector remains. One member carries it, so calls must not overlap.
    m_descriptionList = &resources;
    m_descriptionHandlers.DispatchChildren(&document.GetRoot());
    m_descriptionList = nullptr;
    return true;
}

void cResourceManager::OnResourceElement(cXmlNode* node)
{
    const cXmlNode* name = node->FindAttribute("name");
    const cXmlNode* type = node->FindAttribute("type");
    if (name == nullptr || type == nullptr) {
        // When both attributes are missing, only the name is reported.
        LOG_WARNING("resource element without %s skipped", name == nullptr ? "name" : "type");
        return;
    }
    cResource* resource = CreateResource(type->GetValue(), name->GetValue(), cResourceSource());
    // Done after construction so that the virtual call reaches the kind's own override; the empty
    // source leaves this as the way to receive parameters.
    resource->ReadDescription(node);
    if (m_descriptionList != nullptr) {
        // Ownership passes to the caller's list; without a list nobody would take the resource,
        // hence the delete.
        m_descriptionList->push_back(resource);
    } else {
        delete resource;
    }
}

cResourceRegistry& cResourceManager::GetRegistry()
{
    static cResourceRegistry* registry = new cResourceRegistry();
    return *registry;
}

void cResourceManager::AddRegistryCleaner(Cleaner cleaner)
{
    sCleaners& cleaners = Cleaners();
    std::lock_guard<std::mutex> lock(cleaners.mutex);
    cleaners.list.push_back(cleaner);
}

void cResourceManager::RegisterResource(cResource* resource)
{
    GetRegistry()[resource->GetName()] = resource;
}

void cResourceManager::UnregisterResource(cResource* resource)
{
    cResourceRegistry& registry = GetRegistry();
    if (g_shuttingDown || registry.empty()) {
        return;
    }
    auto found = registry.find(resource->GetName());
    // The pointer is compared as well as the name: if A and then B registered as "logo", removing
    // A must leave B's entry.
    if (found != registry.end() && found->second == resource) {
        registry.erase(found);
    }
}

int cResourceManager::Release(cResource* resource)
{
    // Tested before the pointer is followed, since after shutdown the groups have already deleted
    // their resources.
    if (resource == nullptr || g_shuttingDown || GetRegistry().empty()) {
        return -1;
    }
    return resource->DecRef();
}

void cResourceManager::Report(const std::string& type, const std::string& name, const std::string& text)
{
    if (type != "shader") {
        LOG_INFO("%s[%s] %s", type.c_str(), name.c_str(), text.c_str());
    }
}

void cResourceManager::AddGroup(const std::string& name)
{
    // A repeated name keeps the existing group; replacing it would delete resources that handles
    // may still point to.
    if (m_groups.count(name) == 0) {
        m_groups[name] = std::make_unique<cResourceGroup>(name);
    }
}

bool cResourceManager::SaveGroup(const std::string& name, cStream& output, int mode)
{
    auto found = m_groups.find(name);
    if (found == m_groups.end()) {
        LOG_ERROR("resource group %s not found", name.c_str());
        return false;
    }
    return found->second->WritePack(output, mode);
}

cResourceGroup* cResourceManager::GetGroup(const std::string& name) const
{
    auto found = m_groups.find(name);
    // The pointer is borrowed and stays valid until the manager is destroyed, as groups are not
    // removed earlier.
    return found != m_groups.end() ? found->second.get() : nullptr;
}

cCriticalSection* cResourceManager::ActiveLock()
{
    // The flag is tested first so that a late caller does not reach for the instance.
    return g_shuttingDown ? nullptr : &Instance().GetLock();
}

bool cResourceManager::IsShuttingDown()
{
    return g_shuttingDown;
}
