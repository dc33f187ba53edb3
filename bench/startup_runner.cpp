// Starts two first-paint programs in turn (A B A B ...) and compares them:
// wall time from just before the spawn to the first paint, peak resident
// memory at the first paint (VmHWM) and over the whole process (ru_maxrss).
//
//   startup_runner PAIRS PROGRAM_A PROGRAM_B
//
// Each program prints "paint_ns=... vmhwm_kb=..." (see firstpaint.h). One
// pair is run first and thrown away, to warm the page cache.

#include "bench/stats.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

// runOnce() subtracts this reading from a child's paint_ns, so the two must come from the same
// clock.
long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

Run runOnce(const char *program)
{
    int out[2];
    if (pipe(out) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child runs these actions in the order they were added: stdout must become the pipe
    // before the original ends are closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);

    char *argv[] = {const_cast<char *>(program), nullptr};
    pid_t pid = 0;
    const long long start = monotonicNs();
    if (posix_spawn(&pid, program, &actions, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", program);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    // While the parent still holds the write end, read() below never sees the end of the output
    // and the loop would hang.
    close(out[1]);

    std::string text;
    char buffer[256];
    ssize_t n;
    // Drained before the wait, so a child that prints more than the pipe can hold is not left
    // blocked on its write.
    while ((n = read(out[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, std::size_t(n));
    close(out[0]);

    int status = 0;
    rusage usage{};
    // wait4() gives the usage of this one child; getrusage(RUSAGE_CHILDREN) would give the largest
    // of all children so far.
    wait4(pid, &status, 0, &usage);

    long long paintNs = 0;
    long vmhwm = 0;
    const std::size_t at = text.find("paint_ns=");
    // Text before "paint_ns=" is skipped, but both numbers must follow it in this exact form, or
    // the whole comparison stops.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos ||
        std::sscanf(text.c_str() + at, "paint_ns=%lld vmhwm_kb=%ld", &paintNs, &vmhwm) != 2) {
        std::fprintf(stderr, "%s did not report its first paint (status %d): %s\n", program, status,
                     text.c_str());
        std::exit(1);
    }
    // Nanoseconds to milliseconds: a start of 5000000000 and a paint at 5042500000 give 42.5.
    return {double(paintNs - start) / 1e6, double(vmhwm), double(usage.ru_maxrss)};
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s PAIRS PROGRAM_A PROGRAM_B\n", argv[0]);
        return 2;
    }
    const int pairs = std::atoi(argv[1]);
    const char *a = argv[2];
    const char *b = argv[3];

    runOnce(a);
    runOnce(b);

    // Filled in step, so index i is the same pair in all six; ratios() relies on that.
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
    std::printf("%-30s %10s %10s %12s\n", "", "A", "B", "ratio A/B");
    // The last column need not equal A's median over B's: A = 10, 20, 30 and B = 10, 10, 60 have
    // medians 20 and 10, but ratios 1, 2, 0.5 with median 1.
    std::printf("%-30s %10.1f %10.1f %12.3f\n", "wall ms to first paint", median(wallA),
                median(wallB), median(ratios(wallA, wallB)));
    std::printf("%-30s %10.0f %10.0f %12.3f\n", "VmHWM KiB at first paint", median(hwmA),
                median(hwmB), median(ratios(hwmA, hwmB)));
    std::printf("%-30s %10.0f %10.0f %12.3f\n", "ru_maxrss KiB (whole run)", median(rssA),
                median(rssB), median(ratios(rssA, rssB)));
    std::printf("(ratio: median of the pair-by-pair ratios)\n");
    return 0;
}
