#pragma once
// The rough grey stone that covers the window background and, as a small
// seamless tile, the dialogs.

#include <QImage>
#include <cstdint>

namespace Art {

struct StoneLook {
    // The pattern repeats every `period` pixels in both directions (a multiple
    // of 64). A period at least as large as the image gives a surface without
    // visible repetition; a period equal to the image size gives a tile that
    // can be laid side by side without seams.
    int period;
    std::uint64_t seed;
    // Large patches of lighter and darker stone, and cracks, make a wide
    // surface lively but give a small tile away when it is repeated.
    bool patchesAndCracks;
    // Mean brightness, and the strength of light and shadow on the relief.
    double brightness;
    double relief;
};

QImage PaintStone(int width, int height, const StoneLook& look);

}  // namespace Art
