#include "dialogs/ErrorReport.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QSpacerItem>

#include "desktop/Centring.h"
#include "desktop/FixedSizeGuard.h"
#include "desktop/ModalShowing.h"
#include "desktop/WaylandModal.h"
#include "desktop/WindowFrame.h"
#include "drawing/BuiltInFont.h"

namespace {

// The window that every window of the program belongs to: the main window.
QWidget* MainWindowOf(QWidget* widget)
{
    QWidget* top = widget != nullptr ? widget->window() : nullptr;
    while (top != nullptr && top->parentWidget() != nullptr) top = top->parentWidget()->window();
    return top;
}

// Qt's message box as a window of this program: it belongs to the main
// window (a transient child of it, which a Wayland compositor keeps in
// front), stands centred on it, or on the primary screen while it is not shown yet,
// and offers only a close button in its title bar. It is as wide as the
// narrowest of the program's own dialogs, so that the manager's title bar,
// with its icon and buttons, shows the caption whole: Qt sizes the box to
// its text, which left openbox room for "Q… de".
class ProgramMessageBox : public QMessageBox {
public:
    static constexpr int MinimumWidth = 300;

    ProgramMessageBox(QWidget* parent, Icon icon, const QString& text)
        : QMessageBox(icon, QStringLiteral("Quaderkaskade"), text, QMessageBox::Ok, MainWindowOf(parent),
                      Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
          Modality(*this)
    {
        // The texts are the program's own and plain; a '<' in one must not turn it into markup.
        setTextFormat(Qt::PlainText);
        // Qt draws the box, in the game's built-in face at the desktop's size.
        QFont font = this->font();
        font.setFamily(QtFamilyOf(BuiltInFace::Sans));
        setFont(font);
        // Qt fixes the box's size to what its layout asks for: a row as wide as wanted.
        auto* grid = qobject_cast<QGridLayout*>(layout());
        grid->addItem(new QSpacerItem(MinimumWidth, 0, QSizePolicy::Fixed, QSizePolicy::Fixed), grid->rowCount(), 0,
                      1, grid->columnCount());
        // Qt 6.4 draws a maximise button on the box where it draws the title
        // bar itself (GNOME), and the compositor maximises any window that
        // asks: the box keeps its size and place as the main window does.
        new FixedSizeGuard(*this);
    }

    // Declared modal to a Wayland compositor like the game's own dialogs, so
    // that it too stays in front of the main window there.
    void setVisible(bool visible) override
    {
        QMessageBox::setVisible(visible);
        if (visible)
            Modality.Shown();
        else
            Modality.Hidden();
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        // Qt gives the box its size here, before the window is mapped.
        QMessageBox::showEvent(event);
        if (!event->spontaneous()) CentreBeforeShowing(*this, [this] { return Area(); });
    }

private:
    [[nodiscard]] QRect Area() const
    {
        const QWidget* main = parentWidget();
        if (main != nullptr && main->isVisible()) return OuterRectangle(*main);
        // Where the main window will open: a main window not shown yet has
        // no place, and its screen is only the one at Qt's default spot.
        return QGuiApplication::primaryScreen()->geometry();
    }

    WaylandModality Modality;
};

}  // namespace

QString ErrorReportText(const QString& text) {
    if (!text.isEmpty() && text.back() > QLatin1Char('.')) return text + QLatin1Char('.');
    return text;
}

void ShowMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    ProgramMessageBox box(parent, icon, text);
    // kwin offers the box a minimise button of its own: a click on the main
    // window brings it back, as the program's dialogs come back.
    ModalShowing showing(box);
    showing.Exec([](bool) {});
}

void ShowErrorReport(QWidget* parent, const QString& text) {
    ShowMessageBox(parent, QMessageBox::Critical, ErrorReportText(text));
}
