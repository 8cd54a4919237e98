#include "assets/SpriteSheet.h"

#include <QPainter>
#include <QResource>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "assets/SpriteLayout.h"

namespace {

constexpr SpriteRegion Cover = SpriteLayout::WellCover;
constexpr qsizetype SheetRowBytes = qsizetype{SpriteLayout::SheetWidth} * 4;
constexpr qsizetype WellOffset = SheetRowBytes * SpriteLayout::SheetHeight;
constexpr qsizetype WellRowBytes = qsizetype{Cover.W} * 4;
constexpr qsizetype StoredBytes = WellOffset + WellRowBytes * Cover.H;

// The stored bytes, or null when the program lacks them.
const uchar* StoredRows()
{
    const QResource resource(QStringLiteral(":/spritesheet.rgb"));
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression ||
        resource.size() != StoredBytes)
        return nullptr;
    return resource.data();
}

// The game cuts its sprites out of the well's pixels at start and never
// reads them again: their pages are handed back rather than kept resident for
// the whole game. Only pages wholly inside them are given up; a later read
// would load them from the file anew.
void ReleaseWell(void* stored)
{
    const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(stored);
    const std::uintptr_t first = (begin + pageSize - 1) & ~(pageSize - 1);
    const std::uintptr_t end = (begin + static_cast<std::uintptr_t>(WellRowBytes * Cover.H)) & ~(pageSize - 1);
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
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
    return {QImage(rows, background.W, background.H, SheetRowBytes, QImage::Format_RGB32),
            QImage(well, Cover.W, Cover.H, WellRowBytes, QImage::Format_RGB32, ReleaseWell,
                   const_cast<uchar*>(well))};
}

QImage LoadSpriteSheet()
{
    const uchar* rows = StoredRows();
    if (rows == nullptr) return {};
    QImage sheet =
        QImage(rows, SpriteLayout::SheetWidth, SpriteLayout::SheetHeight, SheetRowBytes, QImage::Format_RGB32).copy();
    QPainter(&sheet).drawImage(Cover.X, Cover.Y, LoadStoredSheet().Well);
    return sheet;
}
