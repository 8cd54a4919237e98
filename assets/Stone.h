#pragma once
// The rough grey stone that covers the window background and, as a small
// seamless tile, the dialogs.

#include <QImage>
#include <cstdint>

namespace Art {

// A stone surface of the given size whose pattern repeats every `period`
// pixels in both directions (a multiple of 64). A period at least as large as
// the image gives a surface without visible repetition; a period equal to the
// image size gives a tile that can be laid side by side without seams.
QImage PaintStone(int width, int height, int period, std::uint64_t seed);

}  // namespace Art
