/* A pointer and a keyboard for kwin_wayland, through its fake-input
 * protocol: reads commands from stdin, one a line, and answers each with
 * "ok" once kwin has handled it, or "error" for one it does not know.
 *
 *   click X Y        a left click at (X, Y) of the screen
 *   key CODE...      the keys (linux/input-event-codes.h) pressed in their
 *                    order and released in the opposite one: "key 56 62" is Alt+F4
 *
 * One connection for the whole test: kwin adds a pointer and a keyboard to
 * its seat for each client of the protocol and takes them away when it
 * goes, and a client of the seat that sees them come and go may lose what
 * came in between. */

#include <linux/input-event-codes.h>
#include <stdio.h>
#include <string.h>
#include <wayland-client.h>

#include "fake-input-client-protocol.h"

enum { Released = 0, Pressed = 1, MaxKeys = 8 };

static struct org_kde_kwin_fake_input* input;

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    (void)data;
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
}

static void global_remove(void* data, struct wl_registry* registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

static int click(const char* arguments)
{
    double x = 0;
    double y = 0;
    if (sscanf(arguments, "%lf %lf", &x, &y) != 2) return 0;
    org_kde_kwin_fake_input_pointer_motion_absolute(input, wl_fixed_from_double(x), wl_fixed_from_double(y));
    org_kde_kwin_fake_input_button(input, BTN_LEFT, Pressed);
    org_kde_kwin_fake_input_button(input, BTN_LEFT, Released);
    return 1;
}

static int keys(const char* arguments)
{
    unsigned codes[MaxKeys];
    int count = 0;
    int used = 0;
    while (count < MaxKeys && sscanf(arguments, "%u%n", &codes[count], &used) == 1) {
        arguments += used;
        ++count;
    }
    for (int i = 0; i < count; ++i) org_kde_kwin_fake_input_keyboard_key(input, codes[i], Pressed);
    for (int i = count - 1; i >= 0; --i) org_kde_kwin_fake_input_keyboard_key(input, codes[i], Released);
    return count > 0;
}

int main(void)
{
    struct wl_display* display = wl_display_connect(NULL);
    if (display == NULL) {
        fputs("no Wayland display\n", stderr);
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (input == NULL) {
        fputs("the compositor offers no fake input\n", stderr);
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(input, "quaderkaskade tests", "drives the game in its end-to-end tests");
    if (wl_display_roundtrip(display) < 0) return 1;
    char line[256];
    while (fgets(line, sizeof line, stdin) != NULL) {
        int done = 0;
        if (strncmp(line, "click ", 6) == 0)
            done = click(line + 6);
        else if (strncmp(line, "key ", 4) == 0)
            done = keys(line + 4);
        if (done && wl_display_roundtrip(display) < 0) return 1;
        puts(done ? "ok" : "error");
        fflush(stdout);
    }
    wl_display_disconnect(display);
    return 0;
}
