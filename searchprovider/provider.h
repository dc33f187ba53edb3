#pragma once

#include "logic/entrysearch.h"
#include "logic/russianstem.h"

#include <QDBusArgument>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <memory>

class SearchRequestsInterface;

// A KRunner match and action, as org.kde.krunner1 sends them.
struct RemoteMatch
{
    QString id;
    QString text;
    QString iconName;
    int categoryRelevance = 0;
    double relevance = 0;
    QVariantMap properties;
};
struct RemoteAction
{
    QString id;
    QString text;
    QString iconName;
};
QDBusArgument &operator<<(QDBusArgument &argument, const RemoteMatch &match);
const QDBusArgument &operator>>(const QDBusArgument &argument, RemoteMatch &match);
QDBusArgument &operator<<(QDBusArgument &argument, const RemoteAction &action);
const QDBusArgument &operator>>(const QDBusArgument &argument, RemoteAction &action);
using RemoteMatches = QList<RemoteMatch>;
using RemoteActions = QList<RemoteAction>;
Q_DECLARE_METATYPE(RemoteMatch)
Q_DECLARE_METATYPE(RemoteAction)

// The D-Bus types above; call once before the adaptors are exported.
void registerSearchTypes();

// The desktop's search over the built-in pages: one object on the session bus
// that speaks GNOME Shell's and KRunner's interfaces, through the adaptors Qt's
// qdbusxml2cpp makes from dbus/org.gnome.Shell.SearchProvider2.xml and
// dbus/org.kde.krunner1.xml; each calls the member of its method's name here.
// It answers from the pages alone; only an activation reaches the reader, by a
// call to the reader's own bus name.
class SearchProvider : public QObject
{
public:
    // idleMs: with no call for that long the provider ends (0: never).
    explicit SearchProvider(int idleMs);
    ~SearchProvider() override;

    // org.gnome.Shell.SearchProvider2, as GNOME Shell 43 and 48 call it.
    QStringList GetInitialResultSet(const QStringList &terms);
    QStringList GetSubsearchResultSet(const QStringList &previousResults, const QStringList &terms);
    QList<QVariantMap> GetResultMetas(const QStringList &identifiers);
    void ActivateResult(const QString &identifier, const QStringList &terms, uint timestamp);
    void LaunchSearch(const QStringList &terms, uint timestamp);

    // org.kde.krunner1, as Plasma 5.27's and 6's KRunner call it.
    RemoteActions Actions();
    RemoteMatches Match(const QString &query);
    void Run(const QString &matchId, const QString &actionId);
    void Teardown();

private:
    // Every call restarts the idle time.
    void touch();
    // After a call with an argument of that many items (strings, or 16
    // characters of one), memory freed is handed back to the system.
    void releaseAfter(qsizetype size);
    // A result's text: the words around its match, at most maxLength characters.
    QString resultName(const EntryMatch &match, int maxLength) const;
    // Asks the reader (started by the bus if need be) to show the match, or to
    // open its find box with the text; neither waits for the answer.
    void showInReader(const EntryMatch &match);
    void findInReader(const QString &text);
    SearchRequestsInterface &reader();

    RussianStemmer m_stemmer; // before the index, which uses it
    EntryIndex m_index;
    QTimer m_idle;
    QTimer m_trim;
    // Made at the first activation: making it asks the bus who holds the
    // reader's name, which a query has no need of.
    std::unique_ptr<SearchRequestsInterface> m_reader;
};
