#!/usr/bin/python3
"""The search provider's D-Bus contract, called the way GNOME Shell and KRunner
call it: by the bus names and object paths its installed registration files
give, on a private session bus that starts it from its installed service file.
A stand-in for the reader owns the reader's bus name and records what reaches
it; its names, path and interface are the ones both programs are built from
(dbus/contract.h and dbus/search.xml.in, as the build names it). The desktops'
interface names are spelled here as the desktops spell them, not read from
the provider's copies in dbus/, which they check.
Usage: searchprovider_contract.py PREFIX LAWS_TEXT BUILD_TREE (DBUS_SESSION_BUS_ADDRESS set)."""
import ast
import configparser
import os
import re
import signal
import sys
import time
import xml.etree.ElementTree as ET

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

PREFIX, LAWS, BUILD = sys.argv[1], sys.argv[2], sys.argv[3]
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
GNOME_IFACE = "org.gnome.Shell.SearchProvider2"
KRUNNER_IFACE = "org.kde.krunner1"


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def contract():
    """The constants of dbus/contract.h, with the build's config-mysletka.h
    macros in them joined to the literals beside them, as the compiler does."""
    with open(os.path.join(BUILD, "config", "config-mysletka.h"), encoding="utf-8") as f:
        macros = {name: ast.literal_eval(value)
                  for name, value in re.findall(r'^#define (\w+) ("[^"]*")$', f.read(), re.M)}
    with open(os.path.join(SOURCE, "dbus", "contract.h"), encoding="utf-8") as f:
        text = f.read()
    names = {name: "".join(macros[t] if t in macros else ast.literal_eval(t)
                           for t in re.findall(r'\w+|"[^"]*"', expr))
             for name, expr in re.findall(r"QLatin1String (\w+)\(([^)]*)\);", text)}
    names["FindTextLength"] = int(re.search(r"int FindTextLength = (\d+);", text).group(1))
    return names


BUS = contract()
check({"ReaderName", "SearchPath", "ProviderName", "ProviderPath"} <= set(BUS),
      "dbus/contract.h: names missing from %s" % BUS)
APP_ID = BUS["ReaderName"]
FIND_TEXT_LENGTH = BUS["FindTextLength"]

# The reader's interface, from the file both programs are made from.
search = ET.parse(os.path.join(BUILD, "dbus", APP_ID + ".Search.xml")).getroot()
search = search.find("interface")
READER_IFACE = search.get("name")


def in_signature(method):
    node = search.find("method[@name='%s']" % method)
    check(node is not None, "%s has no method %s" % (READER_IFACE, method))
    return "".join(a.get("type") for a in node.findall("arg") if a.get("direction", "in") == "in")


check(sorted(m.get("name") for m in search.findall("method")) == ["ShowFindBox", "ShowMatch"],
      "the stand-in reader answers other methods than %s has" % READER_IFACE)


def key_file(path, group):
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    with open(path, encoding="utf-8") as f:
        parser.read_file(f)
    return parser[group]


share = os.path.join(PREFIX, "share")
gnome = key_file(os.path.join(share, "gnome-shell/search-providers", APP_ID + ".search-provider.ini"),
                 "Shell Search Provider")
check(gnome["Version"] == "2", "key file: Version is not 2")
check(os.path.exists(os.path.join(share, "applications", gnome["DesktopId"])),
      "key file: DesktopId names no installed entry")
krunner = key_file(os.path.join(share, "krunner/dbusplugins", APP_ID + ".desktop"), "Desktop Entry")
check(krunner["X-KDE-PluginInfo-EnabledByDefault"] == "true", "KRunner: not enabled by default")
check(krunner["X-Plasma-API"] == "DBus", "KRunner: not a D-Bus runner")
for what, name, path in (("key file", gnome["BusName"], gnome["ObjectPath"]),
                         ("KRunner", krunner["X-Plasma-DBusRunner-Service"],
                          krunner["X-Plasma-DBusRunner-Path"])):
    check((name, path) == (BUS["ProviderName"], BUS["ProviderPath"]),
          "%s: %s %s, the provider takes %s %s" % (what, name, path, BUS["ProviderName"],
                                                   BUS["ProviderPath"]))
for name in (gnome["BusName"], krunner["X-Plasma-DBusRunner-Service"], APP_ID):
    service = key_file(os.path.join(share, "dbus-1/services", name + ".service"), "D-BUS Service")
    check(service["Name"] == name, "service file of %s names %s" % (name, service["Name"]))
    program, *arguments = service["Exec"].split()
    check(os.access(program, os.X_OK) and program.startswith(PREFIX + "/"),
          "service file of %s starts %s, not an installed program" % (name, program))
    # The reader started by the bus shows a window only when a call asks for one.
    check(arguments == (["--dbus-service"] if name == APP_ID else []),
          "service file of %s starts %s" % (name, service["Exec"]))

DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
busd = bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus")
check(not busd.NameHasOwner(gnome["BusName"]), "the provider runs before any call")

# The stand-in reader: what the provider asks of the reader arrives here.
requests = []


class Reader(dbus.service.Object):
    @dbus.service.method(READER_IFACE, in_signature=in_signature("ShowMatch"))
    def ShowMatch(self, page, start, length):
        requests.append(("ShowMatch", int(page), int(start), int(length)))

    @dbus.service.method(READER_IFACE, in_signature=in_signature("ShowFindBox"))
    def ShowFindBox(self, text):
        requests.append(("ShowFindBox", str(text)))


reader_name = dbus.service.BusName(BUS["ReaderName"], bus)
reader = Reader(bus, BUS["SearchPath"])


def settle():
    """Handles every message that has reached us (calls the provider made
    before it answered arrive before its answer)."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for_request(what):
    deadline = time.monotonic() + 20
    while not requests and time.monotonic() < deadline:
        GLib.MainContext.default().iteration(False) or time.sleep(0.01)
    check(requests, "no request reached the reader after " + what)
    return requests.pop(0)


def gnome_provider():
    # Bound to the name's owner when made, as dbus-python does: made anew
    # after the provider ends.
    return dbus.Interface(bus.get_object(gnome["BusName"], gnome["ObjectPath"]), GNOME_IFACE)


def krunner_runner():
    return dbus.Interface(bus.get_object(krunner["X-Plasma-DBusRunner-Service"],
                                         krunner["X-Plasma-DBusRunner-Path"]), KRUNNER_IFACE)


def provider_pid():
    return int(busd.GetConnectionUnixProcessID(gnome["BusName"]))


# The laws page's full text, as the reader's view holds it.
with open(LAWS, encoding="utf-8") as f:
    laws_lines = f.read().split("\n")
if laws_lines[-1] == "":
    laws_lines.pop()
laws_text = "".join(line + "\r\n" for line in laws_lines)


def id_key(result_id):
    page, line = result_id.split(":")[:2]
    return (["p1", "p2", "laws"].index(page), int(line))


def law_text(result_id):
    """The law an id names, on one line, lower-cased."""
    first = id_key(result_id)[1]
    end = first
    while end < len(laws_lines) and laws_lines[end].strip():
        end += 1
    return " ".join(line.strip() for line in laws_lines[first:end]).lower()


def in_page_order(ids):
    return [id_key(i) for i in ids] == sorted(set(id_key(i) for i in ids))


def restart_provider(pid):
    os.kill(pid, signal.SIGTERM)
    deadline = time.monotonic() + 20
    while busd.NameHasOwner(gnome["BusName"]) and time.monotonic() < deadline:
        time.sleep(0.02)
    check(not busd.NameHasOwner(gnome["BusName"]), "the provider did not end")


# Queries: the first call starts the provider. An id stays valid when the
# provider ends between the query and the activation.
g = gnome_provider()
first = [str(i) for i in g.GetInitialResultSet(["медведя", "сфотографировать"])]
check(len(first) == 1, "two words: %s" % first)
first_meta = [{str(k2): str(v) for k2, v in m.items()} for m in g.GetResultMetas(first)]
restart_provider(provider_pid())
check([{str(k2): str(v) for k2, v in m.items()} for m in gnome_provider().GetResultMetas(first)]
      == first_meta, "an id does not survive a restart: %s" % first)
print("ok: an id survives a restart: %s" % first[0])

g = gnome_provider()
bear = [str(i) for i in g.GetInitialResultSet(["медвед"])]
pid = provider_pid()
check(len(bear) >= 3, "медвед: %d results" % len(bear))
check(bear == [str(i) for i in g.GetInitialResultSet(["МЕДВЕД"])], "capitals give other results")
check(bear == [str(i) for i in g.GetInitialResultSet(["МеДвЕд"])], "mixed case gives other results")
check([id_key(i) for i in bear] == sorted(set(id_key(i) for i in bear)),
      "results not in page order, or an entry twice: %s" % bear)
laws_bear = [i for i in bear if i.startswith("laws:")]
check(laws_bear, "no law about a bear")
print("ok: медвед: %d results, page order, case ignored" % len(bear))

one = [str(i) for i in g.GetInitialResultSet(["медведя", "СФОТОГРАФИРОВАТЬ"])]
check(len(one) == 1, "two words: %s" % one)
metas = g.GetResultMetas(one)
check(len(metas) == 1, "GetResultMetas: %d metas" % len(metas))
meta = {str(k): str(v) for k, v in metas[0].items()}
check(meta["id"] == one[0], "meta id")
# The words around the match, cut at a word; the page's name.
check(meta["name"] == "На Аляске запрещено будить спящего медведя ради того…", "name: " + meta["name"])
check(meta["description"] == "Дурацкие законы", "description: " + meta["description"])
check(meta["gicon"] == APP_ID, "icon: " + meta["gicon"])
print("ok: meta: %s | %s" % (meta["name"], meta["description"]))

longer = [str(i) for i in g.GetSubsearchResultSet(g.GetInitialResultSet(["медв"]), ["медведь"])]
check(longer == [str(i) for i in g.GetInitialResultSet(["медведь"])] and longer,
      "subsearch differs from the search")
check(not g.GetSubsearchResultSet(one, ["медведь"]) or
      all(id_key(i) == id_key(one[0]) for i in g.GetSubsearchResultSet(one, ["медведь"])),
      "subsearch brought in entries not shown before")
check(not g.GetInitialResultSet(["м"]), "a one-letter term found entries")

k = krunner_runner()
check(list(k.Actions()) == [], "KRunner actions")
matches = k.Match("МЕДВЕД")
check([str(m[0]) for m in matches] == bear[:20], "KRunner's matches differ from GNOME's")
check(all("медвед" in str(m[1]).lower() and "медвед" in str(x["name"]).lower()
          for m, x in zip(matches, g.GetResultMetas(bear[:20]))),
      "KRunner's texts or GNOME's names do not show the match")
relevance = [float(m[4]) for m in matches]
check(all(a > b for a, b in zip(relevance, relevance[1:])), "relevance does not fall: %s" % relevance)
check(all(str(m[2]) == APP_ID and str(m[5].get("category")) in ("Афоризмы, страница 1", "Афоризмы, страница 2",
                                                              "Дурацкие законы") for m in matches),
      "KRunner icon or category")
# KRunner's rows are narrow: unwrapped, it cuts a text in the middle.
check(all(bool(m[5].get("multiline")) for m in matches), "KRunner's texts are not wrapped")
check(list(k.Match("медведя сфотографировать"))[0][0] == one[0], "KRunner: two words")
print("ok: KRunner: %d matches, relevance %.3f..%.3f" % (len(matches), relevance[0], relevance[-1]))

# Any form of a word: «медведь» finds the laws about bears, which write
# «медведя», «медведей»; «законы» finds what «закон» finds as a word form, in
# the same order. The entries holding every term as a form come first, then
# those holding one only inside a longer word, each group in page order.
bears = [str(i) for i in g.GetInitialResultSet(["медведь"])]
check({id_key(i) for i in laws_bear} <= {id_key(i) for i in bears},
      "медведь misses laws: %s" % sorted({id_key(i) for i in laws_bear} - {id_key(i) for i in bears}))
check(any("медведь" not in law_text(i) for i in bears if i.startswith("laws:")),
      "медведь finds no law that holds another form only")
check(in_page_order(bears), "медведь: not in page order: %s" % bears)
law = [str(i) for i in g.GetInitialResultSet(["закон"])]
laws_forms = [str(i) for i in g.GetInitialResultSet(["ЗАКОНЫ"])]
check(len(laws_forms) > 5 and law[:len(laws_forms)] == laws_forms,
      "законы does not list what закон lists: %s, %s" % (laws_forms, law))
inside = law[len(laws_forms):]
check(inside and in_page_order(laws_forms) and in_page_order(inside),
      "закон: no match inside a longer word after the forms, or not in page order: %s" % law)
# Those after the forms hold the term inside a longer word (законодателей).
for i in inside:
    if i.startswith("laws:"):
        offset, length = (int(n) for n in i.split(":")[2:4])
        text = laws_text[sum(len(line) + 2 for line in laws_lines[:id_key(i)[1]]):]
        check(text[offset + length].isalpha(), "not inside a longer word: %s" % i)
krunner_law = list(k.Match("закон"))
check([str(m[0]) for m in krunner_law] == law[:20], "KRunner's order differs from GNOME's for закон")
relevance = [float(m[4]) for m in krunner_law]
check(all(a > b for a, b in zip(relevance, relevance[1:])), "relevance does not fall: %s" % relevance)
print("ok: word forms: медведь %d results, закон %d forms then %d inside words" %
      (len(bears), len(laws_forms), len(inside)))

# Bad input: no crash, no answer that makes something up, nothing sent to the reader.
huge = "ж" * 1000000
many = ["слово%d" % i for i in range(10000)]
bad_ids = ["", "x", "laws", "laws:0:0:3:0000", "laws:99999:0:1:0000", "p1:0:0:3:zzzz",
           "p1:-1:0:3:0000", ":::::", huge, one[0] + "x", one[0].replace("laws", "p2")]
check(list(g.GetInitialResultSet([])) == [], "no terms")
check(list(g.GetInitialResultSet(["", " "])) == [], "empty terms")
check(list(g.GetInitialResultSet(many)) == [], "ten thousand terms")
check(list(g.GetInitialResultSet([huge])) == [], "a term of a million characters")
check(list(g.GetInitialResultSet(["-".join(["кто"] * 100000)])) == [], "a term of many hyphenated words")
check(list(g.GetInitialResultSet(["!!!", "12345"])) == [], "punctuation and digits")
check(list(g.GetSubsearchResultSet(bad_ids, ["медвед"])) == [], "subsearch over bad ids")
check(list(g.GetResultMetas(bad_ids)) == [], "metas of bad ids")
check(len(g.GetResultMetas(bad_ids + one)) == 1, "a good id among bad ones")
check(list(k.Match("")) == [] and list(k.Match(huge)) == [] and list(k.Match(" ".join(many))) == [],
      "KRunner bad queries")


def cpu_ticks(pid):
    """The process's user and system time so far, in clock ticks."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def rss_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        return int(re.search(r"^VmRSS:\s+(\d+)", f.read(), re.M).group(1))


# A flood of ids: the provider looks at a bounded number of them (100), each
# once, so the answer, the work and the memory stay small however many come.
# Measured on the provider itself: its processor time for the call and its
# memory once it has answered, not the time on a clock.
ticks_per_second = os.sysconf("SC_CLK_TCK")
# Good ids first: other matches inside the bear law's entry, its check sum kept.
page, line, _, _, sum_field = one[0].split(":")
entry_lines = []
for text in laws_lines[int(line):]:
    if not text.strip():
        break
    entry_lines.append(text)
entry_length = sum(len(text) + 2 for text in entry_lines) - 2
good = ["%s:%s:%d:%d:%s" % (page, line, offset, length, sum_field)
        for length in range(1, 40) for offset in range(entry_length - length + 1)]
check(len(good) > 1000, "only %d good ids in the bear law" % len(good))
flood = (good + [one[0]] * 50000 + ["p1:%d:0:2:0000" % i for i in range(50000)])[:100000]
rss_before, ticks_before = rss_kib(pid), cpu_ticks(pid)
flood_metas = g.GetResultMetas(flood)
ticks = cpu_ticks(pid) - ticks_before
check([str(m["id"]) for m in flood_metas] == good[:100],
      "100,000 ids: %d metas, not the first hundred once" % len(flood_metas))
# Before the bound it took 1.8 s, most of it the provider's own processor.
check(ticks <= ticks_per_second // 2, "100,000 ids cost the provider %d ticks of its processor (%d a second)"
      % (ticks, ticks_per_second))
# Another client, right after, is answered as before.
check([str(m[0]) for m in krunner_runner().Match("медведя сфотографировать")] == one,
      "another client's query after the flood")
# The memory the flood took is given back to the system soon after.
rss_peak = rss_kib(pid)
deadline = time.monotonic() + 20
while rss_kib(pid) > rss_before + 1024 and time.monotonic() < deadline:
    time.sleep(0.1)
rss_after = rss_kib(pid)
check(rss_after <= rss_before + 1024, "memory after 100,000 ids: %d KiB, before %d KiB"
      % (rss_after, rss_before))
print("ok: 100,000 ids: 100 metas, %d ticks of processor, memory %d -> %d -> %d KiB"
      % (ticks, rss_before, rss_peak, rss_after))

for bad in bad_ids:
    g.ActivateResult(bad, ["медвед"], dbus.UInt32(0))
    k.Run(bad, "")
g.LaunchSearch([], dbus.UInt32(0))
g.LaunchSearch(["", " "], dbus.UInt32(0))
settle()
check(requests == [], "a query or a bad id reached the reader: %s" % requests[:3])
check(provider_pid() == pid, "the provider restarted during the bad input")
print("ok: bad input: no answer, nothing reached the reader, provider alive")

# Activation, after the provider ended between the query and the activation:
# the ids still lead to the same entries.
restart_provider(pid)
g = gnome_provider()
again = {str(k2): str(v) for k2, v in g.GetResultMetas(one)[0].items()}
check(provider_pid() != pid, "not a new provider")
check(again == meta, "an id changed its meaning across a restart: %s" % again)
g.ActivateResult(one[0], ["медведя"], dbus.UInt32(0))
request = wait_for_request("ActivateResult")
check(request[0] == "ShowMatch" and request[1] == 2, "ActivateResult asked %s" % (request,))
_, _, start, length = request
check(laws_text[start:start + length].lower() == "медведя", "the match selected is %r" %
      laws_text[start:start + length])
entry_start = sum(len(line) + 2 for line in laws_lines[:id_key(one[0])[1]])
check(laws_text.lower().find("медведя", entry_start) == start, "not the first occurrence in the entry")
k = krunner_runner()
k.Run(one[0], "")
check(wait_for_request("Run") == request, "KRunner's Run differs from ActivateResult")
# A result found by another form, or by the word's stem, selects the whole
# form the law writes.
bear_law = [i for i in bears if i.startswith("laws:")][0]
g.ActivateResult(bear_law, ["медведь"], dbus.UInt32(0))
request = wait_for_request("ActivateResult of a form")
check(request[0] == "ShowMatch" and request[1] == 2, "ActivateResult asked %s" % (request,))
check(laws_text[request[2]:request[2] + request[3]].lower() == "медведя",
      "the form selected is %r" % laws_text[request[2]:request[2] + request[3]])
g.ActivateResult(laws_bear[0], ["медвед"], dbus.UInt32(0))
request = wait_for_request("ActivateResult of a stem")
check(request[0] == "ShowMatch" and request[1] == 2, "ActivateResult asked %s" % (request,))
check(laws_text[request[2]:request[2] + request[3]].lower() == "медведя",
      "the form selected for the stem is %r" % laws_text[request[2]:request[2] + request[3]])
g.LaunchSearch(["Медведь", "закон"], dbus.UInt32(0))
check(wait_for_request("LaunchSearch") == ("ShowFindBox", "Медведь закон"), "LaunchSearch")
# Cut to what the find box holds, within the second word.
words = ["ж" * (FIND_TEXT_LENGTH * 4 // 5), "ш" * FIND_TEXT_LENGTH]
g.LaunchSearch(words, dbus.UInt32(0))
check(wait_for_request("long LaunchSearch") == ("ShowFindBox", " ".join(words)[:FIND_TEXT_LENGTH]),
      "LaunchSearch not cut to %d" % FIND_TEXT_LENGTH)
# Cut at a character: an emoji (two UTF-16 units) across the limit goes whole.
bear = "\U0001F43B"
g.LaunchSearch(["ж" * (FIND_TEXT_LENGTH - 1) + bear + "ш"], dbus.UInt32(0))
check(wait_for_request("LaunchSearch with an emoji at the cut") == ("ShowFindBox", "ж" * (FIND_TEXT_LENGTH - 1)),
      "LaunchSearch split the emoji at the cut")
g.LaunchSearch(["ж" * (FIND_TEXT_LENGTH - 2) + bear + "ш"], dbus.UInt32(0))
check(wait_for_request("LaunchSearch with an emoji before the cut") ==
      ("ShowFindBox", "ж" * (FIND_TEXT_LENGTH - 2) + bear), "LaunchSearch dropped a whole emoji")
print("ok: activation after a restart: laws offset %d, length %d" % (start, length))
settle()
check(requests == [], "extra requests: %s" % requests)
print("PASS: search provider contract")
