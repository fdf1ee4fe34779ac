#pragma once
// A handle holding exactly one reference on a resource of kind T (or nothing).

#include "engine/foundation/resources/resource_manager.h"

#include <string>
#include <utility>

template <class T>
class cResourcePtr
{
public:
    cResourcePtr() = default;
    explicit cResourcePtr(const std::string& name) { Assign(name); }
    cResourcePtr(const cResourcePtr& other) : m_resource(other.m_resource)
    {
        if (m_resource != nullptr) {
            m_resource->AddRef();
        }
    }
    cResourcePtr(cResourcePtr&& other) noexcept : m_resource(std::exchange(other.m_resource, nullptr)) {}
    ~cResourcePtr() { Reset(); }

    // The new reference is taken before the old one is given back, so re-assigning the same resource keeps
    // it loaded.
    cResourcePtr& operator=(const cResourcePtr& other)
    {
        if (other.m_resource != nullptr) {
            other.m_resource->AddRef();
        }
        Reset();
        m_resource = other.m_resource;
        return *this;
    }
    cResourcePtr& operator=(cResourcePtr&& other) noexcept
    {
        if (this != &other) {
            Reset();
            m_resource = std::exchange(other.m_resource, nullptr);
        }
        return *this;
    }

    // Looks the name up (adding the handle's reference), then gives back the resource held before. True
    // when found.
    bool Assign(const std::string& name)
    {
        T* found = cResourceManager::Instance().GetResource<T>(name);
        Reset();
        m_resource = found;
        return found != nullptr;
    }
    void Reset()
    {
        if (m_resource != nullptr) {
            cResourceManager::Release(std::exchange(m_resource, nullptr));
        }
    }

    T* Get() const { return m_resource; }
    T* operator->() const { return m_resource; }
    T& operator*() const { return *m_resource; }
    explicit operator bool() const { return m_resource != nullptr; }

private:
    T* m_resource = nullptr;
};

// Points the handle at the named resource of kind T; true when found.
template <class T>
bool LoadResource(const std::string& name, cResourcePtr<T>& handle)
{
    return handle.Assign(name);
}
