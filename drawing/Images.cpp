#include "drawing/Images.h"

#include <QPainter>

#include "drawing/Drawing.h"

namespace {

QRect Rect(const SpriteRegion& region)
{
    return {region.X, region.Y, region.W, region.H};
}

// A part of the sheet, from `source`, which holds the sheet's pixels from
// `origin` on.
QImage Cut(const QImage& source, QPoint origin, const SpriteRegion& region)
{
    // A plain copy, without a painter: each image a painter has drawn on keeps
    // the painter's engine for good, and these images are never drawn on again.
    return source.copy(Rect(region).translated(-origin));
}

// The same part used where it lies, without a copy: the sprites are only
// ever read. The view holds a share of `source`, so the pixels stay as long
// as any view of them does. A part outside `source` is cut instead, black
// where nothing lies, as a copy would be.
QImage View(const QImage& source, QPoint origin, const SpriteRegion& region)
{
    const QRect part = Rect(region).translated(-origin);
    if (!source.rect().contains(part)) return Cut(source, origin, region);
    auto* share = new QImage(source);
    const uchar* first = share->constBits() + part.y() * share->bytesPerLine() + part.x() * share->depth() / 8;
    return {first, part.width(), part.height(), share->bytesPerLine(), share->format(),
            [](void* image) { delete static_cast<QImage*>(image); }, share};
}

using Take = QImage (*)(const QImage&, QPoint, const SpriteRegion&);

// Every image but the background.
Images CutSprites(const QImage& source, QPoint origin, Take take)
{
    Images images;
    images.ExplosionStrip = take(source, origin, SpriteLayout::ExplosionStrip);
    images.CheckBoxOff = take(source, origin, SpriteLayout::CheckBoxOff);
    images.CheckBoxOn = take(source, origin, SpriteLayout::CheckBoxOn);
    images.GemMask = take(source, origin, SpriteLayout::GemMask);
    images.StyleFrame = take(source, origin, SpriteLayout::StyleFrame);
    images.StyleFrameMask = take(source, origin, SpriteLayout::StyleFrameMask);
    images.RoundBombMask = take(source, origin, SpriteLayout::RoundBombMask);
    images.DynamiteMask = take(source, origin, SpriteLayout::DynamiteMask);
    images.DialogTexture = take(source, origin, SpriteLayout::DialogTexture);
    for (int style = 0; style < SpriteLayout::TileStyles; ++style)
        for (int column = 0; column < SpriteLayout::TileColumns; ++column)
            images.Tiles.At(style, column) = take(source, origin, SpriteLayout::TileSource(style, column));
    return images;
}

}  // namespace

Images CreateImages(const QImage& sheet)
{
    // Every image is 32-bit RGB, so that copies between them are plain block
    // copies and the raster operations of DrawMasked work on whole pixel values.
    const QImage source = sheet.convertToFormat(QImage::Format_RGB32);
    Images images = CutSprites(source, {0, 0}, Cut);
    images.WindowBackground = Cut(source, {0, 0}, SpriteLayout::WindowBackground);
    // The sprites live inside the well of the artwork; covering the well here
    // keeps them off the window, while they are still cut from the sheet.
    if (!images.WindowBackground.isNull())
        FillPixels(images.WindowBackground, Rect(SpriteLayout::WellCover), Colours::Black.rgb());
    return images;
}

Images CreateImages()
{
    // The program carries the background already covered and the well's
    // pixels apart, and uses every image where it lies in the program file.
    const StoredSheet stored = LoadStoredSheet();
    if (stored.Background.isNull()) return {};
    Images images = CutSprites(stored.Well, Rect(SpriteLayout::WellCover).topLeft(), View);
    images.WindowBackground = stored.Background;
    return images;
}

void FreeImages(Images& images)
{
    images = Images{};
}

void DrawMasked(const QImage& background, QPoint from, const QImage& sprite, const QImage& mask,
                QImage& target, QPoint to)
{
    QImage scratch = MakeBackBuffer(sprite.width(), sprite.height());
    {
        QPainter painter(&scratch);
        CopyRect(painter, {0, 0}, background, QRect(from, sprite.size()));
        painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        CopyImage(painter, {0, 0}, mask);
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        CopyImage(painter, {0, 0}, sprite);
    }
    QPainter painter(&target);
    CopyImage(painter, to, scratch);
}
