#pragma once
// A modal dialog of the program is a modal dialog to a Wayland compositor
// too. Qt 6.4 tells the compositor only the dialog's parent; GNOME's mutter
// needs the window declared modal (its gtk_shell1 protocol) before it centres
// the dialog over the main window, keeps it in front and gives it the
// keyboard whenever the main window is clicked. Elsewhere, and on a
// compositor without that protocol, nothing is sent.

#include <memory>

class QWidget;

class WaylandModality {
public:
    explicit WaylandModality(QWidget& dialog);
    ~WaylandModality();
    WaylandModality(const WaylandModality&) = delete;
    WaylandModality& operator=(const WaylandModality&) = delete;

    // Right after each showing of the dialog: its window is then known to the
    // compositor, which has not yet placed it (that waits for its first picture).
    void Shown();
    // After each hiding: the window the declaration was for is gone.
    void Hidden();

private:
    struct Protocol;
    QWidget& Dialog;
    std::unique_ptr<Protocol> Gtk;  // none off Wayland or without gtk_shell1
};
