#pragma once
// The main menu: six buttons drawn over the stone background on the left of
// the main window.

#include <QImage>
#include <QPoint>
#include <QRect>

#include <array>
#include <optional>
#include <tuple>

#include "drawing/Images.h"
#include "engine/GameState.h"

// The menu's buttons, from the top down.
enum class MenuButton { Start, Options, Help, HighScores, Info, Exit };
constexpr int MenuButtons = static_cast<int>(MenuButton::Exit) + 1;
static_assert(MenuButtons == std::tuple_size_v<decltype(GameState::MenuHover)>, "one hover flag a button");

namespace MenuLayout {
// MenuBuffer shows the window rectangle (30, 150) 120 x 221.
constexpr QRect WindowRect{30, 150, 120, 221};
constexpr int ButtonPitch = 36;
constexpr int ButtonHeight = 30;
}  // namespace MenuLayout

// The button whose hot zone holds the window point, if any. The zones'
// borders belong to no button.
std::optional<MenuButton> MenuButtonAt(QPoint windowPoint);

// A newly made MenuBuffer with all six buttons, red where hovered, gold elsewhere.
QImage ComposeMenu(const Images& images, const std::array<bool, MenuButtons>& hover);
