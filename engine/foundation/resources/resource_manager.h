#pragma once
// The resource manager: kinds by type keyword, file extensions, groups, and the registries through which
// resources are found by name.
//
// Each kind has a typed registry, GetRegistry<T>(), created on first use. A kind T provides
//   static constexpr const char* kLookupType;  // the keyword that a failed lookup reports
// and, in its Register/Unregister, calls RegisterTyped<T>(this) / UnregisterTyped<T>(this).
// Registries are never destroyed, and the manager empties them when it is destroyed, so a reference given
// back at exit touches nothing that is gone.

#include "engine/foundation/core/critical_section.h"
#include "engine/foundation/core/singleton.h"
#include "engine/foundation/resources/resource.h"
#include "engine/foundation/xml/xml_handler_map.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class cResourceGroup;
class cStream;

using cResourceRegistry = std::unordered_map<std::string, cResource*>;
template <class T>
using cTypedRegistry = std::unordered_map<std::string, T*>;
// Makes a new unloaded resource with count 0.
using ResourceCreator = cResource* (*)(const std::string& name, const cResourceSource& source);

template <class T>
cResource* CreateResourceOf(const std::string& name, const cResourceSource& source)
{
    return new T(name, source);
}

class cResourceManager : public Singletone<cResourceManager>
{
public:
    cResourceManager();
    ~cResourceManager() override;

    // Sets (or replaces) the creator of a type keyword.
    bool RegisterType(const std::string& type, ResourceCreator creator);
    bool RegisterExtension(const std::string& extension, const std::string& type);
    bool IsTypeRegistered(const std::string& type) const { return m_creators.count(type) != 0; }

    // A new unregistered, unloaded resource; a keyword without a creator makes a data resource.
    cResource* CreateResource(const std::string& type, const std::string& name, const cResourceSource& source);
    cResource* CreateResourceByExtension(const std::string& extension, const std::string& name,
                                         const cResourceSource& source);
    // Reads a description file and appends the resources of its `resource` elements (false when the file
    // cannot be read or parsed; both are logged with the description's name).
    bool LoadDescription(const std::string& path, std::vector<cResource*>& resources);

    // The resource of the kind with one reference added (so the first reference loads it under the lock),
    // or null: an empty name silently, any other missing name with the log line "<kind>[<name>] not found".
    template <class T>
    T* GetResource(const std::string& name)
    {
        if (name.empty()) {
            return nullptr;
        }
        cLockGuard guard(m_lock);
        cTypedRegistry<T>& registry = GetRegistry<T>();
        auto found = registry.find(name);
        if (found == registry.end()) {
            Report(T::kLookupType, name, "not found");
            return nullptr;
        }
        found->second->AddRef();
        return found->second;
    }

    // The registry of all resources.
    static cResourceRegistry& GetRegistry();
    // The typed registry of a kind.
    template <class T>
    static cTypedRegistry<T>& GetRegistry()
    {
        static cTypedRegistry<T>* registry = [] {
            auto* created = new cTypedRegistry<T>();
            AddRegistryCleaner([] { GetRegistry<T>().clear(); });
            return created;
        }();
        return *registry;
    }

    void RegisterResource(cResource* resource);
    void UnregisterResource(cResource* resource);
    // DecRef of the resource; nothing (−1) for null, once the manager is gone, or while nothing is
    // registered.
    static int Release(cResource* resource);
    // Logs "%s[%s] %s"; nothing for the kind "shader".
    void Report(const std::string& type, const std::string& name, const std::string& text);

    // Adds a group (a folder or an archive in the current directory) once per name.
    void AddGroup(const std::string& name);
    // Writes a group as an archive; false when there is no such group or the archive could not be written.
    bool SaveGroup(const std::string& name, cStream& output, int mode);
    cResourceGroup* GetGroup(const std::string& name) const;

    cCriticalSection& GetLock() { return m_lock; }
    // The lock of the living manager; null once it is being destroyed.
    static cCriticalSection* ActiveLock();
    static bool IsShuttingDown();

private:
    using Cleaner = void (*)();
    static void AddRegistryCleaner(Cleaner cleaner);
    void OnResourceElement(cXmlNode* node);

    cCriticalSection m_lock;
    std::map<std::string, std::unique_ptr<cResourceGroup>> m_groups;
    std::map<std::string, ResourceCreator> m_creators;
    std::map<std::string, std::string> m_extensions;
    cXmlHandlerMap m_descriptionHandlers;
    std::vector<cResource*>* m_descriptionList = nullptr;
};

// The typed half of a kind's Register/Unregister, after the base.
template <class T>
void RegisterTyped(T* resource)
{
    resource->cResource::Register();
    cResourceManager::GetRegistry<T>()[resource->GetName()] = resource;
}
template <class T>
void UnregisterTyped(T* resource)
{
    resource->cResource::Unregister();
    if (cResourceManager::IsShuttingDown()) {
        return;
    }
    cTypedRegistry<T>& registry = cResourceManager::GetRegistry<T>();
    auto found = registry.find(resource->GetName());
    // A later resource of the same name keeps its entry.
    if (found != registry.end() && found->second == resource) {
        registry.erase(found);
    }
}
