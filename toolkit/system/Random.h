#pragma once

#include <cstdint>

// Pseudo-random integers with a bound N: 0 ... N-1 for N > 0, 0 for N = 0,
// and N+1 ... 0 for N < 0 (a uniform draw scaled by N+1, taken towards minus
// infinity, so 0 only when the raw draw is 0).
int Random(int N);
// Seeds from the clock.
void Randomize();
// A fixed seed, so that a test sees the same sequence every run.
void SetRandSeed(std::uint32_t Seed);
