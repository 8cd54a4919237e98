/*
 * Draws the menu's six buttons into an image of their own and finds the button under a point.
 * Drawing uses coordinates inside that image, hit testing those of the window; they differ by the
 * corner of WindowRect, (30, 150). Both step by ButtonPitch, so picture and hot zones stay
 * aligned.
 */
#include "mainwindow/Menu.h"

#include <QPainter>
#include <QString>

#include "drawing/Drawing.h"

namespace {

using namespace MenuLayout;

struct MenuButton {
    const char* Label;
    int LabelX;  // centred by hand
};

// The order gives the index that MenuButtonAt returns and TfrmMain::FormMouseDown switches on.
constexpr std::array<MenuButton, MenuButtons> Buttons{{
    {"Start", 43},
    {"Optionen", 23},
    {"Hilfe", 45},
    {"Highscores", 14},
    {"Info", 44},
    {"Ende", 38},
}};

void DrawMenuButton(QPainter& painter, int index, bool hovered)
{
    const QColor& colour = hovered ? Colours::HoverRed : Colours::Gold;
    const int top = ButtonPitch * index;
    DrawRoundedOutline(painter, 1, top + 1, 120, top + 30, colour);
    const MenuButton& button = Buttons[static_cast<std::size_t>(index)];
    DrawShadowText(painter, button.LabelX, top + 5, QString::fromUtf8(button.Label), colour, 1, 1);
}

}  // namespace

std::optional<int> MenuButtonAt(QPoint windowPoint)
{
    const int x = windowPoint.x();
    const int y = windowPoint.y();
    if (x <= 30 || x >= 150) return std::nullopt;
    for (int i = 0; i < MenuButtons; ++i) {
        const int top = 150 + ButtonPitch * i;
        // Button 1 has top 186 and takes y 187 to 215; y 180 to 186 hits none.
        if (top < y && y < top + 30) return i;
    }
    return std::nullopt;
}

QImage ComposeMenu(const Images& images, const std::array<bool, MenuButtons>& hover)
{
    QImage menuBuffer = MakeBackBuffer(WindowRect.width(), WindowRect.height());
    QPainter painter(&menuBuffer);
    CopyRect(painter, {0, 0}, images.WindowBackground, WindowRect);
    painter.setFont(ArialFont(14, false));
    for (int i = 0; i < MenuButtons; ++i) DrawMenuButton(painter, i, hover[static_cast<std::size_t>(i)]);
    return menuBuffer;
}
