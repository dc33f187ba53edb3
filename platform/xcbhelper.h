#pragma once

// What the X11 files share: Qt's xcb connection, atoms, and replies that free
// themselves. Built only where Qt has its xcb plugin.
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace Platform::Xcb {

// Qt's connection to the X server; null without one (offscreen, Wayland).
xcb_connection_t *connection();

// The atom of name; with onlyIfExists, XCB_ATOM_NONE when nobody has named it
// yet. XCB_ATOM_NONE too when the server gives no reply.
xcb_atom_t atom(xcb_connection_t *c, const char *name, bool onlyIfExists = false);

struct FreeReply
{
    void operator()(void *reply) const { std::free(reply); }
};
// An xcb reply, freed with it; null when the request failed.
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

// Waits for the reply to cookie: reply(c, xcb_get_..._reply, xcb_get_...(c, ...)).
template <typename T, typename Cookie>
Reply<T> reply(xcb_connection_t *c, T *(*wait)(xcb_connection_t *, Cookie, xcb_generic_error_t **),
               Cookie cookie)
{
    return Reply<T>(wait(c, cookie, nullptr));
}

} // namespace Platform::Xcb
