#include "Random.h"

#include <chrono>
#include <random>

namespace {

std::mt19937& Generator() {
    static std::mt19937 Engine;
    return Engine;
}

} // namespace

int Random(int N) {
    // Raw draw U = Draw / 2^32 in [0, 1); the products below are exact.
    const std::uint64_t Draw = Generator()();
    if (N > 0) {
        return static_cast<int>((Draw * static_cast<std::uint64_t>(N)) >> 32);
    }
    if (N == 0) {
        return 0;
    }
    const std::uint64_t Span = -(static_cast<std::int64_t>(N) + 1); // |N + 1|
    // floor(-U * Span) = -ceil(U * Span)
    return -static_cast<int>((Draw * Span + 0xFFFFFFFFu) >> 32);
}

void Randomize() {
    Generator().seed(static_cast<std::uint32_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

void SetRandSeed(std::uint32_t Seed) {
    Generator().seed(Seed);
}
