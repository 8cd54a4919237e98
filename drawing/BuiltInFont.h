#pragma once
// The letters of the program's own pictures. The faces (Liberation Sans
// regular and bold, which have Arial's metrics) are built into the portable
// program; installed for the whole system, it reads the same files from the
// font packages instead. FreeType rasterises them the way Qt's text engine
// does on a Debian desktop: light hinting, grey antialiasing, design advances
// and glyph positions in quarter pixels. The machine's fonts are never asked, so the texts look the
// same everywhere, and a game that shows only its own texts starts neither
// fontconfig nor Qt's font database.

#include <QByteArray>
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

class QFont;
class QPainter;

// The built-in faces that Qt's own text machinery draws with, where the
// program keeps Qt's widgets: the name entry's text field and the message
// box of the error report.
enum class BuiltInFace { Sans, SansBold, CondensedBold };

// A face's file where the program reads its faces from the font packages.
struct FaceFile {
    const char* Path;
    const char* Package;  // the Debian package that installs it
};

// Where the faces are read from files, the message that names the first of
// `files` that cannot be read and its package; nothing when all can be. The
// program checks its own faces at start, before it draws a letter.
std::optional<QString> UnreadableFaceFile(std::span<const FaceFile> files);
std::optional<QString> UnreadableFaceFile();

// The bytes of the face's file, as the program draws with them.
QByteArray FaceBytes(BuiltInFace face);

// Adds the face to Qt's font database, once, and gives its family name. This
// starts Qt's font machinery: call it only where a Qt widget shows text.
QString QtFamilyOf(BuiltInFace face);

class BuiltInFont {
public:
    // The face and pixel size that `font` asks for: its pixel size, bold or
    // regular. Nothing else of the QFont is looked at.
    static const BuiltInFont& For(const QFont& font);

    ~BuiltInFont();
    BuiltInFont(const BuiltInFont&) = delete;
    BuiltInFont& operator=(const BuiltInFont&) = delete;

    // Distance from the top of the text cell to the baseline, in whole pixels.
    [[nodiscard]] int Ascent() const { return AscentPixels; }
    // Ascent and descent each rounded up, so the descenders lie inside the cell.
    [[nodiscard]] int CellHeight() const { return CellPixels; }
    // The advance of the whole text, rounded once at the end, as Qt measures it.
    [[nodiscard]] int Width(const QString& text) const;
    // Draws the text with its cell's top-left at `at`, glyph after glyph,
    // each blended over what lies below. Returns the rectangle of the ink.
    QRect Draw(QPainter& painter, QPoint at, const QString& text, const QColor& colour) const;

private:
    // A glyph's coverage, 0 to 255 a pixel, and where it lies from the pen
    // position on the baseline.
    struct Glyph {
        std::vector<unsigned char> Coverage;
        int Width = 0;
        int Height = 0;
        int Left = 0;
        int Top = 0;
    };
    // One glyph at one of the four quarter-pixel offsets.
    using GlyphKey = std::pair<unsigned, int>;

    BuiltInFont(const QByteArray& faceData, int pixelSize);
    const Glyph& GlyphAt(unsigned index, int quarter) const;
    // Glyph indices and their pen positions in 1/64 pixel from the text's start.
    [[nodiscard]] std::vector<std::pair<unsigned, long>> Layout(const QString& text) const;

    struct Face;
    std::unique_ptr<Face> FreeType;
    int AscentPixels = 0;
    int CellPixels = 0;
    // Rasterised on first use; the pictures never depend on what is cached.
    mutable std::map<GlyphKey, Glyph> Glyphs;
    mutable std::map<unsigned, long> Advances;
};
