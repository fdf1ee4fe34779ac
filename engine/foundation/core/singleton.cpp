#include "engine/foundation/core/singleton.h"

#include <cstdlib>
#include <list>

namespace {
// Never freed: it must outlive every static destructor that might still create a singleton.
std::list<SingletoneBase*>& Registry()
{
    static std::list<SingletoneBase*>* registry = [] {
        auto* list = new std::list<SingletoneBase*>();
        std::atexit(SingletoneDestroyAll);
        return list;
    }();
    return *registry;
}

// Builds the registry before main, so the sweep is registered ahead of every service.
[[maybe_unused]] const bool g_registryBuilt = (Registry(), true);
} // namespace

SingletoneBase::SingletoneBase()
{
    Registry().push_front(this);
}

// An object destroyed outside the sweep (a test's own instance) leaves no dangling entry behind.
SingletoneBase::~SingletoneBase()
{
    auto& registry = Registry();
    for (auto it = registry.begin(); it != registry.end(); ++it) {
        if (*it == this) {
            registry.erase(it);
            break;
        }
    }
}

void SingletoneDestroyAll()
{
    auto& registry = Registry();
    while (!registry.empty()) {
        // The destructor unlinks the entry; a singleton it creates lands in front and goes next.
        delete registry.front();
    }
}
