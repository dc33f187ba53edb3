#!/usr/bin/python3
"""The search provider's cold start: the time from a query to its answer when
the bus must first start the service, and the service's peak RSS after it,
for A (the provider) and B (a bare Qt D-Bus service answering with empty
lists), in pairs A B A B ... Each run has a private bus of its own whose only
service file names the program under test.
Usage: provider_bench.py PROVIDER BASELINE [PAIRS]"""
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

import dbus

NAME = os.environ["MYSLETKA_APP_ID"] + ".SearchProvider"
PATH = "/" + NAME.replace(".", "/")


def run(program, query):
    with tempfile.TemporaryDirectory(prefix="mysletka-bench.") as tmp:
        services = os.path.join(tmp, "services")
        os.mkdir(services)
        with open(os.path.join(services, NAME + ".service"), "w") as f:
            f.write("[D-BUS Service]\nName=%s\nExec=%s\n" % (NAME, program))
        socket = os.path.join(tmp, "bus")
        with open(os.path.join(tmp, "bus.conf"), "w") as f:
            f.write("""<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>session</type><listen>unix:path=%s</listen><servicedir>%s</servicedir>
<policy context="default"><allow send_destination="*"/><allow receive_sender="*"/><allow own="*"/></policy></busconfig>
""" % (socket, services))
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        daemon = subprocess.Popen(["dbus-daemon", "--config-file=" + os.path.join(tmp, "bus.conf"),
                                   "--nofork", "--nopidfile"], env=env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            bus = None
            while bus is None:  # the socket exists a moment before the bus listens
                try:
                    bus = dbus.bus.BusConnection("unix:path=" + socket)
                except dbus.exceptions.DBusException:
                    time.sleep(0.005)
            t0 = time.perf_counter()
            proxy = bus.get_object(NAME, PATH)
            proxy.GetInitialResultSet(query, dbus_interface="org.gnome.Shell.SearchProvider2")
            elapsed = (time.perf_counter() - t0) * 1000
            pid = int(bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus")
                      .GetConnectionUnixProcessID(NAME))
            with open("/proc/%d/status" % pid) as f:
                hwm = next(int(line.split()[1]) for line in f if line.startswith("VmHWM:"))
            os.kill(pid, signal.SIGTERM)
            bus.close()
            return elapsed, hwm
        finally:
            daemon.terminate()
            daemon.wait()


def main():
    provider, baseline = sys.argv[1], sys.argv[2]
    pairs = int(sys.argv[3]) if len(sys.argv) > 3 else 30
    query = ["медвед"]
    run(provider, query)
    run(baseline, query)  # warm the page cache
    a, b = [], []
    for _ in range(pairs):
        a.append(run(provider, query))
        b.append(run(baseline, query))
    print("%-34s %10s %10s %10s   %s" % ("", "A", "B", "ratio A/B", "quartiles"))
    summary = os.environ.get("BENCH_SUMMARY")
    for i, label in enumerate(["ms, query to answer (cold start)", "VmHWM KiB after the answer"]):
        ma = statistics.median(x[i] for x in a)
        mb = statistics.median(x[i] for x in b)
        r = [x[i] / y[i] for x, y in zip(a, b)]
        ratio = statistics.median(r)
        low, _, high = statistics.quantiles(r, n=4, method="inclusive") if len(r) > 1 else (r[0],) * 3
        print("%-34s %10.1f %10.1f %10.3f   %.3f..%.3f" % (label, ma, mb, ratio, low, high))
        if summary:
            with open(summary, "a") as f:
                f.write("provider: %s|%.1f|%.1f|%.3f|%.3f|%.3f\n" % (label, ma, mb, ratio, low, high))
    print("(%d pairs; ratio: median of the pair-by-pair ratios; quartiles: theirs)" % pairs)


main()
