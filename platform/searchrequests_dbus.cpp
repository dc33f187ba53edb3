// The search provider's requests over the session bus: an object of its own,
// beside the single-instance one, so each can change without the other.
#include "platform/searchrequests.h"

#include "platform/dbuspath.h"

#include <QDBusConnection>
#include <QObject>

namespace {

class SearchObject : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.example.Mysletka.Search")
public:
    Platform::SearchRequests::Handlers handlers;

public slots:
    // No token comes with these: the desktops' searches hand the provider none.
    Q_SCRIPTABLE void ShowMatch(int page, int start, int length)
    {
        if (handlers.showMatch)
            handlers.showMatch(page, start, length);
    }
    Q_SCRIPTABLE void ShowFindBox(const QString &text)
    {
        if (handlers.showFindBox)
            handlers.showFindBox(text);
    }
};

} // namespace

namespace Platform {

class SearchRequests::Private
{
public:
    QString path;
    SearchObject object;
    bool registered = false;
};

SearchRequests::SearchRequests(const QString &appId) : d(std::make_unique<Private>())
{
    d->path = appObjectPath(appId) + QStringLiteral("/Search");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        d->registered =
            bus.registerObject(d->path, &d->object, QDBusConnection::ExportScriptableSlots);
}

SearchRequests::~SearchRequests()
{
    if (d->registered)
        QDBusConnection::sessionBus().unregisterObject(d->path);
}

void SearchRequests::setHandlers(Handlers handlers)
{
    d->object.handlers = std::move(handlers);
}

} // namespace Platform

#include "searchrequests_dbus.moc"
