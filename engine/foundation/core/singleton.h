#pragma once
// Engine services are singletons created on first use and destroyed newest first at process exit.

class NoCopy
{
public:
    NoCopy() = default;
    NoCopy(const NoCopy&) = delete;
    NoCopy& operator=(const NoCopy&) = delete;
};

class SingletoneBase
{
public:
    SingletoneBase();
    virtual ~SingletoneBase();
};

// Destroys every singleton, newest first; one created meanwhile is destroyed in turn. Runs at exit.
void SingletoneDestroyAll();

template <class T>
class Singletone : public SingletoneBase, public NoCopy
{
public:
    // Not thread-safe on the first call: services are first reached from the main thread.
    static T& Instance()
    {
        if (s_instance == nullptr) {
            s_instance = new T();
        }
        return *s_instance;
    }
    // The instance, or null before the first Instance() call and after its destruction.
    static T* Existing() { return s_instance; }

protected:
    ~Singletone() override
    {
        if (static_cast<Singletone*>(s_instance) == this) {
            s_instance = nullptr;
        }
    }

private:
    static inline T* s_instance = nullptr;
};
