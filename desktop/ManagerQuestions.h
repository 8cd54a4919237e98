#pragma once
// The questions about the X11 window manager that centring a window before
// it shows needs, asked early so that the X server answers while the program
// goes on.

#include <QRect>

#include <functional>
#include <memory>
#include <optional>

class QWidget;
struct ManagerAnswers;

// The questions to the X server that centring a window before its showing
// needs (does a window manager run, and which atoms name its
// hints), all asked at once when this is made and answered when the
// centring reads them: the server answers while the program goes on setting
// its window up, instead of the program waiting for one answer after the
// other. Without a manager the reading costs no further round trip. Off X11
// nothing is asked.
class ManagerQuestions {
public:
    ManagerQuestions();
    ManagerQuestions(ManagerQuestions&& other) noexcept;
    ManagerQuestions(const ManagerQuestions&) = delete;
    ManagerQuestions& operator=(const ManagerQuestions&) = delete;
    ManagerQuestions& operator=(ManagerQuestions&&) = delete;
    ~ManagerQuestions();

private:
    friend void CentreBeforeShowing(QWidget& window, const std::function<QRect()>& area,
                                    std::optional<ManagerQuestions> askedEarly);
    // Waits for the answers still to come; none off X11.
    [[nodiscard]] ManagerAnswers Answers();

    struct Asked;
    std::unique_ptr<Asked> Pending;
};
