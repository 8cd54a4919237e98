// The built-in letters against Qt's own text engine drawing the same face
// from the same bytes: the pictures of the game must not change by the move
// from Qt's text to the program's own, on any ground, size or weight.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <vector>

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
    const QFont font = ArialFont(c.Points, c.Bold);
    const BuiltInFont& builtIn = BuiltInFont::For(font);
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

// A path that is there but gives no face is as bad as a missing one: a folder
// in the file's place, and a file the player may not read (root reads every
// file, so that case shows only as a plain user).
TEST(FaceFilesTest, AFolderOrAFileThePlayerMayNotReadCannotBeRead)
{
    QTemporaryDir folder;
    const QString inPlace = folder.filePath(QStringLiteral("folder.ttf"));
    ASSERT_TRUE(QDir().mkdir(inPlace));
    std::vector<QString> unreadable{inPlace};
    if (geteuid() != 0) {
        QFile locked(folder.filePath(QStringLiteral("locked.ttf")));
        ASSERT_TRUE(locked.open(QIODevice::WriteOnly));
        locked.close();
        ASSERT_TRUE(locked.setPermissions(QFileDevice::WriteOwner));
        unreadable.push_back(locked.fileName());
    }
    for (const QString& path : unreadable) {
        const QByteArray name = QFile::encodeName(path);
        const std::array files{FaceFile{name.constData(), "fonts-a"}};
        EXPECT_EQ(UnreadableFaceFile(files),
                  QStringLiteral("Die Schriftdatei %1 fehlt oder ist nicht lesbar. Sie gehört zum Paket fonts-a.")
                      .arg(path));
    }
}

// The pictures of the game's letters, known by the face file and the FreeType
// that rasterises it, as Debian's releases bring them. Liberation Sans 2.1.5
// is built anew for each release, so its files differ in their bytes, and
// gives the same pixels on FreeType 2.12 (Debian 12) and 2.13 (Debian 13);
// FreeType 2.14 (unstable) hints the dots of i and j and some accents a pixel
// apart. Unstable's Roboto Condensed is version 3, another drawing of the
// face, in the same box. A face or a FreeType not in the table fails here
// until its pictures have been looked at and added.
struct KnownPictures {
    const char* Face;      // SHA-256 of the face file
    int FreeTypeMinor;     // FreeType 2.<minor>
    const char* Pictures;  // SHA-256 of every text in every size of the face
};

constexpr std::array KnownFacePictures{
    // Debian 12
    KnownPictures{"8d91388f1d3604b3b8ae0e3ee2d140e50cd6122f9214514f4aca772540a4076d", 12,
                  "241dbb54a88a50ef647e51c562ee854c01a92e41a2946ead3252eaf1129c6331"},
    KnownPictures{"ba0e0dc3f7aca5b0afbc31e800531ee43be3aa79ae35b2ef1f6470a9547765c4", 12,
                  "eeb6fc0c4251adff63f46cbae127ddbc6890e54d960be86b0b801b4ae11ec89c"},
    KnownPictures{"7f109b2b6d72e7563522d3c3d2c6c8b79ec5a711bfdf483b93e345eab5b5ef94", 12,
                  "f909715f654c248a58b297c695709cf63e822d12c2980d9e43be5a3ccd162373"},
    // Debian 13: the same pictures
    KnownPictures{"bade59d822652f76e6941aa87b40a87c13d1cc70db98ededb5011127efafd1d3", 13,
                  "241dbb54a88a50ef647e51c562ee854c01a92e41a2946ead3252eaf1129c6331"},
    KnownPictures{"1b5f2da6f4cadce4c05b9ecebe3a6fcd374eb95ae443605e799f4c3287978939", 13,
                  "eeb6fc0c4251adff63f46cbae127ddbc6890e54d960be86b0b801b4ae11ec89c"},
    KnownPictures{"7f109b2b6d72e7563522d3c3d2c6c8b79ec5a711bfdf483b93e345eab5b5ef94", 13,
                  "f909715f654c248a58b297c695709cf63e822d12c2980d9e43be5a3ccd162373"},
    // Debian unstable
    KnownPictures{"bade59d822652f76e6941aa87b40a87c13d1cc70db98ededb5011127efafd1d3", 14,
                  "5f883629c1f270e4c97c00c1df14c7b6ff4ae22e3a9e4c2f4c0781ff2a4b2676"},
    KnownPictures{"1b5f2da6f4cadce4c05b9ecebe3a6fcd374eb95ae443605e799f4c3287978939", 14,
                  "f289a0646f5a7295533b3ca753724bde33d85cc53c9be50c4dab0f8f18b94f9f"},
    KnownPictures{"9a02d967db352839b5a7b7ef0730d4713a4cf10228f66ac7f2670ddceb972800", 14,
                  "b8906b0c3bb24d8195683f0a50a0d71aaaf5210669a855b1da81638a792013d1"},
};

QByteArray Sha256(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

int FreeTypeMinor()
{
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library_Version(library, &major, &minor, &patch);
    FT_Done_FreeType(library);
    return minor;
}

// Every text of the test in every size the game draws the face in: the
// built-in letters for Liberation Sans, Qt's text field for the name entry's
// condensed face.
QByteArray PicturesOf(BuiltInFace face)
{
    QByteArray all;
    const auto add = [&](const QImage& image) {
        all.append(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    };
    for (const QString& text : Texts()) {
        if (face == BuiltInFace::CondensedBold) {
            QImage image = Ground(420, 30);
            QPainter painter(&image);
            QFont font(QtFamilyOf(face));
            font.setBold(true);
            font.setPixelSize(19);
            painter.setFont(font);
            painter.setPen(QColor(255, 255, 0));
            painter.drawText(3, 24, text);
            painter.end();
            add(image);
            continue;
        }
        for (const int points : {8, 10, 12, 14, 16}) {
            QImage image = Ground(420, 30);
            QPainter painter(&image);
            BuiltInFont::For(ArialFont(points, face == BuiltInFace::SansBold)).Draw(painter, {3, 4}, text, Colours::Gold);
            painter.end();
            add(image);
        }
    }
    return Sha256(all);
}

TEST(FacePicturesTest, EveryFaceGivesTheKnownPicturesOfItsFileAndFreeType)
{
    const int freeType = FreeTypeMinor();
    for (const BuiltInFace face : {BuiltInFace::Sans, BuiltInFace::SansBold, BuiltInFace::CondensedBold}) {
        const QByteArray file = Sha256(FaceBytes(face));
        const QByteArray pictures = PicturesOf(face);
        const auto known = std::find_if(KnownFacePictures.begin(), KnownFacePictures.end(), [&](const KnownPictures& k) {
            return file == k.Face && freeType == k.FreeTypeMinor;
        });
        if (known == KnownFacePictures.end())
            ADD_FAILURE() << "face " << static_cast<int>(face) << " (" << file.toStdString() << ") on FreeType 2."
                          << freeType << " is not known: look at its pictures, then add it with pictures "
                          << pictures.toStdString();
        else
            EXPECT_EQ(pictures, known->Pictures) << "face " << static_cast<int>(face) << " on FreeType 2." << freeType;
    }
}

// Every size and weight the game draws in.
INSTANTIATE_TEST_SUITE_P(GameFonts, BuiltInFontTest,
                         ::testing::Values(FontCase{8, true, 10, 13}, FontCase{10, false, 12, 15},
                                           FontCase{10, true, 12, 15}, FontCase{12, true, 14, 19},
                                           FontCase{14, false, 17, 23}, FontCase{14, true, 17, 23},
                                           FontCase{16, false, 19, 25}));

}  // namespace
