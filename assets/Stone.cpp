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
    PeriodicNoise warp;     // bends the cracks into jagged lines
    PeriodicNoise crackAmount;
    std::uint64_t grainSeed;
    const StoneLook& look;

    explicit StoneFields(const StoneLook& look)
        : relief(Mix(look.seed + 1), look.period),
          tone(Mix(look.seed + 2), look.period),
          veins(Mix(look.seed + 3), look.period),
          warp(Mix(look.seed + 4), look.period),
          crackAmount(Mix(look.seed + 5), look.period),
          grainSeed(Mix(look.seed + 6)),
          look(look) {}

    // Broad bumps with sharp small-scale roughness on top: the absolute
    // value folds the finer octaves into ridges and pits, as on split rock.
    double Height(double x, double y) const {
        const double broad = relief.Fbm(x, y, 64, 3, 0.5);
        const double rough = std::abs(relief.Fbm(x + 37, y + 11, 16, 4, 0.6) - 0.5);
        return broad * 0.9 + rough * 0.8;
    }
};

// Brightness change from light falling from the top left onto the relief.
double Lighting(const StoneFields& f, int x, int y) {
    const double slope = f.Height(x + 1, y + 1) - f.Height(x - 1, y - 1);
    return -slope * 430.0 * f.look.relief;
}

// Dark thin cracks where the vein field crosses its middle value, bent by a
// fine warp so they run jagged, and only in some areas of the surface.
double Crack(const StoneFields& f, int x, int y) {
    const double wx = x + 10.0 * (f.warp.Fbm(x, y, 8, 2) - 0.5);
    const double wy = y + 10.0 * (f.warp.Fbm(x + 57, y + 23, 8, 2) - 0.5);
    const double vein = f.veins.Fbm(wx, wy, 64, 2, 0.4);
    const double width = 0.004 + 0.010 * f.crackAmount.Value(x + 91, y + 17, 16);
    const double line = 1.0 - SmoothStep(0.0, width, std::abs(vein - 0.5));
    const double presence = SmoothStep(0.52, 0.66, f.crackAmount.Value(x, y, 64));
    return line * presence;
}

// Single light and dark grains that make the surface rough.
double Grain(const StoneFields& f, int x, int y) {
    const double u = HashUnit(f.grainSeed, x, y);
    if (u < 0.03) return -20.0 * (1.0 - u / 0.03);
    if (u > 0.988) return 12.0;
    return (u - 0.5) * 8.0;
}

// A slightly warm grey, like sandstone in shade.
QRgb Tint(double brightness) {
    const double v = std::clamp(brightness, 8.0, 200.0);
    const auto channel = [](double c) { return std::clamp(int(std::lround(c)), 0, 255); };
    return qRgb(channel(v * 1.04), channel(v * 1.0), channel(v * 0.93));
}

QRgb StonePixel(const StoneFields& f, int x, int y) {
    const int px = x % f.relief.Period();
    const int py = y % f.relief.Period();
    double v = f.look.brightness;
    v += Lighting(f, px, py);
    v += Grain(f, px, py);
    if (!f.look.patchesAndCracks) return Tint(v);
    v += (f.tone.Fbm(px, py, 64, 3) - 0.5) * 40.0;
    const double crack = Crack(f, px, py);
    v = v * (1.0 - 0.55 * crack);
    // The lip below and right of a crack catches the light.
    v += 12.0 * Crack(f, px - 1, py - 1) * (1.0 - crack);
    return Tint(v);
}

}  // namespace

QImage PaintStone(int width, int height, const StoneLook& look) {
    const StoneFields fields(look);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) line[x] = StonePixel(fields, x, y);
    }
    return image;
}

}  // namespace Art
