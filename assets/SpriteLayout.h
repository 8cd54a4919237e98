#pragma once
// Where everything lies in the built-in sprite sheet. The generator paints
// into exactly these regions and the main window cuts them out again, so both
// read this one file.

struct SpriteRegion {
    int X;
    int Y;
    int W;
    int H;
    constexpr int Right() const { return X + W; }    // first column outside
    constexpr int Bottom() const { return Y + H; }   // first row outside
};

namespace SpriteLayout {

constexpr int SheetWidth = 601;
constexpr int SheetHeight = 440;

// The left 600 x 440 pixels are the main window's background.
constexpr SpriteRegion WindowBackground{0, 0, 600, 440};
// Blacked out in WindowBackground (right and bottom edges excluded), which
// hides the sprite regions below from the window.
constexpr SpriteRegion WellCover{191, 23, 237, 388};

// Approximate outlines of the background artwork.
constexpr SpriteRegion Logo{6, 34, 168, 66};
constexpr SpriteRegion Well{185, 19, 249, 395};
constexpr SpriteRegion NextBox{475, 18, 96, 96};
constexpr SpriteRegion LevelPanel{457, 142, 130, 57};
constexpr SpriteRegion ScorePanel{457, 205, 130, 59};
constexpr SpriteRegion LinesPanel{457, 271, 130, 60};
constexpr SpriteRegion TimePanel{457, 338, 130, 58};
constexpr SpriteRegion MenuArea{30, 150, 120, 221};
constexpr int PanelCaptionCentreX = 520;
// Tops of the values written into the pure black lower halves of the panels.
constexpr int PanelValueTops[4] = {178, 242, 308, 375};

// Sprites, all inside the well.
constexpr SpriteRegion ExplosionStrip{192, 389, 120, 20};
constexpr SpriteRegion CheckBoxOff{383, 331, 16, 16};
constexpr SpriteRegion CheckBoxOn{406, 331, 16, 16};
constexpr SpriteRegion GemMask{354, 326, 20, 20};
constexpr SpriteRegion StyleFrame{354, 362, 26, 26};
constexpr SpriteRegion StyleFrameMask{382, 362, 26, 26};
constexpr SpriteRegion RoundBombMask{354, 305, 20, 20};
constexpr SpriteRegion DynamiteMask{354, 284, 20, 20};
constexpr SpriteRegion DialogTexture{191, 197, 128, 128};

constexpr int TileSize = 20;
constexpr int TileStyles = 4;
constexpr int TileColumns = 10;
constexpr int ExplosionFrames = 6;
constexpr SpriteRegion GreyTile{314, 390, TileSize, TileSize};
constexpr SpriteRegion DynamiteTile{332, 326, TileSize, TileSize};  // column 7
constexpr SpriteRegion BombTile{332, 347, TileSize, TileSize};      // column 8
constexpr SpriteRegion LetterTile{332, 368, TileSize, TileSize};    // column 9

// Source of TileSet[style][column]: three rows of seven piece tiles 21 pixels
// apart, one grey tile shared by all pieces of style 3, and three special
// tiles that look the same in every style.
constexpr SpriteRegion TileSource(int style, int column) {
    if (column == 7) return DynamiteTile;
    if (column == 8) return BombTile;
    if (column == 9) return LetterTile;
    if (style == 3) return GreyTile;
    return {192 + TileSize * column, 326 + 21 * style, TileSize, TileSize};
}

}  // namespace SpriteLayout
