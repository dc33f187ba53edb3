// /usr/bin/mysletka: the command as users and desktops start it. It reads the
// command line and answers what a terminal asks (usage errors, --help,
// --version, --random) itself, with nothing but the C library loaded, so an
// answer costs what a small tool's does; for the window it starts the reader,
// and for --find the search, each from the program's own folder in libexec,
// with the same arguments in the same process.
#include "logic/commandline.h"
#include "logic/terminalentries.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <sys/random.h>
#include <unistd.h>

#ifndef MYSLETKA_LIBEXEC_RELATIVE
#error "MYSLETKA_LIBEXEC_RELATIVE: the programs' folder from this one's (terminal/CMakeLists.txt)"
#endif
// The window's program there (the benchmarks start another).
#ifndef MYSLETKA_WINDOW_PROGRAM
#define MYSLETKA_WINDOW_PROGRAM "mysletka"
#endif

namespace {

const char *environment(const char *name)
{
    return std::getenv(name);
}

std::uint64_t randomNumber()
{
    std::uint64_t value = 0;
    if (getrandom(&value, sizeof value, 0) == ssize_t(sizeof value))
        return value;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::uint64_t(now.tv_nsec) ^ (std::uint64_t(now.tv_sec) << 20) ^ std::uint64_t(getpid());
}

// Replaces this process with NAME from the programs' folder, found from this
// program's own place (never from the environment), with the same arguments.
int startProgram(const char *name, char *argv[], Language language)
{
    char path[PATH_MAX + 64];
    const ssize_t length = readlink("/proc/self/exe", path, PATH_MAX);
    int error = errno;
    if (length > 0) {
        path[length] = '\0';
        char *slash = std::strrchr(path, '/');
        const std::size_t rest = std::strlen(MYSLETKA_LIBEXEC_RELATIVE) + std::strlen(name) + 3;
        if (slash && std::size_t(slash - path) + rest < sizeof path) {
            slash[1] = '\0';
            std::strcat(path, MYSLETKA_LIBEXEC_RELATIVE "/");
            std::strcat(path, name);
            execv(path, argv);
        }
        error = errno;
    }
    std::fputs(language == Language::Russian ? "mysletka: не удалось запустить "
                                             : "mysletka: cannot start ",
               stderr);
    std::fputs(length > 0 ? path : "/proc/self/exe", stderr);
    std::fputs(": ", stderr);
    std::fputs(std::strerror(error), stderr);
    std::fputc('\n', stderr);
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    const Language language = messagesLanguage(environment);
    const CommandLine commandLine = parseCommandLine(argc, argv);
    // An output nobody reads any more ends an answer with status 2, quietly.
    std::signal(SIGPIPE, SIG_IGN);
    if (const std::optional<int> status =
            answerCommandLine(commandLine, language, {TerminalEntries::all, TerminalEntries::count},
                              randomNumber, stdout, stderr))
        return *status;
    std::signal(SIGPIPE, SIG_DFL);
    if (commandLine.action == CommandLineAction::Find)
        return startProgram("mysletka-find", argv, language);
    return startProgram(MYSLETKA_WINDOW_PROGRAM, argv, language);
}
