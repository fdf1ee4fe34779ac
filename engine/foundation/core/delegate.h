#pragma once
// Callbacks taking one argument, mostly a member function bound to an object, held through cDelegateRef.

#include "engine/foundation/core/shared_ptr.h"

#include <array>
#include <cstring>
#include <new>

// The identity of a bound member function, comparable bytewise.
using sMethodId = std::array<unsigned char, 2 * sizeof(void*)>;

template <class T>
class cDelegate
{
public:
    virtual const void* GetObject() const = 0;
    virtual sMethodId GetMethod() const = 0;
    virtual ~cDelegate() = default;
    virtual void Invoke(T argument) = 0;
};

template <class T>
using cDelegateRef = cSharedPtr<cDelegate<T>>;

template <class C, class T>
class cMemberDelegate : public cDelegate<T>
{
public:
    using Method = void (C::*)(T);
    cMemberDelegate(C* object, Method method) : m_object(object), m_method(method) {}
    const void* GetObject() const override { return m_object; }
    sMethodId GetMethod() const override
    {
        static_assert(sizeof(Method) <= sizeof(sMethodId));
        sMethodId id{};
        std::memcpy(id.data(), &m_method, sizeof(Method));
        return id;
    }
    void Invoke(T argument) override { (m_object->*m_method)(argument); }

private:
    C* m_object;
    Method m_method;
};

template <class T>
class cFunctionDelegate : public cDelegate<T>
{
public:
    using Function = void (*)(T);
    explicit cFunctionDelegate(Function function) : m_function(function) {}
    const void* GetObject() const override { return reinterpret_cast<const void*>(m_function); }
    sMethodId GetMethod() const override { return sMethodId{}; }
    void Invoke(T argument) override { m_function(argument); }

private:
    Function m_function;
};

template <class C, class T>
cDelegate<T>* MakeMemberDelegate(C* object, void (C::*method)(T))
{
    return new (std::nothrow) cMemberDelegate<C, T>(object, method);
}

template <class T>
cDelegate<T>* MakeFunctionDelegate(void (*function)(T))
{
    return new (std::nothrow) cFunctionDelegate<T>(function);
}

// Equal when both are empty, or both hold delegates bound to the same object and method.
template <class T>
bool DelegatesEqual(const cDelegateRef<T>& a, const cDelegateRef<T>& b)
{
    if (!a || !b) {
        return !a && !b;
    }
    return a->GetObject() == b->GetObject() && a->GetMethod() == b->GetMethod();
}

// Invokes the delegate when the handle holds one.
template <class T>
void InvokeDelegate(const cDelegateRef<T>& handle, T argument)
{
    if (handle) {
        handle->Invoke(argument);
    }
}
