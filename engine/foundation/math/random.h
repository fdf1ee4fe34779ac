#pragma once
// The program's one sequence of random numbers, 0..32767 per draw. Only the main thread draws.

#include <cstdint>

// Seeds the sequence from the calendar time in seconds; start-up calls it once.
void SeedRandom();
// Seeds the sequence with a fixed value, so that a test sees the same numbers every run.
void SeedRandomWith(std::uint32_t seed);
// The next raw value, 0 to 32767.
int Random();
// The next raw value / 32767: 0 to 1, both ends included.
float RandomUnit();
// a when a >= b (nothing is drawn); otherwise a + RandomUnit() * (b - a).
float RandomRange(float a, float b);
