#include "engine/graphics/directx_graphics_object.h"

#include <algorithm>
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

std::vector<cDirectXGraphicsObject*>& List()
{
    static auto* list = new std::vector<cDirectXGraphicsObject*>;
    return *list;
}

template <class Notify>
void Walk(Notify notify)
{
    // The lock is held for the whole walk, so no object is destroyed by another thread in the middle of its
    // call; the walk goes over a copy and checks each entry again, since a call may add or remove objects.
    std::lock_guard lock(ListMutex());
    std::vector<cDirectXGraphicsObject*> snapshot = List();
    for (cDirectXGraphicsObject* object : snapshot) {
        const auto& list = List();
        if (std::find(list.begin(), list.end(), object) != list.end()) {
            notify(*object);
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
    if (std::find(list.begin(), list.end(), object) != list.end()) {
        return false;
    }
    list.push_back(object);
    return true;
}

bool DeviceObjectListRemove(cDirectXGraphicsObject* object)
{
    std::lock_guard lock(ListMutex());
    auto& list = List();
    auto it = std::find(list.begin(), list.end(), object);
    if (it == list.end()) {
        return false;
    }
    list.erase(it);
    return true;
}

bool DeviceObjectListContains(const cDirectXGraphicsObject* object)
{
    std::lock_guard lock(ListMutex());
    const auto& list = List();
    return std::find(list.begin(), list.end(), object) != list.end();
}

std::vector<cDirectXGraphicsObject*> DeviceObjectListSnapshot()
{
    std::lock_guard lock(ListMutex());
    return List();
}

void NotifyDeviceLost()
{
    Walk([](cDirectXGraphicsObject& object) { object.OnDeviceLost(); });
}

void NotifyDeviceReset()
{
    Walk([](cDirectXGraphicsObject& object) { object.OnDeviceReset(); });
}
