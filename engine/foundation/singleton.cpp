#include "engine/foundation/singleton.h"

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

SingletoneBase::~SingletoneBase() = default;

void SingletoneDestroyAll()
{
    auto& registry = Registry();
    while (!registry.empty()) {
        SingletoneBase* newest = registry.front();
        delete newest;
        // The destructor may have pushed a new singleton in front; unlink exactly the one deleted.
        for (auto it = registry.begin(); it != registry.end(); ++it) {
            if (*it == newest) {
                registry.erase(it);
                break;
            }
        }
    }
}
