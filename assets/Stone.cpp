#include "assets/Stone.h"

#include <QColor>
#include <algorithm>
#include <cmath>

#include "assets/Noise.h"

namespace Art {
namespace {

// The separate fields the stone is built from, each with a seed of its own so
// that they do not line up.
struct StoneFields {
    PeriodicNoise relief;   // height of the surface, lit from the top left
    PeriodicNoise tone;     // large patches of lighter and darker stone
    PeriodicNoise veins;    // contour lines of this field become the cracks
    PeriodicNoise crackAmount;
    std::uint64_t grainSeed;

    StoneFields(std::uint64_t seed, int period)
        : relief(Mix(seed + 1), period),
          tone(Mix(seed + 2), period),
          veins(Mix(seed + 3), period),
          crackAmount(Mix(seed + 4), period),
          grainSeed(Mix(seed + 5)) {}

    double Height(double x, double y) const { return relief.Fbm(x, y, 32, 5, 0.55); }
};

// Brightness change from light falling from the top left onto the relief.
double Lighting(const StoneFields& f, int x, int y) {
    const double slope = f.Height(x + 1, y + 1) - f.Height(x - 1, y - 1);
    return -slope * 520.0;
}

// Dark thin cracks where the vein field crosses its middle value, only in
// some areas of the surface.
double Crack(const StoneFields& f, int x, int y) {
    const double vein = f.veins.Fbm(x, y, 64, 3, 0.45);
    const double distance = std::abs(vein - 0.5);
    const double line = 1.0 - SmoothStep(0.0, 0.012, distance);
    const double presence = SmoothStep(0.50, 0.62, f.crackAmount.Value(x, y, 64));
    return line * presence;
}

// Single light and dark grains that make the surface rough.
double Grain(const StoneFields& f, int x, int y) {
    const double u = HashUnit(f.grainSeed, x, y);
    if (u < 0.035) return -22.0 * (1.0 - u / 0.035);
    if (u > 0.985) return 14.0;
    return (u - 0.5) * 9.0;
}

QRgb StonePixel(const StoneFields& f, int x, int y) {
    const int px = x % f.relief.Period();
    const int py = y % f.relief.Period();
    double v = 82.0;
    v += (f.tone.Fbm(px, py, 64, 3) - 0.5) * 46.0;
    v += Lighting(f, px, py);
    v += Grain(f, px, py);
    v -= 34.0 * Crack(f, px, py);
    // The lip below and right of a crack catches the light.
    v += 10.0 * Crack(f, px - 1, py - 1) * (1.0 - Crack(f, px, py));
    v = std::clamp(v, 8.0, 200.0);
    // A slightly warm grey, like sandstone in shade.
    const auto channel = [](double c) { return std::clamp(int(std::lround(c)), 0, 255); };
    return qRgb(channel(v * 1.04), channel(v * 1.0), channel(v * 0.93));
}

}  // namespace

QImage PaintStone(int width, int height, int period, std::uint64_t seed) {
    const StoneFields fields(seed, period);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) line[x] = StonePixel(fields, x, y);
    }
    return image;
}

}  // namespace Art
