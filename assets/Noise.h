#pragma once
// Deterministic randomness for the artwork. The committed sprite sheet must
// come out byte for byte the same on every run, so every random number is
// derived here from fixed seeds; the standard library's distributions are not
// used because their output differs between library implementations.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Art {

// The finaliser of SplitMix64: a good 64-bit bit mixer.
constexpr std::uint64_t Mix(std::uint64_t z) {
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A number in [0, 1) fixed by a seed and two integer coordinates.
inline double HashUnit(std::uint64_t seed, int x, int y) {
    const std::uint64_t packed = (std::uint64_t(std::uint32_t(x)) << 32) | std::uint32_t(y);
    return double(Mix(seed ^ Mix(packed)) >> 11) * 0x1.0p-53;
}

// A small sequential generator for scattering details (sparks, debris).
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    double Unit() { return double(Mix(state_++) >> 11) * 0x1.0p-53; }
    double Between(double low, double high) { return low + (high - low) * Unit(); }

private:
    std::uint64_t state_;
};

inline double SmoothStep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Value noise on a square lattice that repeats every `period` pixels, so a
// texture made from it can be laid side by side without seams. Every cell
// size used must divide the period.
class PeriodicNoise {
public:
    PeriodicNoise(std::uint64_t seed, int period) : seed_(seed), period_(period) {}

    // Smooth noise in [0, 1) with lattice points every `cell` pixels.
    double Value(double x, double y, int cell) const {
        const int lattice = period_ / cell;
        const double u = x / cell;
        const double v = y / cell;
        const double fu = std::floor(u);
        const double fv = std::floor(v);
        const int x0 = Wrap(int(fu), lattice);
        const int y0 = Wrap(int(fv), lattice);
        const int x1 = Wrap(x0 + 1, lattice);
        const int y1 = Wrap(y0 + 1, lattice);
        const double sx = SmoothStep(0.0, 1.0, u - fu);
        const double sy = SmoothStep(0.0, 1.0, v - fv);
        const std::uint64_t octaveSeed = Mix(seed_ + std::uint64_t(cell));
        const double top = Lerp(HashUnit(octaveSeed, x0, y0), HashUnit(octaveSeed, x1, y0), sx);
        const double bottom = Lerp(HashUnit(octaveSeed, x0, y1), HashUnit(octaveSeed, x1, y1), sx);
        return Lerp(top, bottom, sy);
    }

    // Fractal sum of octaves from `largestCell` down, each half the size and
    // `gain` times the weight of the one before; the result stays in [0, 1).
    double Fbm(double x, double y, int largestCell, int octaves, double gain = 0.5) const {
        double sum = 0.0;
        double weight = 1.0;
        double total = 0.0;
        int cell = largestCell;
        for (int octave = 0; octave < octaves && cell >= 1; ++octave, cell /= 2) {
            sum += weight * Value(x, y, cell);
            total += weight;
            weight *= gain;
        }
        return sum / total;
    }

    int Period() const { return period_; }

private:
    static int Wrap(int i, int n) { return ((i % n) + n) % n; }
    static double Lerp(double a, double b, double t) { return a + (b - a) * t; }

    std::uint64_t seed_;
    int period_;
};

}  // namespace Art
