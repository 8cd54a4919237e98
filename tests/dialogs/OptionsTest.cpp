// The options dialog: choices that act at once, OK that saves, every other
// close that restores, and what the main window shows afterwards.
#include <sys/stat.h>

#include <QKeyEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "dialogs/Options.h"
#include "drawing/Drawing.h"
#include "files/IoError.h"
#include "mainwindow/Unit1.h"
#include "tests/files/ProgramFolder.h"
#include "tests/widgets/DialogPixels.h"
#include "tests/widgets/DialogTestSupport.h"
#include "tests/widgets/PixelSupport.h"

namespace {

constexpr QPoint OptionenButton{90, 201};
constexpr QPoint GridArea{100, 80};
constexpr QPoint AbbruchButton{80, 165};
constexpr QPoint OkButton{220, 165};
constexpr QPoint StyleTile(int style)
{
    return {155 + 30 * style, 112};
}

struct Step {
    enum Kind { Press, Escape, DeleteOptionsFile, WindowClose } What = Press;
    QPoint At{};
    Qt::MouseButton Button = Qt::LeftButton;
};

Step PressAt(QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    return {Step::Press, at, button};
}

enum class Protection { None, ReadOnlyFile, ReadOnlyFolder };

struct OptionsCase {
    const char* Name;
    std::optional<std::string> FileBefore;  // Options.ini when the program starts; none if empty
    std::vector<Step> Steps;                // the last one closes the dialog
    bool GridAfter;
    int StyleAfter;
    std::optional<std::string> FileAfter;
    Protection Protect = Protection::None;
};

// A failing case is named, not dumped as bytes.
void PrintTo(const OptionsCase& scenario, std::ostream* out)
{
    *out << scenario.Name;
}

const std::string GridOffGem = "[Game]\r\nGrid=0\r\nBlockType=1\r\n";
const std::string CannotSave =
    "Die Optionen konnten nicht gespeichert werden: " + IoErrorText(IoErrorCode::AccessDenied);

// A block of the first piece kind lies in the well's bottom-left cell, where
// the window draws it in the block style in force.
constexpr QRect BlockCell{194, 384, 20, 20};
constexpr QPoint GridLine{193, 100};

class OptionsFixture : public ::testing::Test {
protected:
    void StartProgram(const std::optional<std::string>& options)
    {
        if (options) WriteBytes(Folder / "Options.ini", *options);
        Window = std::make_unique<TfrmMain>(Folder.Path());
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
        // A game stands in the well, so the window shows the block style. The
        // piece in play is empty: a tick that comes meanwhile changes nothing
        // that is looked at here.
        Window->State().Board.At(0, BoardRows - 1) = '0';
        Window->SetTimer1Interval(1000);
        Window->SetTimer1Enabled(true);
    }

    void TearDown() override
    {
        if (Window) Window->SetTimer1Enabled(false);
    }

    void Run(QWidget& dialog, const Step& step)
    {
        switch (step.What) {
        case Step::Press:
            QTest::mouseClick(&dialog, step.Button, {}, step.At);
            break;
        case Step::Escape:
            QTest::keyClick(&dialog, Qt::Key_Escape);
            break;
        case Step::DeleteOptionsFile:
            std::filesystem::remove(Folder / "Options.ini");
            break;
        case Step::WindowClose:
            dialog.close();
            break;
        }
    }

    void ExpectWindowShows(bool grid, int style)
    {
        const QImage screen = OnScreen(*Window);
        const QColor gridPixel = grid ? Colours::GridGrey : At(SheetImages().WindowBackground, 193, 100);
        EXPECT_EQ(At(screen, GridLine.x(), GridLine.y()), gridPixel);
        EXPECT_EQ(RegionDiff(screen, BlockCell, SheetImages().Tiles.At(style, 0), {0, 0}), std::nullopt);
        // Not hatched any more.
        EXPECT_EQ(At(screen, 5, 100), At(SheetImages().WindowBackground, 5, 100));
    }

    ProgramFolder Folder;
    std::unique_ptr<TfrmMain> Window;
};

class OptionsTest : public OptionsFixture, public ::testing::WithParamInterface<OptionsCase> {};

TEST_P(OptionsTest, ClosingKeepsOrRestoresTheOptionsAndTheWindowShowsThem)
{
    const OptionsCase& scenario = GetParam();
    StartProgram(scenario.FileBefore);
    if (scenario.Protect == Protection::ReadOnlyFile)
        std::filesystem::permissions(Folder / "Options.ini", std::filesystem::perms(0444));
    if (scenario.Protect == Protection::ReadOnlyFolder)
        std::filesystem::permissions(Folder.Path(), std::filesystem::perms(0555));
    MessageBoxAnswerer answerer;
    bool userSwitched = true;

    WhileOpen([&] { QTest::mousePress(Window.get(), Qt::LeftButton, {}, OptionenButton); },
               [&](QWidget& dialog) {
                   ASSERT_NE(qobject_cast<TfrmOptions*>(&dialog), nullptr);
                   for (std::size_t i = 0; i + 1 < scenario.Steps.size(); ++i) Run(dialog, scenario.Steps[i]);
                   const Step& last = scenario.Steps.back();
                   if (scenario.Protect == Protection::None)
                       Run(dialog, last);
                   else
                       userSwitched = AsOrdinaryUser([&] { Run(dialog, last); });
                   EXPECT_FALSE(dialog.isVisible());
                   // What the close handler put on screen, before any tick.
                   ExpectWindowShows(scenario.GridAfter, scenario.StyleAfter);
               });
    QTest::mouseRelease(Window.get(), Qt::LeftButton, {}, OptionenButton);
    if (!userSwitched) GTEST_SKIP() << RootCannotSwitchUser;

    const GameState& state = Window->State();
    EXPECT_FALSE(state.DialogOpen);
    EXPECT_EQ(state.ShowGrid, scenario.GridAfter);
    EXPECT_EQ(state.BlockStyle, scenario.StyleAfter);
    const std::filesystem::path file = Folder / "Options.ini";
    if (scenario.FileAfter)
        EXPECT_EQ(ReadBytes(file), *scenario.FileAfter);
    else
        EXPECT_FALSE(std::filesystem::exists(file));
    if (scenario.Protect == Protection::None) {
        EXPECT_TRUE(answerer.Boxes().empty());
    } else {
        ASSERT_EQ(answerer.Boxes().size(), 1u);
        EXPECT_EQ(answerer.Boxes().front().Text.toStdString(), CannotSave);
    }
}

const std::vector<OptionsCase> Scenarios{
    {"GridToggledTwiceThenOkCreatesTheFileWithTheOldValue", std::nullopt,
     {PressAt(GridArea), PressAt(GridArea), PressAt(OkButton)}, true, 0, "[Game]\r\nGrid=1\r\nBlockType=0\r\n"},
    {"Style2ThenAbbruchRestoresAndLeavesTheFile", GridOffGem, {PressAt(StyleTile(2)), PressAt(AbbruchButton)}, false,
     1, GridOffGem},
    {"Style2ThenEscapeIsACancel", GridOffGem, {PressAt(StyleTile(2)), {Step::Escape}}, false, 1, GridOffGem},
    {"GridOffThenTheWindowSystemClosesIsACancel", std::nullopt, {PressAt(GridArea), {Step::WindowClose}}, true, 0,
     std::nullopt},
    {"FileDeletedWhileOpenThenCancelGivesTheDefaults", GridOffGem,
     {PressAt(StyleTile(3)), {Step::DeleteOptionsFile}, PressAt(AbbruchButton)}, true, 0, std::nullopt},
    {"PressesOnAFrameOrATilesLeftColumnOrTopRowOrTheGridAreasEdgesDoNothing",
     GridOffGem,
     {PressAt({203, 100}), PressAt({205, 110}), PressAt({215, 102}), PressAt({30, 80}), PressAt({191, 80}),
      PressAt({100, 70}), PressAt({100, 88}), PressAt({20, 165}), PressAt({280, 165}), PressAt(OkButton)},
     false, 1, GridOffGem},
    {"PressesJustInsideTheAreasAct", GridOffGem,
     {PressAt({206, 103}), PressAt({190, 87}), PressAt({31, 71}), PressAt({254, 121}), PressAt(OkButton)}, false, 3,
     "[Game]\r\nGrid=0\r\nBlockType=3\r\n"},
    {"RightAndMiddleButtonsActLikeTheLeft", std::nullopt,
     {PressAt(GridArea, Qt::RightButton), PressAt(StyleTile(2), Qt::MiddleButton), PressAt(OkButton, Qt::RightButton)},
     false, 2, "[Game]\r\nGrid=0\r\nBlockType=2\r\n"},
    {"TheChosenStyleAgainRedrawsAndChangesNothing", GridOffGem, {PressAt(StyleTile(1)), PressAt(OkButton)}, false, 1,
     GridOffGem},
    {"AReadOnlyFileIsReportedAndTheChosenOptionsStay", GridOffGem,
     {PressAt(StyleTile(2)), PressAt(GridArea), PressAt(OkButton)}, true, 2, GridOffGem, Protection::ReadOnlyFile},
    {"AReadOnlyFolderIsReportedAndTheChosenOptionsStay", std::nullopt, {PressAt(StyleTile(3)), PressAt(OkButton)},
     true, 3, std::nullopt, Protection::ReadOnlyFolder},
};

INSTANTIATE_TEST_SUITE_P(Scenarios, OptionsTest, ::testing::ValuesIn(Scenarios),
                         [](const auto& info) { return std::string(info.param.Name); });

// The dialog over a running game, opened from the menu; the test closes it.
class OptionsDialogTest : public OptionsFixture {
protected:
    void WithDialog(const std::function<void(QWidget&)>& inside)
    {
        StartProgram(std::nullopt);
        WhileOpen([&] { Window->FormMouseDown(OptionenButton.x(), OptionenButton.y()); },
                  [&](QWidget& dialog) {
                      inside(dialog);
                      QTest::keyClick(&dialog, Qt::Key_Escape);
                  });
    }
};

// A toggle puts the new check box on screen at once, and its label stays.
// (The label is drawn again over itself on its transparent ground, so its
// edges grow a little bolder with every toggle; only the pixels that the
// text covers fully are sure to be gold.)
TEST_F(OptionsDialogTest, AToggleRedrawsTheCheckBoxAndKeepsItsLabel)
{
    const Images& pictures = SheetImages();
    const QRect labelBand{47, 62, 240, 34};
    QImage label = MakeBackBuffer(300, 190);
    {
        QPainter painter(&label);
        painter.setFont(ArialFont(14, true));
        DrawText(painter, 52, 66, QStringLiteral("Gitter anzeigen"), Colours::Gold);
    }
    const std::vector<QPoint> labelPixels = PixelsOf(label, labelBand, Colours::Gold);
    ASSERT_FALSE(labelPixels.empty());
    WithDialog([&](QWidget& dialog) {
        for (const bool grid : {false, true}) {
            QTest::mouseClick(&dialog, Qt::LeftButton, {}, GridArea);
            ASSERT_EQ(Window->State().ShowGrid, grid);
            const QImage shown = OnScreen(dialog);
            EXPECT_EQ(RegionDiff(shown, {30, 70, 16, 16}, grid ? pictures.CheckBoxOn : pictures.CheckBoxOff, {0, 0}),
                      std::nullopt)
                << "grid " << grid;
            for (const QPoint p : labelPixels)
                ASSERT_EQ(At(shown, p.x(), p.y()), Colours::Gold) << p.x() << ", " << p.y();
        }
    });
}

// The pointer shows where a press acts: the hand over the grid area, the
// inside of a tile and a button, the arrow anywhere else. Only a button
// changes the picture.
TEST_F(OptionsDialogTest, ThePointerIsAHandExactlyOverTheActiveAreasAndOnlyButtonsLightUp)
{
    struct Place {
        QPoint At;
        Qt::CursorShape Shape;
    };
    const std::vector<Place> places{
        {GridArea, Qt::PointingHandCursor},  {{31, 71}, Qt::PointingHandCursor},  {{190, 87}, Qt::PointingHandCursor},
        {{30, 80}, Qt::ArrowCursor},         {{191, 80}, Qt::ArrowCursor},        {{100, 88}, Qt::ArrowCursor},
        {StyleTile(0), Qt::PointingHandCursor}, {StyleTile(1), Qt::PointingHandCursor},
        {StyleTile(2), Qt::PointingHandCursor}, {StyleTile(3), Qt::PointingHandCursor},
        {{146, 103}, Qt::PointingHandCursor}, {{254, 121}, Qt::PointingHandCursor},
        {{145, 112}, Qt::ArrowCursor},       {{155, 102}, Qt::ArrowCursor},       {{203, 100}, Qt::ArrowCursor},
        {{170, 110}, Qt::ArrowCursor},       {{5, 5}, Qt::ArrowCursor},
    };
    WithDialog([&](QWidget& dialog) {
        const QImage before = OnScreen(dialog);
        for (const Place& place : places) {
            MoveTo(dialog, place.At);
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), place.Shape) << place.At.x() << ", " << place.At.y();
        }
        EXPECT_EQ(ImageDiff(OnScreen(dialog), before), std::nullopt);
        MoveTo(dialog, OkButton);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
        EXPECT_NE(ImageDiff(OnScreen(dialog), before), std::nullopt);
    });
}

// The strip shows the texture's own top-left corner as its ground; the gem's
// corners and the frame's see-through parts show what the dialog holds there.
class StyleStripTest : public OptionsFixture {};

void ExpectGemOverTheDialogTexture(const QImage& dialog)
{
    const Images& pictures = SheetImages();
    const QImage& gem = pictures.Tiles.At(1, 0);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(dialog.pixel(175 + x, 102 + y) & RGB_MASK,
                      Masked(TextureAt(175 + x, 102 + y), pictures.GemMask.pixel(x, y), gem.pixel(x, y)))
                << x << ", " << y;
}

TEST_F(StyleStripTest, TheGemIsSeeThroughOverTheTextureAndTheStripGroundIsTheTexturesCorner)
{
    StartProgram(std::nullopt);
    const Images& pictures = SheetImages();
    WhileOpen([&] { Window->FormMouseDown(OptionenButton.x(), OptionenButton.y()); },
               [&](QWidget& dialog) {
                   ExpectGemOverTheDialogTexture(OnScreen(dialog));
                   QTest::mouseClick(&dialog, Qt::LeftButton, {}, StyleTile(1));
                   const QImage chosen = OnScreen(dialog);
                   ExpectGemOverTheDialogTexture(chosen);
                   // The frame's border around the gem, the ground where the
                   // frame of style 0 stood, and the ground between two choices.
                   ASSERT_EQ(pictures.StyleFrameMask.pixel(1, 1) & RGB_MASK, 0u);
                   EXPECT_EQ(chosen.pixel(173, 100) & RGB_MASK, pictures.StyleFrame.pixel(1, 1) & RGB_MASK);
                   EXPECT_EQ(chosen.pixel(143, 100) & RGB_MASK, pictures.DialogTexture.pixel(1, 1) & RGB_MASK);
                   EXPECT_EQ(chosen.pixel(170, 110) & RGB_MASK, pictures.DialogTexture.pixel(28, 11) & RGB_MASK);
                   QTest::keyClick(&dialog, Qt::Key_Escape);
               });
}

}  // namespace
