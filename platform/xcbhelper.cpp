#include "platform/xcbhelper.h"

#include <QGuiApplication>

#include <cstring>

namespace Platform::Xcb {

xcb_connection_t *connection()
{
    if (!qGuiApp)
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name, bool onlyIfExists)
{
    const auto r = reply(
        c, xcb_intern_atom_reply,
        xcb_intern_atom(c, onlyIfExists ? 1 : 0, static_cast<uint16_t>(std::strlen(name)), name));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace Platform::Xcb
