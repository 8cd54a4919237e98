#pragma once
// Asks for the player's name after a game that earned a place among the ten
// best. Made once and shown again and again; each showing starts empty.

#include <array>

#include "dialogs/DialogFrame.h"

class QLineEdit;

class TfrmInputName : public TDialog {
    Q_OBJECT

public:
    explicit TfrmInputName(const DialogContext& context);

    // The text field: at most ten characters, each one that highscores.dat
    // can store.
    QLineEdit& EditName();

protected:
    void FormShow() override;
    void FormShownAgain() override;
    void FormPaint(QPainter& painter) override;
    void FormMouseMove(QPoint at) override;
    void FormMouseDown(QPoint at) override;
    void FormClose() override;
    void FormCloseRequest() override;
    [[nodiscard]] QSize DialogSize() const override { return {350, 154}; }

private:
    void PlaceEditName();

    QLineEdit* Field = nullptr;
    std::array<DialogButton, 1> Buttons;
};
