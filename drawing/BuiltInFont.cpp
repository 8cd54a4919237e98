#include "drawing/BuiltInFont.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QResource>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// FreeType's 26.6 fixed point: 64 steps to the pixel.
constexpr long OneSixtyFourth = 1;
constexpr long Pixel = 64;
// Glyphs are drawn at whole pixels, each rendered for one of this many
// offsets within its pixel.
constexpr int PixelQuarters = 4;

long FloorToPixel(long v) { return v >= 0 ? v / Pixel : -((-v + Pixel - 1) / Pixel); }
long CeilToPixel(long v) { return -FloorToPixel(-v); }

// Which quarter of a pixel a pen position falls in. A position a hair below
// the next quarter counts as that quarter, as in Qt's glyph cache, so that
// rounding noise in the advances does not pick a different rendering.
int QuarterOf(long position)
{
    const long fraction = position - FloorToPixel(position) * Pixel;
    if (fraction == 0) return 0;
    return static_cast<int>((fraction + OneSixtyFourth) * PixelQuarters / Pixel);
}

// c * a / 255 the way Qt's raster engine computes it for every channel, so
// that the blended pixels come out as Qt's own text did.
QRgb Premultiplied(QRgb colour, int alpha)
{
    const auto scale = [alpha](int c) {
        const int t = c * alpha;
        return (t + (t >> 8) + 0x80) >> 8;
    };
    return qRgba(scale(qRed(colour)), scale(qGreen(colour)), scale(qBlue(colour)), alpha);
}

}  // namespace

#ifdef QK_FACE_SANS
// The faces as the font packages install them, in BuiltInFace's order.
constexpr std::array<FaceFile, 3> FaceFiles{{{QK_FACE_SANS, QK_FACE_SANS_PACKAGE},
                                             {QK_FACE_SANS_BOLD, QK_FACE_SANS_BOLD_PACKAGE},
                                             {QK_FACE_CONDENSED_BOLD, QK_FACE_CONDENSED_BOLD_PACKAGE}}};

// Each file read once, on first use, and kept for the rest of the run as the
// built-in faces are; a file that cannot be read gives no bytes.
QByteArray FaceBytes(BuiltInFace face)
{
    static const std::array<QByteArray, FaceFiles.size()> data = [] {
        std::array<QByteArray, FaceFiles.size()> read;
        for (std::size_t i = 0; i < FaceFiles.size(); ++i) {
            QFile file(QString::fromUtf8(FaceFiles[i].Path));
            if (file.open(QIODevice::ReadOnly)) read[i] = file.readAll();
        }
        return read;
    }();
    return data[static_cast<std::size_t>(face)];
}
#else
constexpr std::array<FaceFile, 0> FaceFiles{};

QByteArray FaceBytes(BuiltInFace face)
{
    static constexpr std::array files{":/fonts/LiberationSans-Regular.ttf", ":/fonts/LiberationSans-Bold.ttf",
                                      ":/fonts/RobotoCondensed-Bold.ttf"};
    // Stored uncompressed: the bytes are read in place from the program file.
    const QResource resource(QString::fromLatin1(files[static_cast<std::size_t>(face)]));
    Q_ASSERT(resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression);
    return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size());
}
#endif

std::optional<QString> UnreadableFaceFile(std::span<const FaceFile> files)
{
    for (const FaceFile& face : files) {
        QFile file(QString::fromUtf8(face.Path));
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("Die Schriftdatei %1 fehlt oder ist nicht lesbar. Sie gehört zum Paket %2.")
                .arg(file.fileName(), QString::fromUtf8(face.Package));
    }
    return std::nullopt;
}

std::optional<QString> UnreadableFaceFile()
{
    return UnreadableFaceFile(FaceFiles);
}

QString QtFamilyOf(BuiltInFace face)
{
    // Qt keeps an added face for the rest of the run; adding it again would
    // only make a second copy.
    static std::map<BuiltInFace, QString> added;
    auto& family = added[face];
    if (family.isEmpty())
        family = QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFontFromData(FaceBytes(face)))
                     .value(0);
    return family;
}

struct BuiltInFont::Face {
    FT_Library Library = nullptr;
    FT_Face Handle = nullptr;
    QByteArray Data;
    ~Face()
    {
        if (Handle) FT_Done_Face(Handle);
        if (Library) FT_Done_FreeType(Library);
    }
};

const BuiltInFont& BuiltInFont::For(const QFont& font)
{
    // The few sizes the program uses, each made once and kept: what is kept
    // are glyph pictures derived from the built-in data, never state that a
    // picture depends on.
    static std::map<std::pair<bool, int>, std::unique_ptr<BuiltInFont>> faces;
    const std::pair<bool, int> key{font.bold(), font.pixelSize()};
    auto& face = faces[key];
    if (!face) face.reset(new BuiltInFont(FaceBytes(key.first ? BuiltInFace::SansBold : BuiltInFace::Sans), key.second));
    return *face;
}

BuiltInFont::BuiltInFont(const QByteArray& faceData, int pixelSize) : FreeType(std::make_unique<Face>())
{
    FreeType->Data = faceData;
    FT_Init_FreeType(&FreeType->Library);
    FT_New_Memory_Face(FreeType->Library, reinterpret_cast<const FT_Byte*>(faceData.constData()),
                       static_cast<FT_Long>(faceData.size()), 0, &FreeType->Handle);
    Q_ASSERT(FreeType->Handle != nullptr);
    FT_Set_Char_Size(FreeType->Handle, pixelSize * Pixel, pixelSize * Pixel, 0, 0);
    // Ascent and descent as Qt takes them: the face's own values scaled to the
    // size, to 1/64 pixel, not FreeType's whole pixels.
    const FT_Face face = FreeType->Handle;
    const auto scaled = [&](long units) {
        return static_cast<long>(std::lround(double(units) * pixelSize * Pixel / face->units_per_EM));
    };
    const long ascent = scaled(face->ascender);
    const long descent = scaled(-face->descender);
    AscentPixels = static_cast<int>(FloorToPixel(ascent + Pixel / 2));
    CellPixels = static_cast<int>(CeilToPixel(ascent) + CeilToPixel(descent));
}

BuiltInFont::~BuiltInFont() = default;

std::vector<std::pair<unsigned, long>> BuiltInFont::Layout(const QString& text) const
{
    std::vector<std::pair<unsigned, long>> placed;
    long pen = 0;
    for (const char32_t c : text.toUcs4()) {
        const unsigned index = FT_Get_Char_Index(FreeType->Handle, c);
        placed.emplace_back(index, pen);
        auto advance = Advances.find(index);
        if (advance == Advances.end()) {
            FT_Load_Glyph(FreeType->Handle, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT);
            // The design advance in 16.16, cut to 26.6 as Qt does.
            advance = Advances.emplace(index, FreeType->Handle->glyph->linearHoriAdvance >> 10).first;
        }
        pen += advance->second;
    }
    placed.emplace_back(0, pen);
    return placed;
}

int BuiltInFont::Width(const QString& text) const
{
    return static_cast<int>(FloorToPixel(Layout(text).back().second + Pixel / 2));
}

const BuiltInFont::Glyph& BuiltInFont::GlyphAt(unsigned index, int quarter) const
{
    const GlyphKey key{index, quarter};
    if (const auto found = Glyphs.find(key); found != Glyphs.end()) return found->second;
    FT_Vector shift{quarter * Pixel / PixelQuarters, 0};
    FT_Set_Transform(FreeType->Handle, nullptr, &shift);
    FT_Load_Glyph(FreeType->Handle, index,
                  FT_LOAD_DEFAULT | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT);
    FT_GlyphSlot slot = FreeType->Handle->glyph;
    FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT);
    FT_Set_Transform(FreeType->Handle, nullptr, nullptr);
    Glyph glyph;
    glyph.Width = static_cast<int>(slot->bitmap.width);
    glyph.Height = static_cast<int>(slot->bitmap.rows);
    glyph.Left = slot->bitmap_left;
    glyph.Top = slot->bitmap_top;
    glyph.Coverage.resize(static_cast<std::size_t>(glyph.Width) * glyph.Height);
    for (int row = 0; row < glyph.Height; ++row)
        std::copy_n(slot->bitmap.buffer + row * slot->bitmap.pitch, glyph.Width,
                    glyph.Coverage.begin() + row * glyph.Width);
    return Glyphs.emplace(key, std::move(glyph)).first->second;
}

QRect BuiltInFont::Draw(QPainter& painter, QPoint at, const QString& text, const QColor& colour) const
{
    const int baseline = at.y() + AscentPixels;
    const QRgb rgb = colour.rgb();
    QRect ink;
    const auto placed = Layout(text);
    for (std::size_t i = 0; i + 1 < placed.size(); ++i) {
        const long pen = at.x() * Pixel + placed[i].second;
        const Glyph& glyph = GlyphAt(placed[i].first, QuarterOf(pen));
        if (glyph.Width == 0 || glyph.Height == 0) continue;
        QImage picture(glyph.Width, glyph.Height, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < glyph.Height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < glyph.Width; ++x)
                line[x] = Premultiplied(rgb, glyph.Coverage[static_cast<std::size_t>(y * glyph.Width + x)]);
        }
        const QPoint topLeft(static_cast<int>(FloorToPixel(pen)) + glyph.Left, baseline - glyph.Top);
        painter.drawImage(topLeft, picture);
        ink |= QRect(topLeft, picture.size());
    }
    return ink;
}
