#pragma once
// The right-hand part of the main window: the well with its grid and cells,
// the next-piece preview, the four status values and the message over the well.

#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>

#include "drawing/Images.h"
#include "engine/GameState.h"

namespace PlayfieldLayout {
// The playfield takes the window rectangle (193, 0) 402 x 405.
constexpr QRect WindowRect{193, 0, 402, 405};
// The well's cells lie on a pitch of 21 pixels; the grid lines run on the
// 1-pixel gaps between them, from y 26 down.
constexpr int CellPitch = 21;
constexpr int GridTop = 26;
constexpr int StatusCentreX = 327;  // window x 520, the centre of the panel captions
}  // namespace PlayfieldLayout

// Top-left corner of board cell (column, row) in the buffer.
constexpr QPoint CellOrigin(int column, int row)
{
    return {PlayfieldLayout::CellPitch * column + 1, PlayfieldLayout::CellPitch * row + 27};
}

// Origin of the preview of a piece of this kind; it centres the piece, which
// the generator leaves at its spawn place, in the preview box.
QPoint PreviewOrigin(PieceKind kind);

// The time shown in the ZEIT panel: the fall steps divided by the whole number
// of steps per second at the present pace.
std::int64_t DisplayedTime(std::int32_t ticks, int intervalMs);

// The message over the well, the first that applies; empty for none.
struct WellMessage {
    QString Text;
    QPoint At;
};
WellMessage MessageOverWell(const GameState& state);

// Composes the playfield in `buffer` (402 x 405, 32-bit RGB) anew from the
// background (with the grid when ShowGrid is set) and the state, and keeps
// the status values it drew in images.StatusValues. The board and the preview
// are drawn only while the game timer runs. Drawn cells with the last
// explosion frame become empty, which ends the explosion.
void ComposePlayfield(GameState& state, Images& images, QImage& buffer, bool timer1Enabled, int timer1Interval);
