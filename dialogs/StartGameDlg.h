#pragma once
// The question before every new game: with levels or without. The choice
// goes straight into WithLevels; Tag tells the caller whether to start.

#include <array>

#include "dialogs/DialogFrame.h"

class TfrmStartGame : public TDialog {
    Q_OBJECT

public:
    explicit TfrmStartGame(const DialogContext& context);

    // 1 after "Abbruch", 0 after every other way of closing.
    int Tag = 0;

protected:
    void FormShow() override;
    void FormPaint(QPainter& painter) override;
    void FormMouseMove(QPoint at) override;
    void FormMouseDown(QPoint at) override;
    void FormCloseRequest() override;
    [[nodiscard]] QSize DialogSize() const override { return {300, 150}; }

private:
    enum Button { Abbruch, Ok };
    std::array<DialogButton, 2> Buttons;
};
