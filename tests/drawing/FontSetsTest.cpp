// Writes a picture of every screen into the folder named by QK_SCREENS_DIR;
// without it the test is skipped. font_sets.sh runs it under several
// fontconfig sets and compares the pictures: the game's letters must not
// depend on the fonts a machine has.
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>

#include "highscores/HighScoreFile.h"
#include "highscores/HighScoreNames.h"
#include "highscores/InputName.h"
#include "tests/widgets/DialogTestSupport.h"

namespace {

// Long and negative numbers and names with every kind of letter.
HighScoreTable LongAndNegativeResults()
{
    HighScoreTable table{};
    for (int rank = 1; rank <= HighScoreRanks; ++rank) {
        const auto i = static_cast<std::size_t>(rank - 1);
        SetHighScoreName(table, rank, rank % 2 ? "Jürgen ÄÖß" : "WWWWWWWWWW");
        table.Scores[i] = rank % 2 ? INT_MIN + rank : INT_MAX - rank;
        table.Levels[i] = -rank * 1000;
        table.LineCounts[i] = rank * 123456;
        table.TickCounts[i] = -rank * 98765432;
    }
    return table;
}

TEST(FontSets, WritesEveryScreen)
{
    const QString out = qEnvironmentVariable("QK_SCREENS_DIR");
    if (out.isEmpty()) GTEST_SKIP() << "QK_SCREENS_DIR names no folder";
    QTemporaryDir folder;
    WriteHighScores(FolderPath(folder), LongAndNegativeResults());
    TfrmMain window{FolderPath(folder)};
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto save = [&](const QImage& picture, const char* name) {
        EXPECT_TRUE(picture.save(QDir(out).filePath(QString::fromLatin1(name) + QStringLiteral(".png"))));
    };
    save(OnScreen(window), "menu");
    // The menu buttons from the top: each opens its dialog; Escape closes it
    // (the start-game dialog by "Abbruch").
    struct Screen {
        int MenuY;
        const char* Name;
    };
    for (const Screen screen : {Screen{165, "start"}, Screen{201, "options"}, Screen{237, "help"},
                                Screen{273, "list"}, Screen{309, "info"}, Screen{345, "exit"}}) {
        WhileOpen([&] { window.FormMouseDown(90, screen.MenuY); },
                  [&](QDialog& dialog) {
                      save(OnScreen(dialog), screen.Name);
                      if (screen.MenuY == 165)
                          QTest::mousePress(&dialog, Qt::LeftButton, {}, {80, 125});
                      else
                          QTest::keyClick(&dialog, Qt::Key_Escape);
                  });
    }
    // The name entry with its field holding a name: Qt's own text, in the
    // built-in condensed face.
    WhileOpen(
        [&] {
            window.State().DialogOpen = true;
            window.InputName().ShowModal();
        },
        [&](QDialog& dialog) {
            window.InputName().EditName().setText(QStringLiteral("Jürgen"));
            window.InputName().EditName().deselect();
            window.InputName().EditName().repaint();
            save(OnScreen(dialog).copy(0, 0, 350, 112), "name");
            QTest::mousePress(&dialog, Qt::LeftButton, {}, {175, 127});
        });
}

}  // namespace
