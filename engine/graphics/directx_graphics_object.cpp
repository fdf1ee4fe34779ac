#include "engine/graphics/directx_graphics_object.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

namespace {

// Loading threads create render targets, dynamic buffers and effects while the main thread may walk the
// list in a reset, so the list has a lock. It is recursive: an object told of a reset may create others.
// Both are never freed: singletons holding listed objects are destroyed after static destructors ran.
std::recursive_mutex& ListMutex()
{
    static auto* mutex = new std::recursive_mutex;
    return *mutex;
}

// Each entry carries a serial number: an object made during a walk at a freed object's address is a new
// entry, and the walk must not tell it.
struct sListEntry
{
    cDirectXGraphicsObject* object;
    std::uint64_t serial;
};

std::vector<sListEntry>& List()
{
    static auto* list = new std::vector<sListEntry>;
    return *list;
}

std::uint64_t g_nextSerial = 1;

auto FindEntry(std::vector<sListEntry>& list, const cDirectXGraphicsObject* object)
{
    return std::find_if(list.begin(), list.end(), [object](const sListEntry& e) { return e.object == object; });
}

template <class Notify>
void Walk(Notify notify)
{
    // The lock is held for the whole walk, so no object is destroyed by another thread in the middle of its
    // call; the walk goes over a copy and checks each entry again, since a call may add or remove objects.
    std::lock_guard lock(ListMutex());
    std::vector<sListEntry> snapshot = List();
    for (const sListEntry& entry : snapshot) {
        auto& list = List();
        auto it = FindEntry(list, entry.object);
        if (it != list.end() && it->serial == entry.serial) {
            notify(*entry.object);
        }
    }
}

} // namespace

cDirectXGraphicsObject::~cDirectXGraphicsObject()
{
    DeviceObjectListRemove(this);
}

bool DeviceObjectListAdd(cDirectXGraphicsObject* object)
{
    if (object == nullptr) {
        return false;
    }
    std::lock_guard lock(ListMutex());
    auto& list = List();
    if (FindEntry(list, object) != list.end()) {
        return false;
    }
    list.push_back({object, g_nextSerial++});
    return true;
}

bool DeviceObjectListRemove(cDirectXGraphicsObject* object)
{
    std::lock_guard lock(ListMutex());
    auto& list = List();
    auto it = FindEntry(list, object);
    if (it == list.end()) {
        return false;
    }
    list.erase(it);
    return true;
}

bool DeviceObjectListContains(const cDirectXGraphicsObject* object)
{
    std::lock_guard lock(ListMutex());
    auto& list = List();
    return FindEntry(list, object) != list.end();
}

std::vector<cDirectXGraphicsObject*> DeviceObjectListSnapshot()
{
    std::lock_guard lock(ListMutex());
    std::vector<cDirectXGraphicsObject*> objects;
    objects.reserve(List().size());
    for (const sListEntry& entry : List()) {
        objects.push_back(entry.object);
    }
    return objects;
}

void NotifyDeviceLost()
{
    Walk([](cDirectXGraphicsObject& object) { object.OnDeviceLost(); });
}

void NotifyDeviceReset()
{
    Walk([](cDirectXGraphicsObject& object) { object.OnDeviceReset(); });
}
