#pragma once
// A fixed page of German text: the aim of the game, the points for rows, the
// keys, and the two bombs with their pictures. Escape or a left click anywhere
// closes it.

#include "dialogs/DialogFrame.h"

class TfrmHelp : public TPageDialog {
    Q_OBJECT

public:
    explicit TfrmHelp(const DialogContext& context);

protected:
    void FormPaint(QPainter& painter) override;
    [[nodiscard]] QSize DialogSize() const override { return {540, 380}; }

private:
    void DrawBonusPictures(QPainter& painter) const;
};
