#pragma once
// Objects holding device memory that a device reset destroys join the device object list, which the reset
// walks: each is told before the reset that its memory goes, and after it that it may make it again.

#include <vector>

class cDirectXGraphicsObject
{
public:
    cDirectXGraphicsObject() = default;
    cDirectXGraphicsObject(const cDirectXGraphicsObject&) = delete;
    cDirectXGraphicsObject& operator=(const cDirectXGraphicsObject&) = delete;
    // Leaves the device object list.
    virtual ~cDirectXGraphicsObject();
    virtual void OnDeviceLost() {}
    virtual void OnDeviceReset() {}
};

// Appends the object unless it is listed already; true when added. Any thread.
bool DeviceObjectListAdd(cDirectXGraphicsObject* object);
// Unlinks the object; true when it was listed. Any thread.
bool DeviceObjectListRemove(cDirectXGraphicsObject* object);
bool DeviceObjectListContains(const cDirectXGraphicsObject* object);
std::vector<cDirectXGraphicsObject*> DeviceObjectListSnapshot();

// Tells every listed object, in list order, of a device loss or of a reset (main thread). Loading threads may
// add and remove objects meanwhile: an object added during the walk is not told; one removed is skipped.
void NotifyDeviceLost();
void NotifyDeviceReset();
