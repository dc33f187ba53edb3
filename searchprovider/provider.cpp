#include "searchprovider/provider.h"

#include "logic/builtinindex.h"

#include "config-mysletka.h"
#include "dbus/contract.h"
#include "logic/resultrow.h"
#include "searchprovider/providerlogic.h"
#include "searchrequestsinterface.h" // made from dbus/search.xml.in

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QSet>

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// KRunner lists at most 15 rows of all runners together: more only costs.
constexpr int KRunnerMatches = 20;

QString iconName()
{
    return QStringLiteral(MYSLETKA_APP_ID);
}

} // namespace

// The order of the fields is the wire format: the reading operator below must take them in the
// same order.
QDBusArgument &operator<<(QDBusArgument &argument, const RemoteMatch &match)
{
    argument.beginStructure();
    argument << match.id << match.text << match.iconName << match.categoryRelevance
             << match.relevance << match.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, RemoteMatch &match)
{
    argument.beginStructure();
    argument >> match.id >> match.text >> match.iconName >> match.categoryRelevance >>
        match.relevance >> match.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const RemoteAction &action)
{
    argument.beginStructure();
    argument << action.id << action.text << action.iconName;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, RemoteAction &action)
{
    argument.beginStructure();
    argument >> action.id >> action.text >> action.iconName;
    argument.endStructure();
    return argument;
}

// QtDBus can marshal these types only once they are registered, the lists separately from their
// elements, so this has to run before the first call is served.
void registerSearchTypes()
{
    qDBusRegisterMetaType<QList<QVariantMap>>();
    qDBusRegisterMetaType<RemoteMatch>();
    qDBusRegisterMetaType<RemoteMatches>();
    qDBusRegisterMetaType<RemoteAction>();
    qDBusRegisterMetaType<RemoteActions>();
}

SearchProvider::SearchProvider(int idleMs) : m_index(builtInEntryIndex, &m_stemmer)
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(idleMs);
    connect(&m_idle, &QTimer::timeout, QCoreApplication::instance(), &QCoreApplication::quit);
    m_trim.setSingleShot(true);
    m_trim.setInterval(1000);
#if defined(__GLIBC__)
    connect(&m_trim, &QTimer::timeout, this, [] { malloc_trim(0); });
#endif
    touch();
}

SearchProvider::~SearchProvider() = default;

void SearchProvider::touch()
{
    // Starting a running timer begins its full interval again. An interval of 0 never starts it,
    // which turns the idle exit off.
    if (m_idle.interval() > 0)
        m_idle.start();
}

void SearchProvider::releaseAfter(qsizetype size)
{
    // A call that brought a flood (100,000 ids are some 10 MB once Qt has read
    // them) leaves that memory free but kept in the C library's heap: give it
    // back to the system once the call and its arguments are gone.
    // Once a second after the last such call: trimming is not free, and a
    // flood's calls reuse what the one before freed.
    if (size > 4096)
        m_trim.start();
}

QString SearchProvider::resultName(const EntryMatch &match, int maxLength) const
{
    return rowSnippet(entryLine(m_index, match), maxLength);
}

SearchRequestsInterface &SearchProvider::reader()
{
    if (!m_reader)
        m_reader = std::make_unique<SearchRequestsInterface>(Bus::ReaderName, Bus::SearchPath,
                                                             QDBusConnection::sessionBus());
    return *m_reader;
}

void SearchProvider::showInReader(const EntryMatch &match)
{
    reader().ShowMatch(int(match.entry.page), match.matchStart, match.matchLength);
}

void SearchProvider::findInReader(const QString &text)
{
    reader().ShowFindBox(text);
}

QStringList SearchProvider::GetInitialResultSet(const QStringList &terms)
{
    touch();
    releaseAfter(terms.size());
    QStringList ids;
    for (const EntryMatch &match : m_index.find(terms))
        ids.append(m_index.id(match));
    return ids;
}

QStringList SearchProvider::GetSubsearchResultSet(const QStringList &previousResults,
                                                  const QStringList &terms)
{
    touch();
    releaseAfter(previousResults.size() + terms.size());
    // The entries shown before that still hold the longer query's terms.
    QSet<QPair<int, int>> before;
    const qsizetype count = std::min(previousResults.size(), ProviderLimits::MaxPreviousResults);
    for (qsizetype i = 0; i < count; ++i)
        if (const auto match = m_index.fromId(previousResults[i]))
            before.insert({int(match->entry.page), match->entry.firstLine});
    QStringList ids;
    for (const EntryMatch &match : m_index.find(terms))
        if (before.contains({int(match.entry.page), match.entry.firstLine}))
            ids.append(m_index.id(match));
    return ids;
}

QList<QVariantMap> SearchProvider::GetResultMetas(const QStringList &identifiers)
{
    touch();
    releaseAfter(identifiers.size());
    QList<QVariantMap> metas;
    for (const QString &id : idsToDescribe(identifiers)) {
        const auto match = m_index.fromId(id);
        if (!match)
            continue;
        metas.append(QVariantMap{
            {QStringLiteral("id"), id},
            {QStringLiteral("name"), resultName(*match, OverviewRowLength)},
            {QStringLiteral("description"), rowPageName(match->entry.page)},
            {QStringLiteral("gicon"), iconName()},
        });
    }
    return metas;
}

void SearchProvider::ActivateResult(const QString &identifier, const QStringList &terms,
                                    uint timestamp)
{
    Q_UNUSED(terms);
    Q_UNUSED(timestamp);
    touch();
    if (const auto match = m_index.fromId(identifier))
        showInReader(*match);
}

void SearchProvider::LaunchSearch(const QStringList &terms, uint timestamp)
{
    Q_UNUSED(timestamp);
    touch();
    const QString text = findBoxText(terms);
    if (!text.isEmpty())
        findInReader(text);
}

RemoteActions SearchProvider::Actions()
{
    touch();
    return {};
}

RemoteMatches SearchProvider::Match(const QString &query)
{
    touch();
    releaseAfter(query.size() / 16);
    // KRunner orders by relevance: it falls with the order found (the entries
    // holding every word's form first, each group in page order).
    const QList<EntryMatch> found = m_index.find({query});
    RemoteMatches matches;
    const qsizetype count = std::min<qsizetype>(found.size(), KRunnerMatches);
    for (qsizetype i = 0; i < count; ++i) {
        RemoteMatch m;
        m.id = m_index.id(found[i]);
        m.text = resultName(found[i], KRunnerRowLength);
        m.iconName = iconName();
        m.categoryRelevance = 30; // a possible match
        m.relevance = 1.0 - double(i) / double(count + 1);
        // Wrapped rather than cut in the middle: KRunner's rows are narrower
        // than the overview's. KRunner draws a row's subtext only beside a
        // text that leaves room for it, which a wrapped one never does; the
        // category it draws at the head of each group of rows: the page's name.
        m.properties = {{QStringLiteral("category"), rowPageName(found[i].entry.page)},
                        {QStringLiteral("multiline"), true}};
        matches.append(m);
    }
    return matches;
}

void SearchProvider::Run(const QString &matchId, const QString &actionId)
{
    Q_UNUSED(actionId);
    touch();
    if (const auto match = m_index.fromId(matchId))
        showInReader(*match);
}

void SearchProvider::Teardown()
{
    touch();
}
