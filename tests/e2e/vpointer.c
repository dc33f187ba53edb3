// A pointer for a Wayland desktop that has none (sway on its headless
// backend): a virtual pointer of the wlroots protocol, driven from the command
// line.
//
// usage: vpointer WIDTH HEIGHT [STEP...]
//   WIDTH HEIGHT  the output layout's size, which absolute moves are relative to
//   move X Y      puts the pointer at X,Y of the layout
//   down | up     presses or releases the left button
//   click         down and up
//   wait MS       waits MS milliseconds
// Without steps it reads them from standard input, a line at a time, and
// answers each line with "ok" (or "error: ...") once the compositor has it:
// one device for a whole test, which clients see from their start (a client
// that binds its pointer late misses the moves made before).
// The compositor gets each step before the next; the device goes away at exit.
//
// The protocol's two interfaces are described here by hand (they are not in
// Debian's wayland-protocols); the requests are those of version 1, in the
// protocol's order.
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

enum { MOTION_ABSOLUTE = 1, BUTTON = 2, FRAME = 4, POINTER_DESTROY = 8 };
enum { CREATE_VIRTUAL_POINTER = 0, MANAGER_DESTROY = 1 };
enum { BTN_LEFT = 0x110 };

static struct wl_seat *seat;
static struct wl_proxy *manager;

static void global(void *data, struct wl_registry *registry, uint32_t name, const char *interface,
                   uint32_t version)
{
    (void)data;
    (void)version;
    if (strcmp(interface, "wl_seat") == 0 && !seat)
        seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        manager = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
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

// Runs the steps; returns NULL or what went wrong.
static const char *run(int count, char **steps)
{
    for (int i = 0; i < count; i++) {
        const char *step = steps[i];
        if (strcmp(step, "move") == 0 && i + 2 < count) {
            const uint32_t x = (uint32_t)atoi(steps[i + 1]), y = (uint32_t)atoi(steps[i + 2]);
            i += 2;
            wl_proxy_marshal(pointer, MOTION_ABSOLUTE, now_ms(), x, y, width, height);
        } else if (strcmp(step, "down") == 0 || strcmp(step, "up") == 0) {
            wl_proxy_marshal(pointer, BUTTON, now_ms(), (uint32_t)BTN_LEFT,
                             (uint32_t)(strcmp(step, "down") == 0 ? WL_POINTER_BUTTON_STATE_PRESSED
                                                                   : WL_POINTER_BUTTON_STATE_RELEASED));
        } else if (strcmp(step, "click") == 0) {
            wl_proxy_marshal(pointer, BUTTON, now_ms(), (uint32_t)BTN_LEFT,
                             (uint32_t)WL_POINTER_BUTTON_STATE_PRESSED);
            wl_proxy_marshal(pointer, FRAME);
            wl_display_roundtrip(display);
            sleep_ms(30);
            wl_proxy_marshal(pointer, BUTTON, now_ms(), (uint32_t)BTN_LEFT,
                             (uint32_t)WL_POINTER_BUTTON_STATE_RELEASED);
        } else if (strcmp(step, "wait") == 0 && i + 1 < count) {
            sleep_ms(atol(steps[++i]));
            continue;
        } else {
            return "unknown step";
        }
        wl_proxy_marshal(pointer, FRAME);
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
    if (!seat || !manager)
        return fail("the compositor offers no seat or no virtual pointer");

    pointer = wl_proxy_marshal_constructor(manager, CREATE_VIRTUAL_POINTER,
                                           &zwlr_virtual_pointer_v1_interface, seat, NULL);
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

    wl_proxy_marshal(pointer, POINTER_DESTROY);
    wl_proxy_destroy(pointer);
    wl_proxy_marshal(manager, MANAGER_DESTROY);
    wl_proxy_destroy(manager);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
