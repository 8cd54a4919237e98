#include "assets/SpriteSheet.h"

#include <QResource>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "assets/SpriteLayout.h"

namespace {

// The stored rows lie in the program file, and after the one conversion the
// program never reads them again: their pages are handed back rather than
// kept resident for the whole game. Only pages wholly inside the rows are
// given up; a later read would load them from the file anew.
void ReleaseStoredRows(const uchar* rows, qint64 size)
{
    const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(rows);
    const std::uintptr_t first = (begin + pageSize - 1) & ~(pageSize - 1);
    const std::uintptr_t end = (begin + static_cast<std::uintptr_t>(size)) & ~(pageSize - 1);
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
}

}  // namespace

QImage LoadSpriteSheet()
{
    // Stored uncompressed, so the resource's bytes are the rows themselves and
    // the picture needs no decoding, only one conversion to 32-bit pixels.
    const QResource resource(QStringLiteral(":/spritesheet.rgb"));
    constexpr int rowBytes = SpriteLayout::SheetWidth * 3;
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression ||
        resource.size() != qint64{rowBytes} * SpriteLayout::SheetHeight)
        return {};
    const QImage rows(resource.data(), SpriteLayout::SheetWidth, SpriteLayout::SheetHeight, rowBytes,
                      QImage::Format_RGB888);
    QImage sheet = rows.convertToFormat(QImage::Format_RGB32);
    ReleaseStoredRows(resource.data(), resource.size());
    return sheet;
}
