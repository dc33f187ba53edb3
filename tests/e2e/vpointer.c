// A pointer for a Wayland desktop that has none (sway or KWin on their
// headless backends): a virtual pointer of the wlroots protocol, or else KWin's
// fake input, driven from the command line. With KWin's fake input it also
// presses keys, since KWin's headless seat has no keyboard either.
//
// usage: vpointer WIDTH HEIGHT [STEP...]
//   WIDTH HEIGHT  the output layout's size, which absolute moves are relative to
//   move X Y      puts the pointer at X,Y of the layout
//   down | up     presses or releases the left button
//   click         down and up
//   key CODE      presses and releases a key (Linux key codes: 28 Enter,
//                 108 Down) for the focused window; KWin's fake input only
//   wait MS       waits MS milliseconds
// Without steps it reads them from standard input, a line at a time, and
// answers each line with "ok" (or "error: ...") once the compositor has it:
// one device for a whole test, which clients see from their start (a client
// that binds its pointer late misses the moves made before).
// The compositor gets each step before the next; the device goes away at exit.
//
// The protocols' interfaces are described here by hand (they are not in
// Debian's wayland-protocols); the requests are those of the versions bound,
// in the protocols' order.
//
// KWin offers fake input only to a program that a desktop entry names by its
// full path in Exec, with X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input.
#include <wayland-client.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static const struct wl_interface zwlr_virtual_pointer_v1_interface;

static const struct wl_interface *no_types[] = {NULL, NULL, NULL, NULL, NULL};
static const struct wl_interface *create_types[] = {&wl_seat_interface,
                                                    &zwlr_virtual_pointer_v1_interface};

static const struct wl_message pointer_requests[] = {
    {"motion", "uff", no_types},
    {"motion_absolute", "uuuuu", no_types},
    {"button", "uuu", no_types},
    {"axis", "uuf", no_types},
    {"frame", "", no_types},
    {"axis_source", "u", no_types},
    {"axis_stop", "uu", no_types},
    {"axis_discrete", "uufi", no_types},
    {"destroy", "", no_types},
};
static const struct wl_interface zwlr_virtual_pointer_v1_interface = {
    "zwlr_virtual_pointer_v1", 1, 9, pointer_requests, 0, NULL};

static const struct wl_message manager_requests[] = {
    {"create_virtual_pointer", "?on", create_types},
    {"destroy", "", no_types},
};
static const struct wl_interface zwlr_virtual_pointer_manager_v1_interface = {
    "zwlr_virtual_pointer_manager_v1", 1, 2, manager_requests, 0, NULL};

static const struct wl_message fake_input_requests[] = {
    {"authenticate", "ss", no_types},
    {"pointer_motion", "ff", no_types},
    {"button", "uu", no_types},
    {"axis", "uf", no_types},
    {"touch_down", "2uff", no_types},
    {"touch_motion", "2uff", no_types},
    {"touch_up", "2u", no_types},
    {"touch_cancel", "2", no_types},
    {"touch_frame", "2", no_types},
    {"pointer_motion_absolute", "3ff", no_types},
    {"keyboard_key", "4uu", no_types},
};
static const struct wl_interface org_kde_kwin_fake_input_interface = {
    "org_kde_kwin_fake_input", 4, 11, fake_input_requests, 0, NULL};

enum { MOTION_ABSOLUTE = 1, BUTTON = 2, FRAME = 4, POINTER_DESTROY = 8 };
enum { CREATE_VIRTUAL_POINTER = 0, MANAGER_DESTROY = 1 };
enum { FAKE_AUTHENTICATE = 0, FAKE_BUTTON = 2, FAKE_MOTION_ABSOLUTE = 9, FAKE_KEYBOARD_KEY = 10 };
enum { BTN_LEFT = 0x110 };

static struct wl_seat *seat;
static struct wl_proxy *manager;
static struct wl_proxy *fake_input;
static uint32_t fake_input_version;

static void global(void *data, struct wl_registry *registry, uint32_t name, const char *interface,
                   uint32_t version)
{
    (void)data;
    if (strcmp(interface, "wl_seat") == 0 && !seat)
        seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        manager = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
    else if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 3) {
        // Version 4 brought keys; the pointer needs only 3.
        fake_input_version = version < 4 ? version : 4;
        fake_input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface,
                                      fake_input_version);
    }
}

static void global_remove(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

static uint32_t now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint32_t)(ts.tv_sec * 1000 + ts.tv_nsec / 1000000);
}

static void sleep_ms(long ms)
{
    struct timespec ts = {ms / 1000, (ms % 1000) * 1000000};
    nanosleep(&ts, NULL);
}

static int fail(const char *message)
{
    fprintf(stderr, "vpointer: %s\n", message);
    return 1;
}

static struct wl_display *display;
static struct wl_proxy *pointer;
static uint32_t width, height;

// One pointer event, by whichever protocol the compositor offers.
static void move_to(uint32_t x, uint32_t y)
{
    if (fake_input)
        wl_proxy_marshal(fake_input, FAKE_MOTION_ABSOLUTE, wl_fixed_from_int((int)x),
                         wl_fixed_from_int((int)y));
    else
        wl_proxy_marshal(pointer, MOTION_ABSOLUTE, now_ms(), x, y, width, height);
}

static void button(uint32_t state)
{
    if (fake_input)
        wl_proxy_marshal(fake_input, FAKE_BUTTON, (uint32_t)BTN_LEFT, state);
    else
        wl_proxy_marshal(pointer, BUTTON, now_ms(), (uint32_t)BTN_LEFT, state);
}

// Ends a group of events (fake input has no frames: each event is one).
static void frame(void)
{
    if (pointer)
        wl_proxy_marshal(pointer, FRAME);
}

// Runs the steps; returns NULL or what went wrong.
static const char *run(int count, char **steps)
{
    for (int i = 0; i < count; i++) {
        const char *step = steps[i];
        if (strcmp(step, "move") == 0 && i + 2 < count) {
            const uint32_t x = (uint32_t)atoi(steps[i + 1]), y = (uint32_t)atoi(steps[i + 2]);
            i += 2;
            move_to(x, y);
        } else if (strcmp(step, "down") == 0 || strcmp(step, "up") == 0) {
            button((uint32_t)(strcmp(step, "down") == 0 ? WL_POINTER_BUTTON_STATE_PRESSED
                                                        : WL_POINTER_BUTTON_STATE_RELEASED));
        } else if (strcmp(step, "click") == 0) {
            button((uint32_t)WL_POINTER_BUTTON_STATE_PRESSED);
            frame();
            wl_display_roundtrip(display);
            sleep_ms(30);
            button((uint32_t)WL_POINTER_BUTTON_STATE_RELEASED);
        } else if (strcmp(step, "key") == 0 && i + 1 < count) {
            if (!fake_input || fake_input_version < 4)
                return "keys need KWin's fake input, version 4";
            const uint32_t key = (uint32_t)atoi(steps[++i]);
            wl_proxy_marshal(fake_input, FAKE_KEYBOARD_KEY, key,
                             (uint32_t)WL_KEYBOARD_KEY_STATE_PRESSED);
            wl_display_roundtrip(display);
            sleep_ms(30);
            wl_proxy_marshal(fake_input, FAKE_KEYBOARD_KEY, key,
                             (uint32_t)WL_KEYBOARD_KEY_STATE_RELEASED);
        } else if (strcmp(step, "wait") == 0 && i + 1 < count) {
            sleep_ms(atol(steps[++i]));
            continue;
        } else {
            return "unknown step";
        }
        frame();
        if (wl_display_roundtrip(display) < 0)
            return "the compositor closed the connection";
        // Time for the client under the pointer to take the event in.
        sleep_ms(40);
    }
    return NULL;
}

int main(int argc, char **argv)
{
    if (argc < 3)
        return fail("usage: vpointer WIDTH HEIGHT [STEP...]");
    width = (uint32_t)atoi(argv[1]);
    height = (uint32_t)atoi(argv[2]);

    display = wl_display_connect(NULL);
    if (!display)
        return fail("no Wayland display");
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (manager && seat) {
        pointer = wl_proxy_marshal_constructor(manager, CREATE_VIRTUAL_POINTER,
                                               &zwlr_virtual_pointer_v1_interface, seat, NULL);
    } else if (fake_input) {
        wl_proxy_marshal(fake_input, FAKE_AUTHENTICATE, "vpointer", "end-to-end tests");
    } else {
        return fail("the compositor offers no virtual pointer and no fake input");
    }
    wl_display_roundtrip(display);

    if (argc > 3) {
        // The new device gives the seat a pointer; clients bind theirs on that news.
        sleep_ms(300);
        const char *error = run(argc - 3, argv + 3);
        if (error)
            return fail(error);
    } else {
        char line[4096];
        printf("ok\n");
        fflush(stdout);
        while (fgets(line, sizeof line, stdin)) {
            char *steps[256];
            int count = 0;
            for (char *token = strtok(line, " \t\r\n"); token && count < 256;
                 token = strtok(NULL, " \t\r\n"))
                steps[count++] = token;
            const char *error = run(count, steps);
            printf(error ? "error: %s\n" : "ok\n", error);
            fflush(stdout);
        }
    }

    if (pointer) {
        wl_proxy_marshal(pointer, POINTER_DESTROY);
        wl_proxy_destroy(pointer);
        wl_proxy_marshal(manager, MANAGER_DESTROY);
        wl_proxy_destroy(manager);
    }
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
