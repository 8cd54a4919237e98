#include "assets/SpriteSheet.h"

#include <QResource>

#include "assets/SpriteLayout.h"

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
    return rows.convertToFormat(QImage::Format_RGB32);
}
