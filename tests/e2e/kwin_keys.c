// Key presses for a headless KWin, whose seat has no keyboard: KWin's fake
// input protocol, as Plasma's own tools use it. KWin offers that protocol only
// to a program whose desktop entry asks for it (X-KDE-Wayland-Interfaces).
//
// usage: kwin_keys KEY...   presses and releases each key in turn (Linux key
//                           codes: 28 Enter, 108 Down); the focused window
//                           gets them.
//
// The protocol's interface is described here by hand (its XML is not in the
// packages the tests install); the requests are those of version 4, in the
// protocol's order.
#include <wayland-client.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static const struct wl_interface *no_types[] = {NULL, NULL, NULL};

static const struct wl_message fake_input_requests[] = {
    {"authenticate", "ss", no_types},  {"pointer_motion", "ff", no_types},
    {"button", "uu", no_types},        {"axis", "uf", no_types},
    {"touch_down", "2uff", no_types},  {"touch_motion", "2uff", no_types},
    {"touch_up", "2u", no_types},      {"touch_cancel", "2", no_types},
    {"touch_frame", "2", no_types},    {"pointer_motion_absolute", "3ff", no_types},
    {"keyboard_key", "4uu", no_types},
};
static const struct wl_interface fake_input_interface = {"org_kde_kwin_fake_input", 4, 11,
                                                         fake_input_requests,       0, NULL};

enum
{
    AUTHENTICATE = 0,
    KEYBOARD_KEY = 10
};
enum
{
    RELEASED = 0,
    PRESSED = 1
};

static struct wl_proxy *fake_input;

static void global(void *data, struct wl_registry *registry, uint32_t name, const char *interface,
                   uint32_t version)
{
    (void)data;
    if (strcmp(interface, fake_input_interface.name) == 0 && version >= 4)
        fake_input = wl_registry_bind(registry, name, &fake_input_interface, 4);
}

static void global_remove(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

static void sleep_ms(long ms)
{
    struct timespec ts = {ms / 1000, (ms % 1000) * 1000000};
    nanosleep(&ts, NULL);
}

static int fail(const char *message)
{
    fprintf(stderr, "kwin_keys: %s\n", message);
    return 1;
}

int main(int argc, char **argv)
{
    if (argc < 2)
        return fail("usage: kwin_keys KEY...");
    struct wl_display *display = wl_display_connect(NULL);
    if (!display)
        return fail("no Wayland display");
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!fake_input)
        return fail("KWin offers this program no fake input (its desktop entry?)");
    wl_proxy_marshal(fake_input, AUTHENTICATE, "mysletka tests", "key presses for a test");
    for (int i = 1; i < argc; i++) {
        const uint32_t key = (uint32_t)atoi(argv[i]);
        wl_proxy_marshal(fake_input, KEYBOARD_KEY, key, (uint32_t)PRESSED);
        if (wl_display_roundtrip(display) < 0)
            return fail("KWin closed the connection");
        sleep_ms(30);
        wl_proxy_marshal(fake_input, KEYBOARD_KEY, key, (uint32_t)RELEASED);
        if (wl_display_roundtrip(display) < 0)
            return fail("KWin closed the connection");
        // Time for the focused client to take the key in.
        sleep_ms(60);
    }
    wl_proxy_destroy(fake_input);
    wl_display_disconnect(display);
    return 0;
}
