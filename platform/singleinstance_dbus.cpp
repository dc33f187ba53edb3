// The instance check over the session bus: the application id is the bus
// name, and its object offers one method, Activate.
#include "platform/singleinstance.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace {

// A running instance that does not answer within this time is left alone and
// this start runs on its own, rather than the reader waiting for nothing.
constexpr int AnswerTimeoutMs = 5000;

QString interfaceName(const QString &appId)
{
    return appId + QStringLiteral(".Instance");
}

// The application id as an object path; a path element allows only ASCII
// letters, digits and '_'.
QString objectPath(const QString &appId)
{
    QString path = QStringLiteral("/");
    for (const QChar c : appId) {
        if (c == QLatin1Char('.'))
            path += QLatin1Char('/');
        else if (c.unicode() < 128 && c.isLetterOrNumber())
            path += c;
        else
            path += QLatin1Char('_');
    }
    return path;
}

// What the running instance exports on the bus.
class InstanceObject : public QObject
{
    Q_OBJECT
public:
    std::function<void()> handler;

public slots:
    Q_SCRIPTABLE void Activate()
    {
        if (handler)
            handler();
    }
};

} // namespace

namespace Platform {

class SingleInstance::Private
{
public:
    QString appId;
    InstanceObject object;
    bool registered = false;
};

SingleInstance::SingleInstance(const QString &appId) : d(std::make_unique<Private>())
{
    d->appId = appId;
}

SingleInstance::~SingleInstance()
{
    if (!d->registered)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(d->appId);
    bus.unregisterObject(objectPath(d->appId));
}

bool SingleInstance::activateRunning()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    const QString path = objectPath(d->appId);
    // The object is in place before the name is ours, so that a start that
    // finds the name also finds the object.
    if (!d->registered) {
        d->registered = bus.registerObject(path, interfaceName(d->appId), &d->object,
                                           QDBusConnection::ExportScriptableSlots);
        if (!d->registered)
            return false;
    }
    if (bus.registerService(d->appId))
        return false;
    const QDBusMessage reply =
        bus.call(QDBusMessage::createMethodCall(d->appId, path, interfaceName(d->appId),
                                                QStringLiteral("Activate")),
                 QDBus::Block, AnswerTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    // The running one ended meanwhile (take its place) or does not answer.
    bus.registerService(d->appId);
    return false;
}

void SingleInstance::setActivationHandler(std::function<void()> handler)
{
    d->object.handler = std::move(handler);
}

} // namespace Platform

#include "singleinstance_dbus.moc"
