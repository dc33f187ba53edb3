#pragma once

#include <QObject>

class QWidget;

// Watches a top-level window for its first paint. Once that paint has been
// flushed (the queued call runs after the whole repaint pass), prints one line
//   paint_ns=<CLOCK_MONOTONIC ns> vmhwm_kb=<peak resident set>
// on standard output and ends the process at once, so that nothing after the
// first paint (event loop, teardown) is timed or counted. With
// MYSLETKA_BENCH_STAY set it does nothing (startup_runner's sway mode).
class FirstPaintProbe : public QObject
{
    Q_OBJECT
public:
    explicit FirstPaintProbe(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void report();

    bool m_seen = false;
};

// Peak resident set size of this process in KiB (VmHWM), or -1.
long peakResidentKiB();
