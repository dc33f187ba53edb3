#include "widgets/firstframe.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <utility>
#include <vector>

namespace {

// Watches one window for its first paint and then runs what waited for it.
// The paint pass paints the window before its children and then flushes the
// whole to the window system; a call queued at the window's paint runs after
// that pass, and on Wayland after the event loop's wake-up, which sends the
// new buffer to the compositor.
class FirstFrameWatcher final : public QObject
{
public:
    explicit FirstFrameWatcher(QWidget *window) : QObject(window)
    {
        setObjectName(QStringLiteral("FirstFrameWatcher"));
        window->installEventFilter(this);
    }

    static FirstFrameWatcher *of(const QWidget *window)
    {
        for (QObject *child : window->children())
            if (auto *watcher = dynamic_cast<FirstFrameWatcher *>(child))
                return watcher;
        return nullptr;
    }

    bool shown() const { return m_shown; }

    void add(QObject *context, std::function<void()> work)
    {
        m_waiting.push_back({context, std::move(work)});
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched == parent() && !m_painted) {
            m_painted = true;
            QMetaObject::invokeMethod(this, &FirstFrameWatcher::frameOut, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void frameOut()
    {
        parent()->removeEventFilter(this);
        m_shown = true;
        // Work may add more; that runs at once, after what is already here.
        std::vector<Waiting> waiting = std::exchange(m_waiting, {});
        for (Waiting &w : waiting)
            if (w.context)
                w.work();
    }

    struct Waiting
    {
        QPointer<QObject> context;
        std::function<void()> work;
    };
    std::vector<Waiting> m_waiting;
    bool m_painted = false;
    bool m_shown = false;
};

} // namespace

void afterFirstFrame(QWidget *window, QObject *context, std::function<void()> work)
{
    if (firstFrameShown(window)) {
        work();
        return;
    }
    FirstFrameWatcher *watcher = FirstFrameWatcher::of(window);
    if (!watcher)
        watcher = new FirstFrameWatcher(window);
    watcher->add(context, std::move(work));
}

bool firstFrameShown(const QWidget *window)
{
    // Unwatched, a window on the screen has been painted: Qt paints a window
    // as soon as it is exposed.
    const FirstFrameWatcher *watcher = FirstFrameWatcher::of(window);
    return watcher ? watcher->shown() : window->testAttribute(Qt::WA_Mapped);
}
