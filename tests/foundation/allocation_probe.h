#pragma once
// Records the largest single heap allocation made on this thread while a probe is alive, so a test can show
// that a hostile length in a file never turns into a big allocation.

#include <cstddef>

class cAllocationProbe
{
public:
    cAllocationProbe();
    ~cAllocationProbe();
    cAllocationProbe(const cAllocationProbe&) = delete;
    cAllocationProbe& operator=(const cAllocationProbe&) = delete;

    std::size_t Largest() const;
};
