/*
 * Draws the menu picture and maps a window point back to a button. Both directions take a button's
 * top from the same function, so picture and hot zones stay aligned. Neither keeps state: the
 * caller passes in the hover flags and places the finished image.
 */
#include "mainwindow/Menu.h"

#include <QPainter>
#include <QString>

#include <array>

#include "drawing/Drawing.h"

namespace {

using namespace MenuLayout;

struct ButtonLabel {
    const char* Text;
    int X;  // centred by hand
};

// In the order of MenuButton.
constexpr std::array<ButtonLabel, MenuButtons> Labels{{
    {"Start", 43},
    {"Optionen", 23},
    {"Hilfe", 45},
    {"Highscores", 14},
    {"Info", 44},
    {"Ende", 38},
}};

// Within the menu, the top of the button at this place from the top.
constexpr int ButtonTop(int place)
{
    return ButtonPitch * place;
}

void DrawMenuButton(QPainter& painter, int place, bool hovered)
{
    const QColor& colour = hovered ? Colours::HoverRed : Colours::Gold;
    const int top = ButtonTop(place);
    DrawRoundedOutline(painter, 1, top + 1, WindowRect.width(), top + ButtonHeight, colour);
    const ButtonLabel& label = Labels[static_cast<std::size_t>(place)];
    DrawShadowText(painter, label.X, top + 5, QString::fromUtf8(label.Text), colour, 1, 1);
}

}  // namespace

std::optional<MenuButton> MenuButtonAt(QPoint windowPoint)
{
    // From here on coordinates count from the menu's corner: window point (90, 230) becomes (60,
    // 80).
    const QPoint inMenu = windowPoint - WindowRect.topLeft();
    if (inMenu.x() <= 0 || inMenu.x() >= WindowRect.width()) return std::nullopt;
    for (int place = 0; place < MenuButtons; ++place) {
        const int top = ButtonTop(place);
        // Place 2 has top 72, so y 73 to 101 hits it, while 102 to 108 falls in the gap before
        // place 3. The cast needs the enumerators to run from 0 in drawing order.
        if (top < inMenu.y() && inMenu.y() < top + ButtonHeight) return static_cast<MenuButton>(place);
    }
    return std::nullopt;
}

QImage ComposeMenu(const Images& images, const std::array<bool, MenuButtons>& hover)
{
    QImage menuBuffer = MakeBackBuffer(WindowRect.width(), WindowRect.height());
    QPainter painter(&menuBuffer);
    CopyRect(painter, {0, 0}, images.WindowBackground, WindowRect);
    // Set once here, since DrawMenuButton writes its label in whatever font the painter holds.
    painter.setFont(ArialFont(14, false));
    for (int place = 0; place < MenuButtons; ++place)
        DrawMenuButton(painter, place, hover[static_cast<std::size_t>(place)]);
    return menuBuffer;
}
