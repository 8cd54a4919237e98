/*
 * Reads raw 32-bit pixels from a built-in resource and hands them out as two separate images or
 * joined into one sheet. The full sheet's rows come first, the well's own rows follow directly.
 * Both loaders pass the same check and give null images when it fails.
 */
#include "assets/SpriteSheet.h"

#include <QPainter>
#include <QResource>

#include <cstdint>

#include "assets/SpriteLayout.h"

namespace {

constexpr SpriteRegion Cover = SpriteLayout::WellCover;
constexpr qsizetype SheetRowBytes = qsizetype{SpriteLayout::SheetWidth} * 4;
constexpr qsizetype WellOffset = SheetRowBytes * SpriteLayout::SheetHeight;
constexpr qsizetype WellRowBytes = qsizetype{Cover.W} * 4;
// 2404 * 440 + 948 * 388 = 1425584 bytes.
constexpr qsizetype StoredBytes = WellOffset + WellRowBytes * Cover.H;

// The stored bytes, or null when the program lacks them.
const uchar* StoredRows()
{
    const QResource resource(QStringLiteral(":/spritesheet.rgb"));
    // Compressed data could not be read as pixels in place, and the exact size keeps every row
    // inside the resource.
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression ||
        resource.size() != StoredBytes)
        return nullptr;
    return resource.data();
}

}  // namespace

StoredSheet LoadStoredSheet()
{
    const uchar* rows = StoredRows();
    if (rows == nullptr) return {};
    const uchar* well = rows + WellOffset;
    constexpr SpriteRegion background = SpriteLayout::WindowBackground;
    // 32-bit pixels must lie on 32-bit boundaries; the resource compiler does
    // not promise that, so rows elsewhere are copied once.
    if (reinterpret_cast<std::uintptr_t>(rows) % alignof(std::uint32_t) != 0)
        return {QImage(rows, background.W, background.H, SheetRowBytes, QImage::Format_RGB32).copy(),
                QImage(well, Cover.W, Cover.H, WellRowBytes, QImage::Format_RGB32).copy()};
    // Rows are 601 pixels apart but 600 wide, which skips the sheet's last column.
    return {QImage(rows, background.W, background.H, SheetRowBytes, QImage::Format_RGB32),
            QImage(well, Cover.W, Cover.H, WellRowBytes, QImage::Format_RGB32)};
}

QImage LoadSpriteSheet()
{
    const uchar* rows = StoredRows();
    if (rows == nullptr) return {};
    QImage sheet =
        QImage(rows, SpriteLayout::SheetWidth, SpriteLayout::SheetHeight, SheetRowBytes, QImage::Format_RGB32).copy();
    // The temporary painter ends with this statement, before the sheet is returned.
    QPainter(&sheet).drawImage(Cover.X, Cover.Y, LoadStoredSheet().Well);
    return sheet;
}
