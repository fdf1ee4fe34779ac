#pragma once
// A counted pointer: the object plus a separately allocated count. The count is not atomic; one shared
// object is copied and released on one thread at a time.

#include <utility>

template <class T>
class cSharedPtr
{
public:
    cSharedPtr() = default;
    explicit cSharedPtr(T* object) { Hold(object); }
    cSharedPtr(const cSharedPtr& other) : m_object(other.m_object), m_count(other.m_count) { AddRef(); }
    template <class U>
    cSharedPtr(const cSharedPtr<U>& other) : m_object(other.m_object), m_count(other.m_count)
    {
        AddRef();
    }
    cSharedPtr(cSharedPtr&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr)), m_count(std::exchange(other.m_count, nullptr))
    {}
    ~cSharedPtr() { Release(); }

    // Takes the new reference before dropping the old one, so assigning a pointer to itself keeps the object.
    cSharedPtr& operator=(const cSharedPtr& other)
    {
        T* object = other.m_object;
        int* count = other.m_count;
        if (count != nullptr) {
            ++*count;
        }
        Release();
        m_object = object;
        m_count = count;
        return *this;
    }
    cSharedPtr& operator=(cSharedPtr&& other) noexcept
    {
        if (this != &other) {
            Release();
            m_object = std::exchange(other.m_object, nullptr);
            m_count = std::exchange(other.m_count, nullptr);
        }
        return *this;
    }

    void Reset() { Release(); }
    // Holds p with a fresh count; attaching the object already held changes nothing.
    void Attach(T* object)
    {
        if (object != nullptr && object == m_object) {
            return;
        }
        Release();
        Hold(object);
    }
    void Reset(T* object) { Attach(object); }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    int UseCount() const { return m_count != nullptr ? *m_count : 0; }

private:
    template <class U>
    friend class cSharedPtr;

    void Hold(T* object)
    {
        m_object = object;
        m_count = object != nullptr ? new int(1) : nullptr;
    }
    void AddRef()
    {
        if (m_count != nullptr) {
            ++*m_count;
        }
    }
// GCC 12 cannot follow the count across inlined copies and reports a use after free that cannot happen.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
    void Release()
    {
        T* object = std::exchange(m_object, nullptr);
        int* count = std::exchange(m_count, nullptr);
        if (count != nullptr && --*count <= 0) {
            delete object;
            delete count;
        }
    }
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic pop
#endif

    T* m_object = nullptr;
    int* m_count = nullptr;
};
