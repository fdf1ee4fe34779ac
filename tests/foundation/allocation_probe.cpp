/*
 * Replaces the program's global new and delete, so that while a probe object lives the largest
 * size requested on its thread is remembered. The forms of new all go through Allocate, which
 * consults a thread-local flag and maximum; the probe's constructor and destructor switch them.
 */
#include "allocation_probe.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool t_probing = false;
thread_local std::size_t t_largest = 0;

void* Allocate(std::size_t size)
{
    // Noted before malloc is tried, so a huge request that fails still counts.
    if (t_probing && size > t_largest) {
        t_largest = size;
    }
    // malloc(0) may return null, which would be mistaken for a failure here.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

} // namespace

// Replacing the global operators is the only portable hook into every allocation of the standard containers.
void* operator new(std::size_t size)
{
    return Allocate(size);
}

void* operator new[](std::size_t size)
{
    return Allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

cAllocationProbe::cAllocationProbe()
{
    // One probe at a time per thread: a second would clear this maximum.
    t_largest = 0;
    t_probing = true;
}

cAllocationProbe::~cAllocationProbe()
{
    t_probing = false;
}

std::size_t cAllocationProbe::Largest() const
{
    return t_largest;
}
