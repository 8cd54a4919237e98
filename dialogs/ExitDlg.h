#pragma once
// "Möchten Sie das Spiel wirklich beenden?" over the hatched main window.
// "Ja" ends the program on the spot; everything else goes back to the game.

#include <array>

#include "dialogs/DialogFrame.h"

class TfrmExit : public TDialog {
    Q_OBJECT

public:
    explicit TfrmExit(const DialogContext& context);

protected:
    void FormShow() override;
    void FormPaint(QPainter& painter) override;
    void FormMouseMove(QPoint at) override;
    void FormMouseDown(QPoint at) override;
    void FormKeyPress(char16_t key) override;
    void FormClose() override;
    [[nodiscard]] QSize DialogSize() const override { return {370, 120}; }

private:
    enum Button { Nein, Ja };
    std::array<DialogButton, 2> Buttons;
};
