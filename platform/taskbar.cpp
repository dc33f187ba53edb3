// The stored skip-taskbar wish, shared by every windowing system's backend.
#include "platform/taskbar.h"

#include <QVariant>
#include <QWidget>

namespace {
constexpr const char *SkipTaskbarProperty = "_mysletka_skipTaskbar";
}

namespace Platform {

void setSkipTaskbar(QWidget *window, bool skip)
{
    if (!window)
        return;
    window->setProperty(SkipTaskbarProperty, skip);
    TaskbarBackend::follow(window);
}

bool skipsTaskbar(const QWidget *window)
{
    return window && window->property(SkipTaskbarProperty).toBool();
}

} // namespace Platform
