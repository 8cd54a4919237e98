#include "desktop/Centring.h"

#include <QEvent>
#include <QWidget>

#include <optional>
#include <utility>

#include "desktop/FixedSizeGuard.h"
#include "desktop/FrameWatch.h"
#include "desktop/Platform.h"
#include "desktop/X11.h"

namespace {

// Whether a window manager runs, which may put a frame around the window.
bool ManagerFrames(xcb_connection_t* connection, const ManagerAnswers& answers)
{
    return connection != nullptr && answers.RootNamesManager && ManagerRuns(connection, answers.Check);
}

// The frame that the running manager estimates it will put around the
// window, asked for before the window is shown; none when the manager does
// not tell it in time or cannot be asked.
std::optional<QMargins> FrameBeforeShowing(QWidget& window, xcb_connection_t* connection,
                                           const ManagerAnswers& answers)
{
    if (!ManagerSupports(connection, answers.Supported, answers.RequestFrame)) return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());
    SendToManager(connection, id, answers.RequestFrame);
    // A manager that does not answer in time gets the window centred again
    // once its frame shows.
    return AwaitFrameExtents(connection, id, answers.FrameExtents);
}

// Moves the window so that its outer rectangle, the client area with this
// frame around it, stands centred in the area.
void CentreOuterRectangle(QWidget& window, const QRect& area, QMargins frame)
{
    const QPoint outerTopLeft = CentredIn(area, window.size().grownBy(frame));
    // The client area's place, which means the same to Qt before and after
    // the window exists and whether Qt knows the frame or not.
    const QPoint clientTopLeft = outerTopLeft + QPoint(frame.left(), frame.top());
    window.setGeometry(QRect(clientTopLeft, window.size()));
    // A window centred as it is shown, or again once its frame is told, is
    // there by the program's wish: a guard that put it back to where it
    // stood before would undo the centring.
    if (auto* guard = window.findChild<FixedSizeGuard*>(QString(), Qt::FindDirectChildrenOnly))
        guard->TakePlace(clientTopLeft);
}

// Centres a shown window without a frame anew at each move of the window it
// stands on. Qt tells a widget of every move of its window, the player's
// drag and the manager's alike.
class CentredOnLeader : public QObject {
public:
    CentredOnLeader(QWidget& window, QWidget& leader, std::function<QRect()> area)
        : QObject(&window), Window(window), Area(std::move(area))
    {
        leader.installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Move && Window.isVisible()) CentreOuterRectangle(Window, Area(), QMargins());
        return false;
    }

private:
    QWidget& Window;
    std::function<QRect()> Area;
};

}  // namespace

QPoint CentredIn(const QRect& area, QSize size)
{
    return {area.left() + area.width() / 2 - size.width() / 2, area.top() + area.height() / 2 - size.height() / 2};
}

void CentreBeforeShowing(QWidget& window, const std::function<QRect()>& area,
                         std::optional<ManagerQuestions> askedEarly)
{
    // A window that asks for no frame gets none, and the manager is not
    // asked about it: before the showing icewm estimates the full frame of
    // a framed window for it, and fluxbox keeps it waiting a quarter second
    // without an answer.
    if (window.windowFlags().testFlag(Qt::FramelessWindowHint)) {
        CentreOuterRectangle(window, area(), QMargins());
        return;
    }
    const ManagerAnswers answers = askedEarly ? askedEarly->Answers() : ManagerQuestions().Answers();
    xcb_connection_t* connection = X11Connection();
    if (!ManagerFrames(connection, answers)) {
        CentreOuterRectangle(window, area(), QMargins());
        return;
    }
    const std::optional<QMargins> estimate = FrameBeforeShowing(window, connection, answers);
    CentreOuterRectangle(window, area(), estimate.value_or(QMargins()));
    auto* watch = new FrameWatch(window, answers.FrameExtents, estimate,
                                 [&window, area](QMargins known) { CentreOuterRectangle(window, area(), known); });
    watch->TakeFrameIfKnown();
}

void KeepCentredOn(QWidget& window, QWidget& leader, std::function<QRect()> area)
{
    if (OnWayland()) return;
    new CentredOnLeader(window, leader, std::move(area));
}
