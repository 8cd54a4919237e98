#include "assets/SpriteSheet.h"

#include <QResource>

#include "assets/SpriteLayout.h"

QImage LoadSpriteSheet()
{
    const QResource resource(QStringLiteral(":/spritesheet.rgb"));
    constexpr int rowBytes = SpriteLayout::SheetWidth * 3;
    const QByteArray bytes = resource.uncompressedData();
    if (bytes.size() != qsizetype{rowBytes} * SpriteLayout::SheetHeight) return {};
    const QImage rows(reinterpret_cast<const uchar*>(bytes.constData()), SpriteLayout::SheetWidth,
                      SpriteLayout::SheetHeight, rowBytes, QImage::Format_RGB888);
    return rows.convertToFormat(QImage::Format_RGB32);
}
