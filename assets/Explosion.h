#pragma once
// The six frames of a bomb going off, each 20 x 20 on black.

#include <QImage>

namespace Art {

// Frame 0 a small yellow flame, 1 a small red-orange burst, 2 the full
// fiery explosion, 3 a grey cloud of smoke, 4 the smoke fading, 5 nothing.
QImage ExplosionFrame(int frame);

}  // namespace Art
