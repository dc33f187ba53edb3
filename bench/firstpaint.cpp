#include "bench/firstpaint.h"
#include "bench/procstatus.h"

#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

FirstPaintProbe::FirstPaintProbe(QWidget *window) : QObject(window)
{
    // Timed from outside instead (the compositor's first frame): the process
    // runs on until it is ended.
    if (!qEnvironmentVariableIsSet("MYSLETKA_BENCH_STAY"))
        window->installEventFilter(this);
}

bool FirstPaintProbe::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Paint && !m_seen) {
        m_seen = true;
        // Queued: runs after the repaint pass has painted the children too and
        // flushed the backing store to the window.
        QMetaObject::invokeMethod(this, &FirstPaintProbe::report, Qt::QueuedConnection);
    }
    return false;
}

void FirstPaintProbe::report()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long ns = now.tv_sec * 1000000000LL + now.tv_nsec;
    std::printf("paint_ns=%lld vmhwm_kb=%ld\n", ns, peakResidentKiB());
    std::fflush(stdout);
    // No teardown: it is not part of start-up, and callgrind stops counting here.
    std::_Exit(0);
}

long peakResidentKiB()
{
    return statusPeakResidentKiB("/proc/self/status");
}
