// Starts two programs in turn (A B A B ...) and compares their start-up.
//
//   startup_runner paint PAIRS PROGRAM_A PROGRAM_B
//     Each program prints "paint_ns=... vmhwm_kb=..." at its first paint and
//     ends there (firstpaint.h): wall time from just before the spawn to that
//     paint, peak resident memory then (VmHWM) and over the whole process
//     (ru_maxrss).
//   startup_runner sway PAIRS PROGRAM_A PROGRAM_B
//     On sway (SWAYSOCK): wall time from just before the spawn to sway's
//     "new window" event for the process, which sway sends when it maps the
//     window, on the window's first buffer; VmHWM then. The programs keep
//     running (MYSLETKA_BENCH_STAY=1 leaves their probe idle) and are ended
//     after the event.
//
// One pair is run first and thrown away, to warm the page cache. With
// BENCH_SUMMARY set, the rows are also appended to that file as
//   label|A|B|median ratio|lower quartile|upper quartile
// for bench/run.sh's summary.

#include "bench/procstatus.h"
#include "bench/stats.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program; passing it on gives each child the runner's own
// environment.
extern char **environ;

namespace {

struct Run
{
    double wallMs;
    double vmhwmKiB;
    double maxRssKiB;
};

[[noreturn]] void die(const char *what)
{
    std::fprintf(stderr, "startup_runner: %s\n", what);
    std::exit(1);
}

// runOnce() subtracts this reading from a child's paint_ns, so the two must come from the same
// clock.
long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

long peakResidentKiB(pid_t pid)
{
    return statusPeakResidentKiB(("/proc/" + std::to_string(pid) + "/status").c_str());
}

// Spawns the program with its standard output on a pipe; returns the pid and
// sets *readEnd. The clock is read by the caller just before.
pid_t spawn(const char *program, int *readEnd, char **env)
{
    int out[2];
    if (pipe(out) != 0)
        die("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    char *argv[] = {const_cast<char *>(program), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program, &actions, nullptr, argv, env) != 0) {
        std::fprintf(stderr, "startup_runner: cannot start %s\n", program);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    *readEnd = out[0];
    return pid;
}

Run runToPaint(const char *program)
{
    int out = -1;
    const long long start = monotonicNs();
    const pid_t pid = spawn(program, &out, environ);

    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = read(out, buffer, sizeof buffer)) > 0)
        text.append(buffer, std::size_t(n));
    close(out);

    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);

    long long paintNs = 0;
    long vmhwm = 0;
    const std::size_t at = text.find("paint_ns=");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos ||
        std::sscanf(text.c_str() + at, "paint_ns=%lld vmhwm_kb=%ld", &paintNs, &vmhwm) != 2) {
        std::fprintf(stderr, "%s did not report its first paint (status %d): %s\n", program, status,
                     text.c_str());
        std::exit(1);
    }
    return {double(paintNs - start) / 1e6, double(vmhwm), double(usage.ru_maxrss)};
}

// --- sway's IPC: "i3-ipc", payload length and type (native byte order), payload.

constexpr char Magic[] = {'i', '3', '-', 'i', 'p', 'c'};
constexpr std::uint32_t Subscribe = 2;

void writeAll(int fd, const void *data, std::size_t size)
{
    const char *p = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n <= 0)
            die("cannot write to sway");
        p += n;
        size -= std::size_t(n);
    }
}

// Reads exactly size bytes, waiting at most until the deadline; false on timeout.
bool readAll(int fd, void *data, std::size_t size, long long deadlineNs)
{
    char *p = static_cast<char *>(data);
    while (size > 0) {
        const long long left = deadlineNs - monotonicNs();
        if (left <= 0)
            return false;
        pollfd pfd{fd, POLLIN, 0};
        if (poll(&pfd, 1, int(left / 1000000) + 1) <= 0)
            continue;
        const ssize_t n = read(fd, p, size);
        if (n <= 0)
            die("sway closed its IPC socket");
        p += n;
        size -= std::size_t(n);
    }
    return true;
}

void sendMessage(int fd, std::uint32_t type, const std::string &payload)
{
    const auto length = std::uint32_t(payload.size());
    writeAll(fd, Magic, sizeof Magic);
    writeAll(fd, &length, sizeof length);
    writeAll(fd, &type, sizeof type);
    writeAll(fd, payload.data(), payload.size());
}

bool readMessage(int fd, std::uint32_t *type, std::string *payload, long long deadlineNs)
{
    char magic[sizeof Magic];
    std::uint32_t length = 0;
    if (!readAll(fd, magic, sizeof magic, deadlineNs) ||
        !readAll(fd, &length, sizeof length, deadlineNs) ||
        !readAll(fd, type, sizeof *type, deadlineNs))
        return false;
    if (std::memcmp(magic, Magic, sizeof Magic) != 0)
        die("sway's IPC reply has no magic");
    payload->assign(length, '\0');
    return readAll(fd, payload->data(), length, deadlineNs);
}

// The text after "key": in a JSON object, up to the next , or }.
std::string jsonValue(const std::string &json, const char *key)
{
    const std::string quoted = std::string("\"") + key + "\"";
    std::size_t at = json.find(quoted);
    if (at == std::string::npos)
        return {};
    at = json.find(':', at + quoted.size());
    if (at == std::string::npos)
        return {};
    ++at;
    while (at < json.size() && (json[at] == ' ' || json[at] == '"'))
        ++at;
    std::size_t end = at;
    while (end < json.size() && json[end] != ',' && json[end] != '}' && json[end] != '"')
        ++end;
    return json.substr(at, end - at);
}

int connectSway()
{
    const char *path = std::getenv("SWAYSOCK");
    if (!path || !*path)
        die("SWAYSOCK is not set");
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        die("cannot connect to sway");
    sendMessage(fd, Subscribe, "[\"window\"]");
    std::uint32_t type = 0;
    std::string reply;
    if (!readMessage(fd, &type, &reply, monotonicNs() + 10'000'000'000LL) ||
        reply.find("true") == std::string::npos)
        die("sway refused the subscription");
    return fd;
}

std::vector<char *> stayingEnvironment(std::vector<std::string> &storage)
{
    storage.clear();
    for (char **e = environ; *e; ++e)
        storage.emplace_back(*e);
    storage.emplace_back("MYSLETKA_BENCH_STAY=1");
    std::vector<char *> env;
    for (std::string &s : storage)
        env.push_back(s.data());
    env.push_back(nullptr);
    return env;
}

Run runToSwayMap(const char *program)
{
    const int ipc = connectSway();
    std::vector<std::string> storage;
    std::vector<char *> env = stayingEnvironment(storage);
    int out = -1;
    const long long start = monotonicNs();
    const pid_t pid = spawn(program, &out, env.data());
    const long long deadline = start + 30'000'000'000LL;
    double wallMs = -1;
    long vmhwm = -1;
    while (wallMs < 0) {
        std::uint32_t type = 0;
        std::string event;
        if (!readMessage(ipc, &type, &event, deadline))
            break;
        if (jsonValue(event, "change") == "new" &&
            std::atol(jsonValue(event, "pid").c_str()) == long(pid)) {
            wallMs = double(monotonicNs() - start) / 1e6;
            vmhwm = peakResidentKiB(pid);
        }
    }
    close(ipc);
    kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    close(out);
    if (wallMs < 0) {
        std::fprintf(stderr, "startup_runner: sway never mapped a window of %s\n", program);
        std::exit(1);
    }
    return {wallMs, double(vmhwm), double(usage.ru_maxrss)};
}

void summaryRow(const char *label, const std::vector<double> &a, const std::vector<double> &b)
{
    const std::vector<double> r = ratios(a, b);
    std::printf("%-32s %10.1f %10.1f %10.3f   %.3f..%.3f\n", label, median(a), median(b), median(r),
                quantile(r, 0.25), quantile(r, 0.75));
    if (const char *file = std::getenv("BENCH_SUMMARY"); file && *file) {
        const char *prefix = std::getenv("BENCH_SUMMARY_PREFIX");
        if (std::FILE *f = std::fopen(file, "a")) {
            std::fprintf(f, "%s%s|%.1f|%.1f|%.3f|%.3f|%.3f\n", prefix ? prefix : "", label,
                         median(a), median(b), median(r), quantile(r, 0.25), quantile(r, 0.75));
            std::fclose(f);
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 5 || (std::strcmp(argv[1], "paint") != 0 && std::strcmp(argv[1], "sway") != 0)) {
        std::fprintf(stderr, "usage: %s paint|sway PAIRS PROGRAM_A PROGRAM_B\n", argv[0]);
        return 2;
    }
    const bool sway = std::strcmp(argv[1], "sway") == 0;
    const int pairs = std::atoi(argv[2]);
    const char *a = argv[3];
    const char *b = argv[4];
    const auto runOnce = sway ? runToSwayMap : runToPaint;

    runOnce(a);
    runOnce(b);

    std::vector<double> wallA, wallB, hwmA, hwmB, rssA, rssB;
    std::printf("%-5s %12s %12s %14s %14s\n", "pair", "A wall ms", "B wall ms", "A VmHWM KiB",
                "B VmHWM KiB");
    for (int i = 0; i < pairs; ++i) {
        const Run ra = runOnce(a);
        const Run rb = runOnce(b);
        wallA.push_back(ra.wallMs);
        wallB.push_back(rb.wallMs);
        hwmA.push_back(ra.vmhwmKiB);
        hwmB.push_back(rb.vmhwmKiB);
        rssA.push_back(ra.maxRssKiB);
        rssB.push_back(rb.maxRssKiB);
        std::printf("%-5d %12.1f %12.1f %14.0f %14.0f\n", i + 1, ra.wallMs, rb.wallMs, ra.vmhwmKiB,
                    rb.vmhwmKiB);
    }

    std::printf("\nA = %s\nB = %s\n%d pairs, medians:\n", a, b, pairs);
    std::printf("%-32s %10s %10s %10s   %s\n", "", "A", "B", "ratio A/B", "quartiles");
    if (sway) {
        summaryRow("wall ms to the first frame", wallA, wallB);
        summaryRow("VmHWM KiB at the first frame", hwmA, hwmB);
    } else {
        summaryRow("wall ms to first paint", wallA, wallB);
        summaryRow("VmHWM KiB at first paint", hwmA, hwmB);
        summaryRow("ru_maxrss KiB (whole run)", rssA, rssB);
    }
    std::printf("(ratio: median of the pair-by-pair ratios; quartiles: theirs)\n");
    return 0;
}
