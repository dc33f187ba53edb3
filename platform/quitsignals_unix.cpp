// POSIX: SIGTERM and SIGINT end the program through its event loop.
#include "platform/quitsignals.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The handler may only do async-signal-safe work: it writes one byte into a
// socket pair, and the event loop reads it from the other end.
int signalFds[2] = {-1, -1};

extern "C" void onTerminationSignal(int signal)
{
    const int savedErrno = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const auto written = ::write(signalFds[0], &byte, 1);
    errno = savedErrno;
}

bool openSignalPipe()
{
    if (signalFds[0] >= 0)
        return true;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalFds) != 0)
        return false;
    // A full pipe must never block the handler; a pending byte is enough.
    for (int fd : signalFds)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    return true;
}

void endProgram()
{
    char buffer[64];
    while (::read(signalFds[1], buffer, sizeof buffer) > 0) {
    }
    // Close the windows as the window manager would, then leave the loop even
    // if one of them refuses to close.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::closeAllWindows();
    QCoreApplication::exit(0);
}

} // namespace

namespace Platform {

void quitOnTerminationSignals()
{
    static QPointer<QSocketNotifier> notifier;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || notifier || !openSignalPipe())
        return;
    notifier = new QSocketNotifier(signalFds[1], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, [] { endProgram(); });

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

void ignoreBrokenPipe()
{
    std::signal(SIGPIPE, SIG_IGN);
}

} // namespace Platform
