// The search provider's requests over the session bus: an object of its own,
// beside the single-instance one, so each can change without the other.
#include "platform/searchrequests_dbus.h"

#include "dbus/contract.h"
#include "searchrequestsadaptor.h" // made from dbus/search.xml.in

#include <QDBusConnection>

namespace Platform {

void SearchReceiver::ShowMatch(int page, int start, int length)
{
    if (handlers.showMatch)
        handlers.showMatch(page, start, length);
}

void SearchReceiver::ShowFindBox(const QString &text)
{
    if (handlers.showFindBox)
        handlers.showFindBox(text);
}

class SearchRequests::Private
{
public:
    SearchReceiver object;
    bool registered = false;
};

SearchRequests::SearchRequests() : d(std::make_unique<Private>())
{
    new SearchRequestsAdaptor(&d->object);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        d->registered = bus.registerObject(Bus::SearchPath, &d->object);
}

SearchRequests::~SearchRequests()
{
    if (d->registered)
        QDBusConnection::sessionBus().unregisterObject(Bus::SearchPath);
}

void SearchRequests::setHandlers(Handlers handlers)
{
    d->object.handlers = std::move(handlers);
}

} // namespace Platform
