#include "engine/foundation/math/random.h"

#include <chrono>

namespace {

// A 64-bit linear congruential generator; its high bits are well mixed, so a draw takes 15 of them.
std::uint64_t g_state = 1;

} // namespace

void SeedRandom()
{
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    SeedRandomWith(static_cast<std::uint32_t>(seconds.count()));
}

void SeedRandomWith(std::uint32_t seed)
{
    g_state = seed;
}

int Random()
{
    g_state = g_state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>((g_state >> 48) & 0x7FFFu);
}

float RandomUnit()
{
    return static_cast<float>(Random()) / 32767.0f;
}

float RandomRange(float a, float b)
{
    if (a >= b) {
        return a;
    }
    return a + RandomUnit() * (b - a);
}
