#pragma once
// Hand-made capital letters for the logo, the panel captions and the letter
// tile. They are pen strokes of our own, not a system font, so the sheet looks
// the same whatever fonts a machine has installed.

#include <QPainterPath>
#include <cstdint>
#include <string_view>

namespace Art {

struct LetteringStyle {
    double capHeight;    // height of the letters' centre lines in pixels
    double strokeWidth;  // pen width in pixels; the letters grow by it
    double spacing;      // gap between letters in pixels
    double slant = 0.0;  // forward lean, horizontal shift per pixel of height
    double wobble = 0.0; // largest random displacement of a stroke point
    double bounce = 0.0; // largest random lift or drop of a letter in pixels
    double tilt = 0.0;   // largest random turn of a letter in degrees
    std::uint64_t seed = 0;
};

// The outline of the text as one filled shape, with its top-left corner at
// (0, 0). Only the capitals that the artwork needs are known; others are an
// error in the generator and abort it.
QPainterPath LetteringOutline(std::string_view text, const LetteringStyle& style);

}  // namespace Art
