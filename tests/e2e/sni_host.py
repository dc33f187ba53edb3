#!/usr/bin/python3
"""A stand-in D-Bus notification area (StatusNotifierWatcher with a host) for
the end-to-end tests, on the session bus the test runs on.

usage: sni_host.py serve LOG   owns org.kde.StatusNotifierWatcher and writes to
                               LOG, one line each, "ready", "registered ITEM"
                               and "unregistered ITEM" (ITEM is service/path)
       sni_host.py items       prints the items registered now, one a line
       sni_host.py call METHOD calls METHOD (Activate, SecondaryActivate,
                               ContextMenu) at 0,0 on each registered item;
                               fails when there is none
       sni_host.py click TOKEN hands each item an activation token, then calls
                               Activate, as Plasma's host does on a click
       sni_host.py ping        reads each registered item's Status; fails when
                               there is none or one does not answer
       sni_host.py menu        prints each item's menu as a host reads it over
                               com.canonical.dbusmenu, one entry a line: its
                               label, "enabled" or "disabled", "shown" or
                               "hidden"; fails when an item has no menu
       sni_host.py choose LABEL
                               opens each item's menu and clicks its entry
                               LABEL, as a host does when the reader picks it
"""
import sys

import dbus
import dbus.service

WATCHER = "org.kde.StatusNotifierWatcher"
WATCHER_PATH = "/StatusNotifierWatcher"
ITEM = "org.kde.StatusNotifierItem"
PROPERTIES = "org.freedesktop.DBus.Properties"
MENU = "com.canonical.dbusmenu"

# Qt reads the watcher's properties from here: leave them out and Qt takes the
# host for absent and shows no icon.
INTROSPECTION = """<!DOCTYPE node PUBLIC "-//freedesktop//DTD D-BUS Object Introspection 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd">
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem">
      <arg name="service" type="s" direction="in"/>
    </method>
    <method name="RegisterStatusNotifierHost">
      <arg name="service" type="s" direction="in"/>
    </method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
  <interface name="org.freedesktop.DBus.Properties">
    <method name="Get">
      <arg name="interface" type="s" direction="in"/>
      <arg name="name" type="s" direction="in"/>
      <arg name="value" type="v" direction="out"/>
    </method>
    <method name="GetAll">
      <arg name="interface" type="s" direction="in"/>
      <arg name="properties" type="a{sv}" direction="out"/>
    </method>
  </interface>
  <interface name="org.freedesktop.DBus.Introspectable">
    <method name="Introspect">
      <arg name="data" type="s" direction="out"/>
    </method>
  </interface>
</node>
"""


class Watcher(dbus.service.Object):
    def __init__(self, bus, log):
        super().__init__(bus, WATCHER_PATH)
        self.bus = bus
        self.log = log
        self.items = []
        self.watches = {}

    def note(self, line):
        self.log.write(line + "\n")
        self.log.flush()

    @dbus.service.method(WATCHER, in_signature="s", out_signature="", sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender=None):
        # An item names its bus name, or only its object path on the sender's.
        if service.startswith("/"):
            name, path = sender, service
        else:
            name, path = service, "/StatusNotifierItem"
        item = name + path
        if item in self.items:
            return
        self.items.append(item)
        self.note("registered " + item)
        self.StatusNotifierItemRegistered(item)
        self.watches[item] = self.bus.watch_name_owner(
            name, lambda owner, item=item: owner or self.unregister(item))

    @dbus.service.method(WATCHER, in_signature="s", out_signature="")
    def RegisterStatusNotifierHost(self, service):
        pass  # this script is the one host

    def unregister(self, item):
        if item not in self.items:
            return
        self.items.remove(item)
        self.watches.pop(item).cancel()
        self.note("unregistered " + item)
        self.StatusNotifierItemUnregistered(item)

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemRegistered(self, item):
        pass

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemUnregistered(self, item):
        pass

    @dbus.service.signal(WATCHER, signature="")
    def StatusNotifierHostRegistered(self):
        pass

    def properties(self):
        return {
            "RegisteredStatusNotifierItems": dbus.Array(self.items, signature="s"),
            "IsStatusNotifierHostRegistered": dbus.Boolean(True),
            "ProtocolVersion": dbus.Int32(0),
        }

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.properties()[name]

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return self.properties() if interface == WATCHER else {}

    @dbus.service.method(dbus.INTROSPECTABLE_IFACE, in_signature="", out_signature="s",
                         path_keyword="object_path", connection_keyword="connection")
    def Introspect(self, object_path, connection):
        return INTROSPECTION


def serve(log_path):
    from dbus.mainloop.glib import DBusGMainLoop
    from gi.repository import GLib

    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    with open(log_path, "a", encoding="utf-8") as log:
        watcher = Watcher(bus, log)
        name = dbus.service.BusName(WATCHER, bus, do_not_queue=True)
        watcher.StatusNotifierHostRegistered()
        watcher.note("ready")
        loop = GLib.MainLoop()
        loop.run()
        del name


class NoItem(Exception):
    pass


def registered_items(bus):
    watcher = bus.get_object(WATCHER, WATCHER_PATH)
    return [str(i) for i in watcher.Get(WATCHER, "RegisteredStatusNotifierItems",
                                        dbus_interface=PROPERTIES)]


def call(method, token=None, bus=None):
    bus = bus or dbus.SessionBus()
    items = registered_items(bus)
    if not items:
        raise NoItem("sni_host: no item registered to call %s on" % method)
    for item in items:
        name, _, path = item.partition("/")
        proxy = bus.get_object(name, "/" + path, introspect=False)
        if token is not None:
            proxy.ProvideXdgActivationToken(token, dbus_interface=ITEM, timeout=10)
        getattr(proxy, method)(dbus.Int32(0), dbus.Int32(0), dbus_interface=ITEM, timeout=10)


def ping(bus=None):
    bus = bus or dbus.SessionBus()
    items = registered_items(bus)
    if not items:
        raise NoItem("sni_host: no item registered to read from")
    for item in items:
        name, _, path = item.partition("/")
        proxy = bus.get_object(name, "/" + path, introspect=False)
        proxy.Get(ITEM, "Status", dbus_interface=PROPERTIES, timeout=10)


def item_menus(bus):
    items = registered_items(bus)
    if not items:
        sys.exit("sni_host: no item registered to read a menu from")
    menus = []
    for item in items:
        name, _, path = item.partition("/")
        proxy = bus.get_object(name, "/" + path, introspect=False)
        menu_path = str(proxy.Get(ITEM, "Menu", dbus_interface=PROPERTIES, timeout=10))
        if menu_path in ("", "/", "/NO_DBUSMENU"):
            sys.exit("sni_host: item %s has no menu (Menu is %r)" % (item, menu_path))
        menus.append(bus.get_object(name, menu_path, introspect=False))
    return menus


def entries(menu):
    """The top level of a menu: (id, label, enabled, visible) for each entry."""
    menu.AboutToShow(dbus.Int32(0), dbus_interface=MENU, timeout=10)
    _, layout = menu.GetLayout(dbus.Int32(0), dbus.Int32(-1), dbus.Array([], signature="s"),
                               dbus_interface=MENU, timeout=10)
    found = []
    for child in layout[2]:
        entry_id, props = int(child[0]), child[1]
        if props.get("type") == "separator":
            continue
        found.append((entry_id, str(props.get("label", "")), bool(props.get("enabled", True)),
                      bool(props.get("visible", True))))
    return found


def show_menus():
    for menu in item_menus(dbus.SessionBus()):
        for _, label, enabled, visible in entries(menu):
            print(label, "enabled" if enabled else "disabled", "shown" if visible else "hidden",
                  sep="\t")


def choose(label):
    for menu in item_menus(dbus.SessionBus()):
        ids = [entry_id for entry_id, text, _, _ in entries(menu) if text == label]
        if not ids:
            sys.exit("sni_host: no entry %r in the menu" % label)
        event = menu.get_dbus_method("Event", MENU)
        event(dbus.Int32(0), "opened", dbus.Int32(0, variant_level=1), dbus.UInt32(0),
              signature="isvu", timeout=10)
        event(dbus.Int32(ids[0]), "clicked", dbus.Int32(0, variant_level=1), dbus.UInt32(0),
              signature="isvu", timeout=10)
        # The entry may have ended the program: the menu's close is no longer
        # anyone's to hear.
        try:
            event(dbus.Int32(0), "closed", dbus.Int32(0, variant_level=1), dbus.UInt32(0),
                  signature="isvu", timeout=10)
        except dbus.DBusException:
            pass


def main():
    try:
        command()
    except NoItem as e:
        sys.exit(str(e))


def command():
    if len(sys.argv) == 3 and sys.argv[1] == "serve":
        serve(sys.argv[2])
    elif len(sys.argv) == 2 and sys.argv[1] == "items":
        print("\n".join(registered_items(dbus.SessionBus())))
    elif len(sys.argv) == 3 and sys.argv[1] == "call":
        call(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "click":
        call("Activate", sys.argv[2])
    elif len(sys.argv) == 2 and sys.argv[1] == "ping":
        ping()
    elif len(sys.argv) == 2 and sys.argv[1] == "menu":
        show_menus()
    elif len(sys.argv) == 3 and sys.argv[1] == "choose":
        choose(sys.argv[2])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
