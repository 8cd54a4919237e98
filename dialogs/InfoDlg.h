#pragma once
// The game's name and version, who made it, and where to turn with
// criticism and ideas. Escape or a left click anywhere closes it.

#include "dialogs/DialogFrame.h"

class TfrmInfo : public TPageDialog {
    Q_OBJECT

public:
    explicit TfrmInfo(const DialogContext& context);

protected:
    void FormPaint(QPainter& painter) override;
    [[nodiscard]] QSize DialogSize() const override { return {460, 250}; }
};
