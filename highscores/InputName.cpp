#include "highscores/InputName.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QTimer>
#include <QValidator>

#include "drawing/BuiltInFont.h"
#include "drawing/Drawing.h"
#include "engine/HighScoreTable.h"
#include "highscores/Windows1252.h"

namespace {

// Refuses, as it is typed or pasted, every character that highscores.dat
// cannot hold, so a stored name always reads back as the player typed it.
class Windows1252Validator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        for (const QChar c : input)
            if (c.isSurrogate() || !InWindows1252(c.unicode())) return Invalid;
        return Acceptable;
    }
};

// Qt draws a text field's caret by inverting the pixels under it, and the
// field's grey of 128 turns to 127: a caret that is there and that no player
// sees, on any desktop. The field draws its own over Qt's, in the yellow of
// its text, and blinks it as Qt blinks its own: at the desktop's pace, and
// shown at once whenever the field gets the keyboard or the caret moves.
class NameField : public QLineEdit {
public:
    explicit NameField(QWidget* parent) : QLineEdit(parent)
    {
        Blink.callOnTimeout(this, [this] {
            CaretShown = !CaretShown;
            update(Caret());
        });
        connect(this, &QLineEdit::cursorPositionChanged, this, &NameField::ShowCaret);
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        ShowCaret();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        Blink.stop();
        CaretShown = false;
        update(Caret());
    }
    void paintEvent(QPaintEvent* event) override
    {
        QLineEdit::paintEvent(event);
        if (!CaretShown || !hasFocus()) return;
        QPainter painter(this);
        painter.fillRect(Caret(), palette().color(QPalette::Text));
    }

private:
    // Where Qt draws its caret: the area it gives for it reaches 5 pixels
    // to the caret's left, and the caret is as high as the face.
    [[nodiscard]] QRect Caret() const
    {
        const QRect around = cursorRect();
        return {around.left() + 5, around.top(), style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this),
                fontMetrics().height()};
    }

    void ShowCaret()
    {
        CaretShown = true;
        // A flash time below 2 ms means a caret that does not blink.
        const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
        if (flashTime >= 2)
            Blink.start(flashTime / 2);
        else
            Blink.stop();
        // Also where the caret stood before a move.
        update();
    }

    QTimer Blink;
    bool CaretShown = false;
};

// A condensed heavy face, 19 pixels high: the built-in Roboto Condensed Bold
// stands for Impact, which cannot travel with the game, on every machine.
QFont NameFont()
{
    QFont font(QtFamilyOf(BuiltInFace::CondensedBold));
    font.setBold(true);
    font.setPixelSize(19);
    return font;
}

constexpr int EditLeft = 20;
constexpr int EditTop = 70;
constexpr int EditHeight = 31;

}  // namespace

TfrmInputName::TfrmInputName(const DialogContext& context)
    : TDialog(context, PointerScope::OwnWindow, HoverDrawing::EveryMove),
      Buttons{{{EditLeft, 112, 0, 142, QStringLiteral("OK"), {154, 115}, ArialFont(14, false)}}}
{
}

QLineEdit& TfrmInputName::EditName()
{
    // Made when the dialog is first shown, not with it: most runs of the game
    // never show it, and a text field with its fonts would be held all the same.
    if (!Field) {
        Field = new NameField(this);
        Field->setMaxLength(MaxNameLength);
        Field->setValidator(new Windows1252Validator(Field));
        Field->setFont(NameFont());
        QPalette colours = Field->palette();
        colours.setColor(QPalette::Base, QColor(128, 128, 128));
        colours.setColor(QPalette::Text, QColor(255, 255, 0));
        Field->setPalette(colours);
        Field->setFixedHeight(EditHeight);
        setFocusProxy(Field);
        PlaceEditName();
    }
    return *Field;
}

void TfrmInputName::PlaceEditName()
{
    Field->setGeometry(EditLeft, EditTop, DialogSize().width() - 2 * EditLeft, EditHeight);
    Buttons[0].X2 = Field->geometry().right() + 1;
}

void TfrmInputName::FormShow()
{
    Buttons[0].Hover = false;
    TDialog::FormShow();
    EditName().clear();
    // Typing goes straight into the field.
    EditName().setFocus();
}

void TfrmInputName::FormShownAgain()
{
    // Qt selects the whole text when the field gets the keyboard back this
    // way, and the next key would replace the name typed so far.
    EditName().deselect();
    EditName().end(false);
}

void TfrmInputName::FormPaint(QPainter& painter)
{
    const int width = DialogSize().width();
    painter.setFont(ArialFont(14, false));
    DrawCentredShadowText(painter, width, 20, QStringLiteral("Sie haben einen Highscore erreicht!"), Colours::Gold, 1,
                          1);
    DrawCentredShadowText(painter, width, 40, QStringLiteral("Bitte geben Sie Ihren Namen ein:"), Colours::Gold, 1, 1);
    PlaceEditName();
    DrawDialogButton(painter, Buttons[0], false);
}

void TfrmInputName::FormMouseMove(QPoint at)
{
    FollowPointer(at, Buttons);
}

void TfrmInputName::FormMouseDown(QPoint at)
{
    if (Buttons[0].Contains(at)) accept();
}

// Closed from outside, the entry is OK: the result is stored with the name
// typed so far, never lost.
void TfrmInputName::FormCloseRequest()
{
    accept();
}

void TfrmInputName::FormClose()
{
    EndDialogOverGame();
}
