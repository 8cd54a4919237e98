/*
 * Declares a shown dialog modal to the compositor through gtk_shell1, over the connection Qt
 * already holds. The constructor looks for the protocol and drops everything if it is not offered;
 * Shown and Hidden then do nothing. Otherwise Shown makes a gtk_surface1 for the dialog's current
 * surface, and Hidden or destruction takes it back.
 */
#include "desktop/WaylandModal.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <algorithm>
#include <cstring>

#include "gtk-shell-client-protocol.h"
#include "desktop/Platform.h"

namespace {

// Release, the request that lets the compositor forget a surface's
// declaration, came with the protocol's version 4.
constexpr std::uint32_t HighestVersion = 4;

void* QtResource(const char* name, QWindow* window = nullptr)
{
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (native == nullptr) return nullptr;
    return window != nullptr ? native->nativeResourceForWindow(name, window)
                             : native->nativeResourceForIntegration(name);
}

}  // namespace

// The compositor's gtk_shell1 on Qt's own connection, with an event queue of
// its own: the program reads its answers without taking Qt's events.
struct WaylandModality::Protocol {
    wl_display* Display = nullptr;
    wl_event_queue* Queue = nullptr;
    gtk_shell1* Shell = nullptr;
    gtk_surface1* Surface = nullptr;

    explicit Protocol(wl_display* display) : Display(display), Queue(wl_display_create_queue(display))
    {
        // The queue is set on a wrapper, so Qt's own display proxy keeps its queue. The registry
        // inherits ours from its creation; setting it afterwards could let an early event land in
        // Qt's.
        auto* ours = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(ours), Queue);
        wl_registry* registry = wl_display_get_registry(ours);
        wl_proxy_wrapper_destroy(ours);
        static constexpr wl_registry_listener Listener{
            [](void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
                auto* self = static_cast<Protocol*>(data);
                // The first matching global is bound and later ones are passed over, so Shell is
                // set once.
                if (std::strcmp(interface, gtk_shell1_interface.name) != 0 || self->Shell != nullptr) return;
                // Binds no higher than both sides know: an offer of 5 gives 4, an offer of 3 stays
                // 3.
                self->Shell = static_cast<gtk_shell1*>(
                    wl_registry_bind(registry, name, &gtk_shell1_interface, std::min(version, HighestVersion)));
            },
            [](void*, wl_registry*, std::uint32_t) {}};
        wl_registry_add_listener(registry, &Listener, this);
        // Waits until the globals present now have been announced, so that Shell is settled when
        // the constructor returns.
        wl_display_roundtrip_queue(Display, Queue);
        wl_registry_destroy(registry);
    }

    ~Protocol()
    {
        // Surface and shell use the queue, so both go before it is destroyed.
        Withdraw();
        if (Shell != nullptr) gtk_shell1_destroy(Shell);
        wl_event_queue_destroy(Queue);
    }

    void Declare(wl_surface* surface)
    {
        // A second showing without a hiding between them must not leave the earlier gtk_surface1
        // behind.
        Withdraw();
        Surface = gtk_shell1_get_gtk_surface(Shell, surface);
        gtk_surface1_set_modal(Surface);
        wl_display_flush(Display);
    }

    void Withdraw()
    {
        if (Surface != nullptr) {
            // Release tells the compositor as well; below its version, destroy frees just the
            // proxy on this side.
            if (gtk_surface1_get_version(Surface) >= GTK_SURFACE1_RELEASE_SINCE_VERSION)
                gtk_surface1_release(Surface);
            else
                gtk_surface1_destroy(Surface);
            Surface = nullptr;
        }
        // The compositor's notes on the surface's states are of no use here.
        wl_display_dispatch_queue_pending(Display, Queue);
    }
};

WaylandModality::WaylandModality(QWidget& dialog) : Dialog(dialog)
{
    if (!OnWayland()) return;
    auto* display = static_cast<wl_display*>(QtResource("wl_display"));
    if (display == nullptr) return;
    Gtk = std::make_unique<Protocol>(display);
    // A Gtk that is kept thus has a Shell, which Declare uses unchecked.
    if (Gtk->Shell == nullptr) Gtk.reset();
}

WaylandModality::~WaylandModality() = default;

void WaylandModality::Shown()
{
    if (!Gtk) return;
    if (auto* surface = static_cast<wl_surface*>(QtResource("surface", Dialog.windowHandle())))
        Gtk->Declare(surface);
}

void WaylandModality::Hidden()
{
    if (Gtk) Gtk->Withdraw();
}
