// The built-in letters against Qt's own text engine drawing the same face
// from the same bytes: the pictures of the game must not change by the move
// from Qt's text to the program's own, on any ground, size or weight.
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "drawing/BuiltInFont.h"
#include "drawing/Drawing.h"
#include "tests/widgets/PixelSupport.h"

namespace {

// Qt drawing the built-in face, added from the program's own bytes and asked
// for the light hinting of a Debian desktop, so the machine's fonts and
// settings take no part.
QFont QtFontFor(const QFont& font)
{
    static const QString family = [] {
        QString name;
        for (const BuiltInFace face : {BuiltInFace::Sans, BuiltInFace::SansBold}) {
            const int id = QFontDatabase::addApplicationFontFromData(FaceBytes(face));
            name = QFontDatabase::applicationFontFamilies(id).value(0);
        }
        return name;
    }();
    QFont qt(family);
    qt.setPixelSize(font.pixelSize());
    qt.setBold(font.bold());
    qt.setStyleStrategy(QFont::PreferNoShaping);
    qt.setHintingPreference(QFont::PreferVerticalHinting);
    return qt;
}

// A ground that shows every blend: stripes of colours under the letters.
QImage Ground(int width, int height)
{
    QImage image = MakeBackBuffer(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * 5 + y * 29) % 256, (x * 13 + 90) % 256));
    return image;
}

// Ascent and cell height are the game's own rule, not Qt's: the face's
// ascender and descender scaled to the size in 1/64 pixel, the ascent rounded
// to the nearest pixel, ascent and descent each rounded up for the cell, so
// the descenders lie inside it. Every text box of the game was laid out with
// these numbers. Qt 6.4 to 6.8 measure the same; Qt 6.11 makes the 16-point
// cell one pixel lower, and the game keeps its own.
struct FontCase {
    int Points;
    bool Bold;
    int Ascent;
    int CellHeight;
};

class BuiltInFontTest : public ::testing::TestWithParam<FontCase> {};

const QStringList& Texts()
{
    static const QStringList texts{
        QStringLiteral("Wie möchten Sie spielen?"), QStringLiteral("HIGHSCORES"), QStringLiteral("Hilfe zu Quaderkaskade"),
        QStringLiteral("12345 -2147483648 Jürgen ÄÖÜäöüß"), QStringLiteral("AVATAR To Wa Ty LT 7/11 €„“…"),
        QStringLiteral("Sprengradius: 1, entstehen. RECHTS"), QStringLiteral("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~")};
    return texts;
}

TEST_P(BuiltInFontTest, DrawsTheSamePixelsAsQtsTextEngine)
{
    const FontCase c = GetParam();
    const QFont font = ArialFont(c.Points, c.Bold);
    for (const QString& text : Texts()) {
        for (const int x : {3, 4}) {
            QImage ours = Ground(420, 30);
            QImage qts = ours;
            {
                QPainter painter(&ours);
                BuiltInFont::For(font).Draw(painter, {x, 4}, text, Colours::Gold);
                BuiltInFont::For(font).Draw(painter, {x - 1, 3}, text, Colours::Black);
            }
            {
                QPainter painter(&qts);
                painter.setFont(QtFontFor(font));
                const int ascent = painter.fontMetrics().ascent();
                painter.setPen(Colours::Gold);
                painter.drawText(x, 4 + ascent, text);
                painter.setPen(Colours::Black);
                painter.drawText(x - 1, 3 + ascent, text);
            }
            EXPECT_EQ(ImageDiff(ours, qts), std::nullopt) << text.toStdString() << " at x " << x;
        }
    }
}

TEST_P(BuiltInFontTest, MeasuresItsCellByItsOwnRule)
{
    const FontCase c = GetParam();
    const BuiltInFont& builtIn = BuiltInFont::For(ArialFont(c.Points, c.Bold));
    EXPECT_EQ(builtIn.Ascent(), c.Ascent);
    EXPECT_EQ(builtIn.CellHeight(), c.CellHeight);
}

// Widths are Qt's rule, the design advances cut to 1/64 pixel, on every Qt.
TEST_P(BuiltInFontTest, MeasuresWidthsAsQtMeasures)
{
    const FontCase c = GetParam();
    const QFont font = ArialFont(c.Points, c.Bold);
    const QFontMetrics metrics(QtFontFor(font));
    const BuiltInFont& builtIn = BuiltInFont::For(font);
    for (const QString& text : Texts()) EXPECT_EQ(builtIn.Width(text), metrics.horizontalAdvance(text)) << text.toStdString();
}

TEST(FaceFilesTest, TheFirstThatCannotBeReadIsNamedWithItsPackage)
{
    QTemporaryDir folder;
    const QByteArray present = QFile::encodeName(folder.filePath(QStringLiteral("present.ttf")));
    const QByteArray missing = QFile::encodeName(folder.filePath(QStringLiteral("missing.ttf")));
    QFile file(QFile::decodeName(present));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const std::array files{FaceFile{present.constData(), "fonts-a"}, FaceFile{missing.constData(), "fonts-b"},
                           FaceFile{present.constData(), "fonts-c"}};
    EXPECT_EQ(UnreadableFaceFile(std::span(files).first(1)), std::nullopt);
    EXPECT_EQ(UnreadableFaceFile(files),
              QStringLiteral("Die Schriftdatei %1 fehlt oder ist nicht lesbar. Sie gehört zum Paket fonts-b.")
                  .arg(QFile::decodeName(missing)));
}

// Every size and weight the game draws in.
INSTANTIATE_TEST_SUITE_P(GameFonts, BuiltInFontTest,
                         ::testing::Values(FontCase{8, true, 10, 13}, FontCase{10, false, 12, 15},
                                           FontCase{10, true, 12, 15}, FontCase{12, true, 14, 19},
                                           FontCase{14, false, 17, 23}, FontCase{14, true, 17, 23},
                                           FontCase{16, false, 19, 25}));

}  // namespace
