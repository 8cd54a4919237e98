// The main menu's buttons and their hot zones.
#include <QPainter>

#include <gtest/gtest.h>

#include "drawing/Drawing.h"
#include "mainwindow/Menu.h"
#include "tests/widgets/PixelSupport.h"

namespace {

// Tests the menu from two sides: which button a point hits, and which pixels the composed menu
// shows. Hit points are in window coordinates, while the composed picture has its own origin,
// which lies at (30, 150) in the window. The picture tests run once per button index and compare
// the composed menu with sampled edges, with colour counts and with a reference drawn step by step
// from the label table.
struct ZoneCase {
    QPoint At;
    std::optional<MenuButton> Button;
};

class HotZoneTest : public ::testing::TestWithParam<ZoneCase> {};

// Zone i has its borders at x 30 and 150 and at y 150 + 36 i and 180 + 36 i, and the borders
// themselves miss. For Exit, i = 5, they lie at 330 and 360, so 331 and 359 hit.
TEST_P(HotZoneTest, OnlyPointsStrictlyInsideAZoneHitItsButton)
{
    EXPECT_EQ(MenuButtonAt(GetParam().At), GetParam().Button);
}

INSTANTIATE_TEST_SUITE_P(
    Points, HotZoneTest,
    ::testing::Values(ZoneCase{{90, 165}, MenuButton::Start}, ZoneCase{{90, 201}, MenuButton::Options},
                      ZoneCase{{90, 237}, MenuButton::Help}, ZoneCase{{90, 273}, MenuButton::HighScores},
                      ZoneCase{{90, 309}, MenuButton::Info}, ZoneCase{{90, 345}, MenuButton::Exit},
                      // the corners just inside
                      ZoneCase{{31, 151}, MenuButton::Start}, ZoneCase{{149, 179}, MenuButton::Start},
                      ZoneCase{{31, 331}, MenuButton::Exit}, ZoneCase{{149, 359}, MenuButton::Exit},
                      // the borders
                      ZoneCase{{30, 165}, std::nullopt}, ZoneCase{{150, 165}, std::nullopt},
                      ZoneCase{{90, 150}, std::nullopt}, ZoneCase{{90, 180}, std::nullopt},
                      ZoneCase{{90, 330}, std::nullopt}, ZoneCase{{90, 360}, std::nullopt},
                      // the gaps between the buttons and beyond them
                      ZoneCase{{90, 183}, std::nullopt}, ZoneCase{{90, 186}, std::nullopt},
                      ZoneCase{{90, 216}, std::nullopt}, ZoneCase{{90, 365}, std::nullopt},
                      ZoneCase{{10, 165}, std::nullopt}, ZoneCase{{300, 165}, std::nullopt}));

struct LabelCase {
    const char* Text;
    int X;
};

// Indexed by button number, so the order must follow the menu from top to bottom. X belongs to the
// black copy of the label; the coloured one lies a pixel further left.
const LabelCase Labels[MenuButtons] = {{"Start", 43}, {"Optionen", 23}, {"Hilfe", 45},
                                       {"Highscores", 14}, {"Info", 44}, {"Ende", 38}};

class MenuButtonTest : public ::testing::TestWithParam<int> {
protected:
    // Counts exact matches only, so pixels blended at the edge of a letter are left out.
    static int Count(const QImage& image, QRect area, const QColor& colour)
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) count += At(image, x, y) == colour ? 1 : 0;
        return count;
    }
};

TEST_P(MenuButtonTest, TheHoveredButtonIsRedAndAllOthersGold)
{
    const int hovered = GetParam();
    std::array<bool, MenuButtons> hover{};
    hover[static_cast<std::size_t>(hovered)] = true;
    const QImage menu = ComposeMenu(SheetImages(), hover);
    ASSERT_EQ(menu.size(), QSize(120, 221));
    for (int i = 0; i < MenuButtons; ++i) {
        const QColor& colour = i == hovered ? Colours::HoverRed : Colours::Gold;
        const QColor& other = i == hovered ? Colours::Gold : Colours::HoverRed;
        const int top = 36 * i;
        // The outline: 2-pixel edges covering x 0..119 and y top..top+29.
        for (QPoint edge : {QPoint(0, top + 15), QPoint(1, top + 15), QPoint(118, top + 15), QPoint(119, top + 15),
                            QPoint(60, top), QPoint(60, top + 1), QPoint(60, top + 28), QPoint(60, top + 29)})
            EXPECT_EQ(At(menu, edge.x(), edge.y()), colour) << "button " << i << " at " << edge.x() << ", " << edge.y();
        // Covers x 3 to 116 and rows top + 3 to top + 26, clear of the two-pixel edges, so what is
        // counted in the button's colour comes from the label.
        const QRect inside(3, top + 3, 114, 24);
        EXPECT_GT(Count(menu, inside, colour), 20) << "button " << i;
        EXPECT_EQ(Count(menu, inside, other), 0) << "button " << i;
    }
}

// The menu drawn by hand from the table: background, outline from (1, 36 i + 1)
// to (120, 36 i + 30), the label in black at (label x, 36 i + 5) and in the
// button's colour one pixel up and left.
QImage MenuFromTable(int hovered, bool withLabels)
{
    QImage menu = MakeBackBuffer(120, 221);
    QPainter painter(&menu);
    painter.drawImage(QPoint(0, 0), SheetImages().WindowBackground, QRect(30, 150, 120, 221));
    painter.setFont(ArialFont(14, false));
    for (int i = 0; i < MenuButtons; ++i) {
        const QColor& colour = i == hovered ? Colours::HoverRed : Colours::Gold;
        DrawRoundedOutline(painter, 1, 36 * i + 1, 120, 36 * i + 30, colour);
        if (!withLabels) continue;
        // The black copy goes first: where the two overlap, the coloured one must win.
        DrawText(painter, Labels[i].X, 36 * i + 5, Labels[i].Text, Colours::Black);
        DrawText(painter, Labels[i].X - 1, 36 * i + 4, Labels[i].Text, colour);
    }
    return menu;
}

TEST_P(MenuButtonTest, TheMenuIsTheTableDrawnWithTheHoveredButtonRed)
{
    std::array<bool, MenuButtons> hover{};
    hover[static_cast<std::size_t>(GetParam())] = true;
    EXPECT_EQ(ImageDiff(ComposeMenu(SheetImages(), hover), MenuFromTable(GetParam(), true)), std::nullopt);
}

TEST_P(MenuButtonTest, TheLabelXValuesCentreTheLabels)
{
    const int i = GetParam();
    const QImage menu = ComposeMenu(SheetImages(), {});
    // An index of -1 matches no button, so all outlines are gold as in the composed menu, and only
    // label pixels can differ.
    const QImage unlabelled = MenuFromTable(-1, false);
    // Starts as a null rectangle, which the union ignores, and grows to the box around both copies
    // of the label. If no pixel differed, left 0 and right -1 would give a centre of -0.5 and fail
    // the check against 60.
    QRect label;
    for (int y = 36 * i; y < 36 * i + 30; ++y)
        for (int x = 0; x < 120; ++x)
            if (At(menu, x, y) != At(unlabelled, x, y)) label |= QRect(x, y, 1, 1);
    EXPECT_NEAR((label.left() + label.right()) / 2.0, 60, 3.0);
    EXPECT_NEAR((label.top() + label.bottom()) / 2.0, 36 * i + 15, 3.0);
}

// The end of the range is excluded, so the indices run from 0 to MenuButtons - 1.
INSTANTIATE_TEST_SUITE_P(Buttons, MenuButtonTest, ::testing::Range(0, MenuButtons));

TEST(MenuTest, TheMenuLiesOnTheStoneBackground)
{
    // Between and beside the buttons the menu shows the background.
    const QImage menu = ComposeMenu(SheetImages(), {});
    // Button 0 ends at row 29 and button 1 starts at 36, so 31, 33 and 35 lie in the gap. Button 5
    // ends at 209, which leaves 210 to 220 as plain background.
    for (int y : {31, 33, 35, 210, 220})
        for (int x = 0; x < 120; ++x)
            ASSERT_EQ(At(menu, x, y), At(SheetImages().WindowBackground, x + 30, y + 150)) << x << ", " << y;
}

}  // namespace
