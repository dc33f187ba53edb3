// The floor for the search provider: a bare Qt D-Bus service under the same
// bus name and path that answers every call of GNOME Shell's interface with
// an empty list and knows nothing of the pages.
#include "config-mysletka.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QVariantMap>

class EmptySearch : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Shell.SearchProvider2")
public:
    explicit EmptySearch(QObject *parent) : QDBusAbstractAdaptor(parent) {}

public slots:
    QStringList GetInitialResultSet(const QStringList &) { return {}; }
    QStringList GetSubsearchResultSet(const QStringList &, const QStringList &) { return {}; }
    QList<QVariantMap> GetResultMetas(const QStringList &) { return {}; }
    void ActivateResult(const QString &, const QStringList &, uint) {}
    void LaunchSearch(const QStringList &, uint) {}
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    qDBusRegisterMetaType<QList<QVariantMap>>();
    QObject root;
    new EmptySearch(&root);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral(MYSLETKA_APP_PATH "/SearchProvider"), &root,
                            QDBusConnection::ExportAdaptors) ||
        !bus.registerService(QStringLiteral(MYSLETKA_APP_ID ".SearchProvider")))
        return 1;
    return app.exec();
}

#include "provider_baseline.moc"
