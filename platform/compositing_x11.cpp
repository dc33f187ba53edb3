// X11: a compositing manager owns the selection _NET_WM_CM_S<screen> while it
// runs (EWMH). Elsewhere, as in the fallback, only Wayland composites.
#include "platform/compositing.h"

#include "platform/windowsystem.h"
#include "platform/xcbhelper.h"

#include <QByteArray>

#include <cstdlib>

namespace Platform {

bool windowsComposited()
{
    xcb_connection_t *c = Xcb::connection();
    if (!c)
        return onWayland();
    // The screen Qt opened: the one DISPLAY names, 0 by default.
    char *host = nullptr;
    int display = 0;
    int screen = 0;
    if (!xcb_parse_display(nullptr, &host, &display, &screen))
        screen = 0;
    std::free(host);
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    const xcb_atom_t selection = Xcb::atom(c, name.constData(), true);
    if (selection == XCB_ATOM_NONE)
        return false; // nobody ever named it, so nobody owns it
    const auto owner =
        Xcb::reply(c, xcb_get_selection_owner_reply, xcb_get_selection_owner(c, selection));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

} // namespace Platform
