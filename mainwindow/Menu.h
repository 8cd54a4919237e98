#pragma once
// The main menu: six buttons drawn over the stone background on the left of
// the main window.

#include <QImage>
#include <QPoint>
#include <QRect>

#include <array>
#include <optional>

#include "drawing/Images.h"
#include "engine/GameState.h"

namespace MenuLayout {
// MenuBuffer shows the window rectangle (30, 150) 120 x 221.
constexpr QRect WindowRect{30, 150, 120, 221};
constexpr int ButtonPitch = 36;
}  // namespace MenuLayout

// The button whose hot zone holds the window point, if any. The zones'
// borders belong to no button.
std::optional<int> MenuButtonAt(QPoint windowPoint);

// A newly made MenuBuffer with all six buttons, red where hovered, gold elsewhere.
QImage ComposeMenu(const Images& images, const std::array<bool, MenuButtons>& hover);
