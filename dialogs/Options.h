#pragma once
// The grid on or off and one of the four block styles. Every change goes
// into GameState at once; OK keeps the changes and saves them to Options.ini,
// every other way of closing undoes them.

#include <array>
#include <cstdint>

#include "dialogs/DialogFrame.h"

class TfrmOptions : public TDialog {
    Q_OBJECT

public:
    explicit TfrmOptions(const DialogContext& context);

protected:
    void FormShow() override;
    void FormPaint(QPainter& painter) override;
    void FormMouseMove(QPoint at) override;
    void FormMouseDown(QPoint at) override;
    void FormKeyPress(char16_t key) override;
    void FormClose() override;
    [[nodiscard]] QSize DialogSize() const override { return {300, 190}; }

private:
    // The four choices and the selection frame, onto the picture the painter
    // draws on; that picture also shows through the frame and the gem tile.
    void DrawStyleStrip(QPainter& target) const;
    void DrawGridChoice(QPainter& painter) const;
    void ToggleGrid();
    void ChooseStyle(int style);

    bool SavedShowGrid = false;
    std::int8_t SavedBlockStyle = 0;
    bool OkClicked = false;
    enum Button { Abbruch, Ok };
    std::array<DialogButton, 2> Buttons;
};
