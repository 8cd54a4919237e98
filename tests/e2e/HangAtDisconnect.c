/* Preloaded into the game by desktop_wayland_exit.sh. Qt's teardown of its
 * Wayland connection at exit can hang, a race that a test loses only now and
 * then; here the last step of that teardown, the disconnect, never returns,
 * so a program that takes its connection down at exit hangs every time. */
#include <unistd.h>

struct wl_display;

void wl_display_disconnect(struct wl_display* display)
{
    (void)display;
    for (;;) pause();
}
