// The start-game, exit and name-entry dialogs on the shared dialog frame:
// size and place, buttons and their strict bounds, hover and pointer, keys,
// results, and the main window's hatch around every showing; and the
// buttons of the options dialog with theirs.
#include <QClipboard>
#include <QLineEdit>
#include <QPainter>
#include <QStyleHints>

#include <unistd.h>

#include <cstdio>
#include <optional>

#include "dialogs/StartGameDlg.h"
#include "drawing/BuiltInFont.h"
#include "drawing/Drawing.h"
#include "highscores/HighScoreFile.h"
#include "highscores/HighScoreNames.h"
#include "highscores/InputName.h"
#include "highscores/Windows1252.h"
#include "tests/widgets/DialogPixels.h"
#include "tests/widgets/DialogTestSupport.h"
#include "tests/widgets/PixelSupport.h"

namespace {

// How each dialog is opened from the main window.
enum class Which { StartGame, Exit, InputName, Options };

// Each way in is meant to run inside the first callable given to WhileOpen, with the checks and
// the closing in the second. The start-game call hands back its result, so it returns only once
// the dialog has gone. Exit and Options go through real input on the main window, so these cases
// also depend on its key handling and on the place of its menu buttons.
void Open(TfrmMain& window, Which which)
{
    switch (which) {
    case Which::StartGame: window.ShowStartGameDialog(); break;
    case Which::Exit: QTest::keyClick(&window, Qt::Key_Escape); break;
    case Which::InputName:
        // The name dialog is shown here without a game having ended, so the flag behind the main
        // window's hatch is set by hand. The tests that open it this way still expect the flag to
        // be false after closing.
        window.State().DialogOpen = true;
        window.InputName().ShowModal();
        break;
    case Which::Options: QTest::mousePress(&window, Qt::LeftButton, {}, {90, 201}); break;
    }
}

// Closes each dialog the way that always works for it.
void Close(QDialog& dialog, Which which)
{
    // Each point is the centre of its button's outline: OK of the start-game dialog runs from
    // (160, 110) to (280, 140), which gives (220, 125). The exit dialog must be left through
    // "Nein", because "Ja" ends the whole program and the test run with it.
    const QPoint button = which == Which::StartGame ? QPoint(220, 125)  // OK
                          : which == Which::Exit    ? QPoint(110, 85)   // Nein
                          : which == Which::Options ? QPoint(80, 165)   // Abbruch
                                                    : QPoint(175, 127);  // OK
    // A press without a release is enough, since the buttons act on the press.
    QTest::mousePress(&dialog, Qt::LeftButton, {}, button);
}

// The mask drops the alpha byte, so only red, green and blue are compared. The match is exact: a
// pixel blended with the background at a letter's edge does not count.
bool IsGold(QRgb p)
{
    return (p & RGB_MASK) == (Colours::Gold.rgb() & RGB_MASK);
}
bool IsBlack(QRgb p)
{
    return (p & RGB_MASK) == 0;
}

// Bounding box of the pixels in `area` that pass `test`.
QRect BoxOf(const QImage& image, QRect area, bool (*test)(QRgb))
{
    // A null rectangle united with a pixel gives just that pixel, so the first hit starts the box.
    // With no hit the box stays null, with left 0 and right -1.
    QRect box;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence the <=
    // in both loops.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(image.pixel(x, y))) box |= QRect(x, y, 1, 1);
    return box;
}

// One dialog's expected look. The sizes and offsets are pixels of the dialog, and the title is
// UTF-8.
struct DialogCase {
    const char* Name;
    Which Dialog;
    QSize Size;
    int TitleY;  // the black copy's top
    // How far the gold copy stands left of (x) and above (y) the black one; both are positive
    // numbers that the checks subtract.
    QPoint TitleOffset;
    const char* Title;
    bool Bold;
    // Whether the main window is hatched while the dialog is up. The start-game dialog is the one
    // in the table that leaves it plain.
    bool Hatched;
    int TitleBand;  // rows below the title's top that hold nothing else
};

class EachDialogTest : public DialogTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(EachDialogTest, IsCentredOnTheMainWindowWithItsSizeFrameAndTitle)
{
    const DialogCase c = GetParam();
    // The second callable runs while the dialog is up and has to close it at its end, after all
    // pictures have been taken.
    WhileOpen([&] { Open(Window, c.Dialog); },
              [&](QDialog& dialog) {
                  EXPECT_EQ(dialog.size(), c.Size);
                  const QRect main = Window.frameGeometry();
                  // Both sizes are halved separately and each half is truncated, which is not the
                  // same as halving the difference when one size is odd. The frame geometry is
                  // used because the position is one on the screen.
                  EXPECT_EQ(dialog.frameGeometry().topLeft(),
                            QPoint(main.left() + main.width() / 2 - c.Size.width() / 2,
                                   main.top() + main.height() / 2 - c.Size.height() / 2));
                  EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
                  EXPECT_EQ(Window.State().DialogOpen, c.Hatched);
                  // Pixel (10, 0) is one that the hatch paints black; without a hatch the
                  // background image shows through at the same coordinates.
                  EXPECT_EQ(At(OnScreen(Window), 10, 0), c.Hatched ? Colours::Black : SheetImages().WindowBackground.pixelColor(10, 0));

                  const QImage shown = OnScreen(dialog);
                  const int w = c.Size.width();
                  const int h = c.Size.height();
                  for (const QPoint corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1),
                                              QPoint(w / 2, 0), QPoint(0, h / 2)})
                      EXPECT_EQ(At(shown, corner.x(), corner.y()), Colours::Gold) << corner.x() << ", " << corner.y();
                  // (1, 1) already shows the texture, so the gold frame is one pixel wide and the
                  // texture is laid from the dialog's own corner, not from inside the frame.
                  EXPECT_EQ(At(shown, 1, 1), SheetImages().DialogTexture.pixelColor(1, 1));
                  // Column 129 has to show the texture's column 1 again: the texture repeats
                  // across the dialog, here 128 columns further on.
                  EXPECT_EQ(At(shown, 129, 2), SheetImages().DialogTexture.pixelColor(1, 2));

                  // The title: centred, its gold copy up and left of the black one by the offset.
                  const QRect band(1, c.TitleY - 3, w - 2, c.TitleBand);
                  // The band leaves out columns 0 and w - 1, whose gold frame would otherwise
                  // stretch the box to the dialog's full width. For the start-game dialog it
                  // covers rows 14 to 41, which is 28 rows from three above the black copy's top.
                  const QRect gold = BoxOf(shown, band, IsGold);
                  const QRect black = BoxOf(shown, band, IsBlack);
                  // Measuring text needs a painter with the font set, but nothing is drawn, so a
                  // single pixel will do.
                  QImage measure = MakeBackBuffer(1, 1);
                  QPainter painter(&measure);
                  painter.setFont(ArialFont(14, c.Bold));
                  const int textLeft = w / 2 - TextWidth(painter, QString::fromUtf8(c.Title)) / 2;
                  // Two pixels of tolerance, because a letter's first solid pixel need not lie
                  // exactly at the place where its text starts.
                  EXPECT_NEAR(gold.left(), textLeft - c.TitleOffset.x(), 2);
                  // Both copies have the same shape, so their right ends differ by exactly the
                  // offset. The right side is the one to compare: the black copy sticks out there,
                  // while the gold one can cover parts of it further left.
                  EXPECT_EQ(black.right() - gold.right(), c.TitleOffset.x());
                  // The text's top is above its first inked row, by up to five rows here. For the
                  // start-game dialog the gold copy starts at 17 - 2 = 15, so its first gold row
                  // may be anywhere from 15 to 20.
                  EXPECT_GE(gold.top(), c.TitleY - c.TitleOffset.y());
                  EXPECT_LE(gold.top(), c.TitleY - c.TitleOffset.y() + 5);
                  Close(dialog, c.Dialog);
              });
    // Closing has to clear the flag and also repaint the main window, so the flag and the pixel
    // are both looked at.
    EXPECT_FALSE(Window.State().DialogOpen);
    EXPECT_EQ(At(OnScreen(Window), 10, 0), SheetImages().WindowBackground.pixelColor(10, 0));
}

// The last argument turns Name into part of the test's name, so GoogleTest needs it to be unique
// within the table and made of plain letters, digits or underscores. The same holds for the other
// tables below.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, EachDialogTest,
    ::testing::Values(
        DialogCase{"StartGame", Which::StartGame, {300, 150}, 17, {2, 2}, "Wie möchten Sie spielen?", true, false, 28},
        DialogCase{"Exit", Which::Exit, {370, 120}, 30, {2, 1}, "Möchten Sie das Spiel wirklich beenden?", false, true, 30},
        DialogCase{"InputName", Which::InputName, {350, 154}, 20, {1, 1}, "Sie haben einen Highscore erreicht!", false,
                   true, 20}),
    [](const auto& info) { return std::string(info.param.Name); });

// Checks the arithmetic on bare widgets with odd sizes. Across, 606 / 2 - 535 / 2 is 303 - 267 =
// 36, so the dialog starts at 100 + 36 = 136; half of the difference, 71 / 2, would give 35.
TEST(CenterOnMainWindowTest, TruncatesAndFollowsAMainWindowPartlyOffScreen)
{
    QWidget main(nullptr, Qt::FramelessWindowHint);
    QWidget dialog(nullptr, Qt::FramelessWindowHint);
    main.setGeometry(100, 50, 606, 471);
    CenterOnMainWindow(dialog, main, 535, 265);
    EXPECT_EQ(dialog.geometry(), QRect(136, 50 + 235 - 132, 535, 265));
    // With the main window partly off the screen the dialog follows it to negative coordinates,
    // here (-364, -197), and is not pushed back onto the screen.
    main.setGeometry(-400, -300, 606, 471);
    CenterOnMainWindow(dialog, main, 535, 265);
    EXPECT_EQ(dialog.geometry().topLeft(), QPoint(-400 + 303 - 267, -300 + 235 - 132));
}

// One press on a dialog and whether it closes it. At is in the dialog's own coordinates.
struct PressCase {
    const char* Name;
    Which Dialog;
    QPoint At;
    Qt::MouseButton Button;
    bool Closes;
};

class PressTest : public DialogTest, public ::testing::WithParamInterface<PressCase> {};

// The outline itself does not belong to the button. "Nein" is outlined from (50, 70) to (170,
// 100), so it takes presses from (51, 71) to (169, 99), with whichever mouse button.
TEST_P(PressTest, OnlyPressesStrictlyInsideAButtonAct)
{
    const PressCase c = GetParam();
    WhileOpen([&] { Open(Window, c.Dialog); },
              [&](QDialog& dialog) {
                  QTest::mousePress(&dialog, c.Button, {}, c.At);
                  EXPECT_EQ(dialog.isVisible(), !c.Closes);
                  // A dialog that the press left open still has to be closed, or the call that
                  // opened it would not return.
                  if (dialog.isVisible()) Close(dialog, c.Dialog);
              });
}

// The edge cases lie on an outline and the closing ones just inside a corner, so a bound that is
// off by one fails in one direction or the other. "Ja" is pressed only on its edge here: a press
// inside it would end the test program.
INSTANTIATE_TEST_SUITE_P(
    Presses, PressTest,
    ::testing::Values(PressCase{"ExitNeinLeftEdge", Which::Exit, {50, 85}, Qt::LeftButton, false},
                      PressCase{"ExitNeinRightEdge", Which::Exit, {170, 85}, Qt::LeftButton, false},
                      PressCase{"ExitNeinTopEdge", Which::Exit, {110, 70}, Qt::LeftButton, false},
                      PressCase{"ExitNeinBottomEdge", Which::Exit, {110, 100}, Qt::LeftButton, false},
                      PressCase{"ExitJaLeftEdge", Which::Exit, {190, 85}, Qt::RightButton, false},
                      PressCase{"ExitNeinRight", Which::Exit, {51, 71}, Qt::RightButton, true},
                      PressCase{"ExitNeinMiddle", Which::Exit, {169, 99}, Qt::MiddleButton, true},
                      PressCase{"ExitBetweenButtons", Which::Exit, {180, 85}, Qt::LeftButton, false},
                      PressCase{"StartAbbruchEdge", Which::StartGame, {20, 125}, Qt::LeftButton, false},
                      PressCase{"StartOkEdge", Which::StartGame, {280, 125}, Qt::LeftButton, false},
                      PressCase{"StartOkRight", Which::StartGame, {279, 139}, Qt::RightButton, true},
                      PressCase{"StartAbbruchMiddle", Which::StartGame, {21, 111}, Qt::MiddleButton, true},
                      PressCase{"NameOkLeftEdge", Which::InputName, {20, 127}, Qt::LeftButton, false},
                      PressCase{"NameOkRightEdge", Which::InputName, {330, 127}, Qt::LeftButton, false},
                      PressCase{"NameOkTopEdge", Which::InputName, {175, 112}, Qt::LeftButton, false},
                      PressCase{"NameOkBottomEdge", Which::InputName, {175, 142}, Qt::LeftButton, false},
                      PressCase{"NameOkRight", Which::InputName, {329, 141}, Qt::RightButton, true},
                      PressCase{"NameOkFarLeft", Which::InputName, {21, 113}, Qt::LeftButton, true},
                      PressCase{"NameTitle", Which::InputName, {175, 30}, Qt::LeftButton, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// One key pressed in an open dialog and whether the dialog closes on it.
struct KeyCloseCase {
    const char* Name;
    Which Dialog;
    Qt::Key Key;
    bool Closes;
};

class KeyCloseTest : public DialogTest, public ::testing::WithParamInterface<KeyCloseCase> {};

TEST_P(KeyCloseTest, OnlyTheExitDialogClosesOnEscapeAndNoneOnEnter)
{
    const KeyCloseCase c = GetParam();
    WhileOpen([&] { Open(Window, c.Dialog); },
              [&](QDialog& dialog) {
                  // A real key press goes to the widget with the focus, which in the name dialog
                  // is the text field. So the key is sent there, and to the dialog itself only
                  // where nothing in it has the focus.
                  QWidget* target = dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog;
                  QTest::keyClick(target, c.Key);
                  EXPECT_EQ(dialog.isVisible(), !c.Closes);
                  if (dialog.isVisible()) Close(dialog, c.Dialog);
              });
    // Holds for all three dialogs, whether the key closed them or the press on a button did.
    EXPECT_FALSE(Window.State().DialogOpen);
}

// Qt tells the main Enter key (Key_Return) from the one on the number pad (Key_Enter), and the
// table uses both. J, the first letter of "Ja", is no shortcut for it.
INSTANTIATE_TEST_SUITE_P(Keys, KeyCloseTest,
                         ::testing::Values(KeyCloseCase{"ExitEscape", Which::Exit, Qt::Key_Escape, true},
                                           KeyCloseCase{"ExitEnter", Which::Exit, Qt::Key_Return, false},
                                           KeyCloseCase{"ExitOtherKey", Which::Exit, Qt::Key_J, false},
                                           KeyCloseCase{"StartEscape", Which::StartGame, Qt::Key_Escape, false},
                                           KeyCloseCase{"StartEnter", Which::StartGame, Qt::Key_Enter, false},
                                           KeyCloseCase{"NameEscape", Which::InputName, Qt::Key_Escape, false},
                                           KeyCloseCase{"NameEnter", Which::InputName, Qt::Key_Return, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The outline of a button at the middle of its left edge.
QColor LeftEdge(QDialog& dialog, QPoint edge)
{
    return At(OnScreen(dialog), edge.x(), edge.y());
}

// One button's highlight and the two ways in which the dialogs differ: when the highlight is
// drawn, and where the pointer's shape is set.
struct HoverCase {
    const char* Name;
    Which Dialog;
    QPoint Inside;
    QPoint Edge;  // a pixel of the outline
    bool RedrawsOnEveryMove;
    // True where the shape is set for the whole application through Qt's override cursor, false
    // where it is set on the dialog widget alone.
    bool ApplicationPointer;
};

// GoogleTest finds this by its name and parameter types and prints the case's name; without it a
// failure would show the struct as raw bytes.
void PrintTo(const HoverCase& c, std::ostream* out)
{
    *out << c.Name;
}

class DialogHoverTest : public DialogTest, public ::testing::WithParamInterface<HoverCase> {};

TEST_P(DialogHoverTest, HighlightsUnderThePointerWithTheDialogsRuleAndPointerScope)
{
    const HoverCase c = GetParam();
    // Reads the pointer's shape from the place where this dialog is expected to set it.
    const auto pointer = [&](QDialog& dialog) {
        // With no override cursor set, the lambda gives BitmapCursor, a shape that no check here
        // expects, so the check fails instead of reading through a null pointer. The arrow must
        // therefore be an override cursor too in these dialogs.
        if (c.ApplicationPointer)
            return QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape() : Qt::BitmapCursor;
        // A dialog that sets its own cursor must leave the application's alone.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        return dialog.cursor().shape();
    };
    // An override left over from an earlier test would distort the pointer checks below, so there
    // must be none at the start.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    WhileOpen([&] { Open(Window, c.Dialog); },
              [&](QDialog& dialog) {
                  EXPECT_EQ(LeftEdge(dialog, c.Edge), Colours::Gold);
                  MoveTo(dialog, c.Edge);  // on the outline: not on the button
                  EXPECT_EQ(LeftEdge(dialog, c.Edge), Colours::Gold);
                  EXPECT_EQ(pointer(dialog), Qt::ArrowCursor);
                  MoveTo(dialog, c.Inside);
                  EXPECT_EQ(LeftEdge(dialog, c.Edge), Colours::HoverRed);
                  EXPECT_EQ(pointer(dialog), Qt::PointingHandCursor);
                  // A full paint draws every button plain; the next move inside
                  // draws the highlight again only where every move draws it.
                  dialog.repaint();
                  EXPECT_EQ(LeftEdge(dialog, c.Edge), Colours::Gold);
                  // One pixel further is still inside the same button, so nothing is entered or
                  // left by this move.
                  MoveTo(dialog, c.Inside + QPoint(1, 0));
                  EXPECT_EQ(LeftEdge(dialog, c.Edge), c.RedrawsOnEveryMove ? Colours::HoverRed : Colours::Gold);
                  // (5, 5) lies on no button. Leaving must take the highlight and the hand away
                  // under both drawing rules.
                  MoveTo(dialog, {5, 5});
                  EXPECT_EQ(LeftEdge(dialog, c.Edge), Colours::Gold);
                  EXPECT_EQ(pointer(dialog), Qt::ArrowCursor);
                  // The dialog is closed with the pointer on a button, so the hand is showing at
                  // that moment; the check after it finds out whether closing takes the override
                  // cursor away.
                  MoveTo(dialog, c.Inside);
                  Close(dialog, c.Dialog);
              });
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The start-game and options dialogs draw the highlight only on entering a button, the exit and
// name dialogs on every move inside it. The name dialog is the one with a pointer of its own.
INSTANTIATE_TEST_SUITE_P(
    Buttons, DialogHoverTest,
    ::testing::Values(HoverCase{"StartGameOk", Which::StartGame, {220, 125}, {160, 125}, false, true},
                      HoverCase{"ExitJa", Which::Exit, {250, 85}, {190, 85}, true, true},
                      HoverCase{"InputNameOk", Which::InputName, {175, 127}, {20, 127}, true, false},
                      HoverCase{"OptionsOk", Which::Options, {220, 165}, {160, 165}, false, true}),
    [](const auto& info) { return std::string(info.param.Name); });

// A move between the two buttons of one dialog, with a point inside each and a pixel of each
// outline to read the highlight from.
struct JumpCase {
    const char* Name;
    Which Dialog;
    QPoint From;  // inside the first button
    QPoint FromEdge;  // a pixel of its outline
    QPoint To;
    QPoint ToEdge;
};

void PrintTo(const JumpCase& c, std::ostream* out)
{
    *out << c.Name;
}

class ButtonJumpTest : public DialogTest, public ::testing::WithParamInterface<JumpCase> {};

// A quick pointer can go from one button straight onto the other, with no
// move in the gap between them.
TEST_P(ButtonJumpTest, AJumpFromButtonToButtonMovesTheHighlight)
{
    const JumpCase c = GetParam();
    WhileOpen([&] { Open(Window, c.Dialog); },
              [&](QDialog& dialog) {
                  MoveTo(dialog, c.From);
                  EXPECT_EQ(LeftEdge(dialog, c.FromEdge), Colours::HoverRed);
                  MoveTo(dialog, c.To);
                  // Both outlines are read from one picture, so the old button being plain and the
                  // new one being red hold at the same moment.
                  const QImage shown = OnScreen(dialog);
                  EXPECT_EQ(At(shown, c.FromEdge.x(), c.FromEdge.y()), Colours::Gold);
                  EXPECT_EQ(At(shown, c.ToEdge.x(), c.ToEdge.y()), Colours::HoverRed);
                  // The hand has to stay through the jump. It is read from the override cursor,
                  // which each dialog in this table uses.
                  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
                  Close(dialog, c.Dialog);
              });
}

// Both directions are tried, so the result cannot depend on which of the two buttons is looked at
// first. The name dialog has a single button and so no place here.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ButtonJumpTest,
    ::testing::Values(JumpCase{"ExitNeinToJa", Which::Exit, {110, 85}, {50, 85}, {250, 85}, {190, 85}},
                      JumpCase{"ExitJaToNein", Which::Exit, {250, 85}, {190, 85}, {110, 85}, {50, 85}},
                      JumpCase{"StartGameAbbruchToOk", Which::StartGame, {80, 125}, {20, 125}, {220, 125}, {160, 125}},
                      JumpCase{"StartGameOkToAbbruch", Which::StartGame, {220, 125}, {160, 125}, {80, 125}, {20, 125}},
                      JumpCase{"OptionsAbbruchToOk", Which::Options, {80, 165}, {20, 165}, {220, 165}, {160, 165}},
                      JumpCase{"OptionsOkToAbbruch", Which::Options, {220, 165}, {160, 165}, {80, 165}, {20, 165}}),
    [](const auto& info) { return std::string(info.param.Name); });

// A button's outline and the place of its caption, both in the dialog's coordinates.
struct CaptionCase {
    const char* Name;
    Which Dialog;
    QPoint TopLeft;  // of the outline: (X1, Y1)
    QPoint BottomRight;  // (X2, Y2)
    const char* Caption;
    QPoint At;  // of the coloured copy
    bool Bold;
};

void PrintTo(const CaptionCase& c, std::ostream* out)
{
    *out << c.Name;
}

class CaptionTest : public DialogTest, public ::testing::WithParamInterface<CaptionCase> {};

// Captions stand at fixed places, not centred by measuring; plain or
// highlighted, the coloured copy is at the same place.
TEST_P(CaptionTest, TheCaptionStandsAtItsPlaceInGoldAndInRed)
{
    const CaptionCase c = GetParam();
    // Inside the outline, clear of its rounded corners.
    const QRect outline(c.TopLeft, c.BottomRight);
    // For OK of the start-game dialog, (160, 110) to (280, 140) becomes (171, 113) to (269, 137).
    const QRect inside = outline.adjusted(11, 3, -11, -3);
    const QString caption = QString::fromUtf8(c.Caption);
    const QFont font = ArialFont(14, c.Bold);
    WhileOpen([&] { Open(Window, c.Dialog); },
              [&](QDialog& dialog) {
                  // The whole inside is compared with the caption drawn at the expected place, so
                  // a caption shifted by one pixel is a difference, and std::nullopt means there
                  // is none.
                  EXPECT_EQ(TextDiff(OnScreen(dialog), inside, caption, font, c.At, Colours::Gold), std::nullopt);
                  MoveTo(dialog, outline.center());
                  EXPECT_EQ(TextDiff(OnScreen(dialog), inside, caption, font, c.At, Colours::HoverRed), std::nullopt);
                  Close(dialog, c.Dialog);
              });
}

// The places differ from dialog to dialog even for the same caption: "OK" stands 4 rows below its
// outline's top in the start-game dialog (114 - 110) and 3 in the options dialog (153 - 150).
INSTANTIATE_TEST_SUITE_P(
    Buttons, CaptionTest,
    ::testing::Values(
        CaptionCase{"StartGameAbbruch", Which::StartGame, {20, 110}, {140, 140}, "Abbruch", {40, 114}, true},
        CaptionCase{"StartGameOk", Which::StartGame, {160, 110}, {280, 140}, "OK", {204, 114}, true},
        CaptionCase{"OptionsAbbruch", Which::Options, {20, 150}, {140, 180}, "Abbruch", {40, 153}, true},
        CaptionCase{"OptionsOk", Which::Options, {160, 150}, {280, 180}, "OK", {204, 153}, true},
        CaptionCase{"ExitNein", Which::Exit, {50, 70}, {170, 100}, "Nein", {90, 74}, false},
        CaptionCase{"ExitJa", Which::Exit, {190, 70}, {310, 100}, "Ja", {239, 74}, false},
        CaptionCase{"InputNameOk", Which::InputName, {20, 112}, {330, 142}, "OK", {154, 115}, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(DialogTest, TheNextShowingStartsWithEveryButtonPlain)
{
    // The first showing ends with OK highlighted under the pointer. The second one finds out
    // whether that highlight was kept.
    for (int showing = 0; showing < 2; ++showing)
        WhileOpen([&] { Window.ShowStartGameDialog(); },
                  [&](QDialog& dialog) {
                      EXPECT_EQ(LeftEdge(dialog, {160, 125}), Colours::Gold) << showing;
                      MoveTo(dialog, {220, 125});
                      EXPECT_EQ(LeftEdge(dialog, {160, 125}), Colours::HoverRed) << showing;
                      QTest::mousePress(&dialog, Qt::LeftButton, {}, {220, 125});
                  });
}

TEST_F(DialogTest, ChoicesGoStraightIntoWithLevelsAndSurviveACancel)
{
    // Tells whether the choice whose 16 x 16 mark starts at row y is the selected one: row 50 is
    // with levels, row 75 without.
    const auto marked = [](QDialog& dialog, int y) {
        return RegionDiff(OnScreen(dialog), {90, y, 16, 16}, SheetImages().CheckBoxOn, {0, 0}) == std::nullopt;
    };
    ASSERT_FALSE(Window.State().WithLevels);
    // Starts as true, so that the false expected after "Abbruch" can come only from the dialog's
    // result.
    bool started = true;
    WhileOpen([&] { started = Window.ShowStartGameDialog(); },
              [&](QDialog& dialog) {
                  EXPECT_TRUE(marked(dialog, 75));  // "ohne Levels" at the first showing
                  MoveTo(dialog, {100, 58});
                  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
                  // Column 90 is the edge of the choice and does not count as inside, as with the
                  // buttons; a press there changes nothing.
                  QTest::mousePress(&dialog, Qt::LeftButton, {}, {90, 58});  // the mark's left column
                  EXPECT_FALSE(Window.State().WithLevels);
                  // Column 209 is still inside, far to the right of the mark: the text beside it
                  // can be pressed too, and with the right button as well.
                  QTest::mousePress(&dialog, Qt::RightButton, {}, {209, 58});
                  EXPECT_TRUE(Window.State().WithLevels);
                  EXPECT_TRUE(marked(dialog, 50));
                  EXPECT_FALSE(marked(dialog, 75));
                  // Choosing does not close the dialog; only its buttons or the window system do.
                  EXPECT_TRUE(dialog.isVisible());
                  QTest::mousePress(&dialog, Qt::LeftButton, {}, {80, 125});  // Abbruch
              });
    EXPECT_FALSE(started);
    // Tag holds how the dialog ended, 1 after "Abbruch", and the next showing has to set it back
    // to 0. WithLevels is written at the moment of the choice, so the cancel does not undo it.
    EXPECT_EQ(Window.StartGame().Tag, 1);
    EXPECT_TRUE(Window.State().WithLevels);
    WhileOpen([&] { started = Window.ShowStartGameDialog(); },
              [&](QDialog& dialog) {
                  EXPECT_EQ(Window.StartGame().Tag, 0);
                  EXPECT_TRUE(marked(dialog, 50));
                  dialog.close();  // the window system closes it: "Abbruch" again
              });
    EXPECT_FALSE(started);
    EXPECT_FALSE(Window.State().DialogOpen);
}

TEST_F(DialogTest, TheNameFieldTakesTenStorableCharactersAndStartsEmpty)
{
    QLineEdit& field = Window.InputName().EditName();
    // The first showing leaves "Ärger mit " in the field, so the second one proves that the field
    // is emptied for each showing.
    for (int showing = 0; showing < 2; ++showing)
        WhileOpen([&] { Open(Window, Which::InputName); },
                  [&](QDialog& dialog) {
                      EXPECT_EQ(field.text(), QString()) << showing;
                      EXPECT_EQ(dialog.focusWidget(), &field);
                      EXPECT_EQ(field.geometry(), QRect(20, 70, 310, 31));
                      EXPECT_EQ(field.palette().color(QPalette::Base), QColor(128, 128, 128));
                      EXPECT_EQ(field.palette().color(QPalette::Text), QColor(255, 255, 0));
                      const QFontInfo face(field.font());
                      EXPECT_EQ(face.pixelSize(), 19);
                      // The built-in condensed face, whatever the machine has.
                      EXPECT_EQ(face.family(), QtFamilyOf(BuiltInFace::CondensedBold));
                      EXPECT_TRUE(face.bold());
                      // Typed characters arrive one by one, so only the one that Windows-1252
                      // cannot hold is dropped and the rest stay, "ë" and "€" among them.
                      TypeText(field, QStringLiteral("Zoë€中x"));
                      EXPECT_EQ(field.text(), QStringLiteral("Zoë€x"));
                      // Five characters are there already, so "abcde" fills the field to ten and
                      // "fgh" is ignored.
                      QTest::keyClicks(&field, QStringLiteral("abcdefgh"));
                      EXPECT_EQ(field.text(), QStringLiteral("Zoë€xabcde"));
                      field.clear();
                      // Pasted text is taken or refused as a whole: one character that cannot be
                      // stored leaves the field empty, unlike in typing.
                      QGuiApplication::clipboard()->setText(QStringLiteral("Öl 中"));
                      field.paste();
                      EXPECT_EQ(field.text(), QString());
                      // Text that is merely too long is cut, not refused: the first ten characters
                      // stay, the tenth being the space.
                      QGuiApplication::clipboard()->setText(QStringLiteral("Ärger mit Ölfässern"));
                      field.paste();
                      EXPECT_EQ(field.text(), QStringLiteral("Ärger mit "));
                      Close(dialog, Which::InputName);
                  });
}

// Qt draws a field's caret by inverting the pixels under it, which turns
// the field's grey of 128 to 127, a caret that no player sees: the caret is
// one column of the text's yellow, as high as the face, where Qt's stands,
// which it covers: first at the empty field's start, then after the typed
// letters. Without blinking, so that no look falls between two flashes.
TEST_F(DialogTest, TheNameFieldShowsItsCaretInTheYellowOfItsText)
{
    QStyleHints& hints = *QGuiApplication::styleHints();
    const int flashTime = hints.cursorFlashTime();
    // This setting belongs to the whole application, so the old value is kept and put back at the
    // end for the tests that follow.
    hints.setCursorFlashTime(0);
    QLineEdit& field = Window.InputName().EditName();
    const QFontMetrics metrics(field.font());
    // Counts the pixels of pure yellow in one column; a pixel blended at a letter's edge is not
    // counted.
    const auto yellowIn = [](const QImage& picture, int x) {
        int pixels = 0;
        for (int y = 0; y < picture.height(); ++y) pixels += At(picture, x, y) == QColor(255, 255, 0);
        return pixels;
    };
    const auto invertedGrey = [](const QImage& picture) {
        int pixels = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) pixels += At(picture, x, y) == QColor(127, 127, 127);
        return pixels;
    };
    // Found once, in the empty field, and kept for the second round. The empty string must
    // therefore come first: with letters in the field, the first yellow column would belong to
    // them.
    std::optional<int> start;
    for (const QString& typed : {QString(), QStringLiteral("Ab")})
        WhileOpen([&] { Open(Window, Which::InputName); },
                  [&](QDialog& dialog) {
                      TypeText(field, typed);
                      field.repaint();
                      // Cut down to the field, so that columns and rows count from the field's own
                      // corner.
                      const QImage inside = OnScreen(dialog).copy(field.geometry());
                      if (!start) {
                          for (int x = 0; x < inside.width() && !start; ++x)
                              if (yellowIn(inside, x) > 0) start = x;
                          ASSERT_TRUE(start) << "no caret in the empty field";
                      }
                      // The caret stands behind the text by exactly the width that the font gives
                      // for it: 0 for the empty field, the advance of "Ab" in the second round.
                      const int caret = *start + metrics.horizontalAdvance(typed);
                      EXPECT_EQ(yellowIn(inside, caret), metrics.height()) << typed.toStdString();
                      int beyond = 0;
                      // No yellow to the right of the caret's column means that the caret is one
                      // column wide and that nothing is drawn after it.
                      for (int x = caret + 1; x < inside.width(); ++x) beyond += yellowIn(inside, x);
                      EXPECT_EQ(beyond, 0) << typed.toStdString();
                      EXPECT_EQ(invertedGrey(inside), 0) << typed.toStdString();
                      Close(dialog, Which::InputName);
                  });
    hints.setCursorFlashTime(flashTime);
}

// Names are what players type, symbols and all; "?" is a character like any
// other, not the mark of one that the file cannot hold.
TEST_F(DialogTest, TheNameFieldTakesEveryPrintableAsciiCharacter)
{
    QLineEdit& field = Window.InputName().EditName();
    WhileOpen([&] { Open(Window, Which::InputName); },
              [&](QDialog& dialog) {
                  // The field cannot hold all 95 characters from space to "~" at once, so they go
                  // in by runs of the longest name. At ten to a name that makes ten runs, the last
                  // one of five characters.
                  for (char16_t first = u' '; first <= u'~'; first += MaxNameLength) {
                      QString typed;
                      for (char16_t c = first; c <= u'~' && typed.size() < MaxNameLength; ++c) typed += QChar(c);
                      // A full field ignores further typing, so the run before has to go first.
                      field.clear();
                      TypeText(field, typed);
                      // Compared as std::string, which GoogleTest prints as readable text when the
                      // two differ.
                      EXPECT_EQ(field.text().toStdString(), typed.toStdString());
                  }
                  Close(dialog, Which::InputName);
              });
}

// The name field's face comes from the release's font package, and Debian's
// releases bring different versions of it: whichever it is, the longest name
// of the widest letters that highscores.dat can hold shows whole, without
// scrolling, and the letters' full height fits the field.
TEST_F(DialogTest, TheNameFieldShowsTheLongestNameOfItsWidestLettersWhole)
{
    QLineEdit& field = Window.InputName().EditName();
    const QFontMetrics metrics(field.font());
    QChar widest;
    // The letter is measured in the field's own font and not fixed in advance, because another
    // version of the face can have another widest letter. Characters that cannot be stored or
    // printed are passed over.
    for (char32_t c = 0x20; c <= 0xFF; ++c)
        if (InWindows1252(c) && QChar::isPrint(c) &&
            metrics.horizontalAdvance(QChar(c)) > metrics.horizontalAdvance(widest))
            widest = QChar(c);
    WhileOpen([&] { Open(Window, Which::InputName); },
              [&](QDialog& dialog) {
                  TypeText(field, QString(MaxNameLength, widest));
                  // Qt's text field keeps two pixels inside its frame on either side.
                  const QRect room = field.contentsRect().adjusted(2, 0, -2, 0);
                  EXPECT_LE(metrics.horizontalAdvance(field.text()), room.width()) << QString(widest).toStdString();
                  EXPECT_LE(metrics.height(), room.height());
                  Close(dialog, Which::InputName);
              });
}

TEST_F(DialogTest, AGameEndedWithAHighScoreAsksForTheNameOverTheHatchAndSavesIt)
{
    GameState& state = Window.State();
    state.Score = 1234;
    state.Lines = 12;
    state.Ticks = 345;
    // The timer has to be running beforehand, or finding it stopped below would prove nothing
    // about EndGame.
    Window.SetTimer1Interval(700);
    Window.SetTimer1Enabled(true);
    WhileOpen([&] { Window.EndGame(); },
              [&](QDialog& dialog) {
                  EXPECT_TRUE(state.DialogOpen);
                  EXPECT_FALSE(Window.Timer1Enabled());
                  const QImage main = OnScreen(Window);
                  EXPECT_EQ(At(main, 10, 0), Colours::Black);
                  // The row below stays unpainted at this column, which tells a hatch from an area
                  // filled with black.
                  EXPECT_NE(At(main, 10, 1), Colours::Black);
                  TypeText(*dialog.focusWidget(), QStringLiteral("Jürgen"));
                  Close(dialog, Which::InputName);
              });
    EXPECT_FALSE(state.DialogOpen);
    EXPECT_TRUE(state.GameOver);
    HighScoreTable table;
    // The table is read back from the folder, so the checks are on what was written to the file,
    // not on what the window holds in memory.
    ReadHighScores(FolderPath(Folder), table);
    // Names are counted from place 1 but the arrays from 0, so both lines look at the first place.
    // The "ü" has to survive the way into the file and back.
    EXPECT_EQ(HighScoreName(table, 1), "Jürgen");
    EXPECT_EQ(table.Scores[0], 1234);
    EXPECT_EQ(table.TickCounts[0], 345);
}

TEST_F(DialogTest, TheMenusEndeOpensTheExitDialogOverTheHatchWithAnyButton)
{
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        WhileOpen([&] { QTest::mousePress(&Window, button, {}, {90, 345}); },
                  [&](QDialog& dialog) {
                      EXPECT_TRUE(Window.State().DialogOpen);
                      EXPECT_EQ(dialog.size(), QSize(370, 120));
                      QTest::keyClick(&dialog, Qt::Key_Escape);
                  });
    // The border of "Ende" and the gap above it open nothing.
    for (const QPoint nothing : {QPoint(30, 345), QPoint(150, 345), QPoint(90, 330), QPoint(90, 327)}) {
        QTest::mousePress(&Window, Qt::LeftButton, {}, nothing);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST(ExitDialogDeathTest, JaLeavesEveryEventLoopAndTheProgramEndsWithStatus0)
{
    // In this style GoogleTest starts the test program afresh for the child process. Simply
    // forking would carry over a Qt application, and possibly threads, that were set up before the
    // fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The whole block runs in the child process, so "Ja" can end a program there without ending
    // the test run.
    EXPECT_EXIT(
        {
            QTemporaryDir folder;
            TfrmMain window(FolderPath(folder));
            window.show();
            const ExpectedDialogs exitDialog([](const QDialog&) { return true; }, 1);
            QTimer::singleShot(0, [&] {
                // This inner timer has to be set before Escape is pressed, because the key press
                // does not return while the dialog is open. It then fires in the dialog's own
                // event loop, when the dialog is the active modal widget.
                QTimer::singleShot(0, [&] {
                    // "Ja" is expected to leave DialogOpen set, unlike a normal closing. That is
                    // how the lines below tell a program that is ending from a dialog that merely
                    // went away, and the final status asks for the same flag.
                    QTest::mousePress(QApplication::activeModalWidget(), Qt::RightButton, {}, {250, 85});
                    // A "Ja" that only closes the dialog leaves the program
                    // waiting for input forever: end it here and say so.
                    if (!window.State().DialogOpen) {
                        std::fputs("\"Ja\" closed the dialog and the program went on\n", stderr);
                        _exit(1);
                    }
                });
                // Escape opens the dialog in a loop nested in the program's own.
                QTest::keyClick(&window, Qt::Key_Escape);
            });
            const int status = QApplication::exec();
            std::fflush(stdout);
            _exit(status == 0 && window.State().DialogOpen ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
