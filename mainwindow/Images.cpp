#include "mainwindow/Images.h"

#include <QPainter>

#include "mainwindow/Drawing.h"

namespace {

QRect Rect(const SpriteRegion& region)
{
    return {region.X, region.Y, region.W, region.H};
}

QImage Cut(const QImage& sheet, const SpriteRegion& region)
{
    QImage image = MakeBackBuffer(region.W, region.H);
    // Without a painter: each image a painter has drawn on keeps the painter's
    // engine for good, and these images are never drawn on again.
    CopyPixels(image, {0, 0}, sheet, Rect(region));
    return image;
}

QImage CutWindowBackground(const QImage& sheet)
{
    QImage background = Cut(sheet, SpriteLayout::WindowBackground);
    // The sprites live inside the well of the artwork; covering the well here
    // keeps them off the window, while they are still cut from the sheet.
    QPainter painter(&background);
    const SpriteRegion& cover = SpriteLayout::WellCover;
    FillRectangle(painter, cover.X, cover.Y, cover.Right(), cover.Bottom(), Colours::Black);
    return background;
}

TileSet CutTiles(const QImage& sheet)
{
    TileSet tiles;
    for (int style = 0; style < SpriteLayout::TileStyles; ++style)
        for (int column = 0; column < SpriteLayout::TileColumns; ++column)
            tiles.At(style, column) = Cut(sheet, SpriteLayout::TileSource(style, column));
    return tiles;
}

}  // namespace

Images CreateImages(const QImage& sheet)
{
    // Every image is 32-bit RGB, so that copies between them are plain block
    // copies and the raster operations of DrawMasked work on whole pixel values.
    const QImage source = sheet.convertToFormat(QImage::Format_RGB32);
    Images images;
    images.WindowBackground = CutWindowBackground(source);
    images.ExplosionStrip = Cut(source, SpriteLayout::ExplosionStrip);
    images.CheckBoxOff = Cut(source, SpriteLayout::CheckBoxOff);
    images.CheckBoxOn = Cut(source, SpriteLayout::CheckBoxOn);
    images.GemMask = Cut(source, SpriteLayout::GemMask);
    images.StyleFrame = Cut(source, SpriteLayout::StyleFrame);
    images.StyleFrameMask = Cut(source, SpriteLayout::StyleFrameMask);
    images.RoundBombMask = Cut(source, SpriteLayout::RoundBombMask);
    images.DynamiteMask = Cut(source, SpriteLayout::DynamiteMask);
    images.DialogTexture = Cut(source, SpriteLayout::DialogTexture);
    images.Tiles = CutTiles(source);
    return images;
}

Images CreateImages()
{
    return CreateImages(LoadSpriteSheet());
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
