#pragma once
// The ten entries of highscores.dat as a table. It draws straight onto the
// window and reads the file at every paint, so it always shows what the file
// holds now. Escape or a left click anywhere closes it.

#include "dialogs/DialogFrame.h"

class HighScoreIoError;

class TfrmHighScore : public TPageDialog {
    Q_OBJECT

public:
    explicit TfrmHighScore(const DialogContext& context);

protected:
    void FormShow() override;
    void FormPaint(QPainter& painter) override;
    [[nodiscard]] QSize DialogSize() const override { return {535, 265}; }
    [[nodiscard]] bool PaintsStraightOntoWindow() const override { return true; }

private:
    void DrawFrameOfTable(QPainter& painter) const;
    void ReportOnce(const HighScoreIoError& error);

    // A file that stays unreadable fails again at the repaint that the
    // report's going away brings; it is reported once per showing.
    bool FailureReported = false;
};
