/*
 * Answers desktop searches over D-Bus through two adaptors, one for GNOME Shell and one for
 * KRunner, that share one SearchProvider with its index and idle timer. A search hands out ids,
 * and later calls bring them back to be decoded by fromId, so no result list is kept between
 * calls. Picking a result sends the match's place to the reader as a D-Bus message. Each D-Bus
 * method first calls touch, which puts off the idle exit.
 */
#include "searchprovider/provider.h"

#include "config-mysletka.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QRegularExpression>
#include <QSet>

namespace {

// What GNOME's overview shows of a result's name on one line, and a little
// more for KRunner's wider list: longer names are cut at a word.
constexpr int NameLength = 60;
// KRunner lists at most 15 rows of all runners together: more only costs.
constexpr int KRunnerMatches = 20;
// The find box holds at most this many characters.
constexpr int FindTextLength = 255;

const QString ReaderPath = QStringLiteral("/org/example/Mysletka/Search");
const QString ReaderInterface = QStringLiteral("org.example.Mysletka.Search");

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

// Needs the QCoreApplication to exist already, as the timer is connected to it. The touch at the
// end starts the countdown, so a process that is never called ends too.
SearchProvider::SearchProvider(const QString &readerBusName, int idleMs)
    : m_readerBusName(readerBusName)
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(idleMs);
    connect(&m_idle, &QTimer::timeout, QCoreApplication::instance(), &QCoreApplication::quit);
    touch();
}

void SearchProvider::touch()
{
    // Starting a running timer begins its full interval again. An interval of 0 never starts it,
    // which turns the idle exit off.
    if (m_idle.interval() > 0)
        m_idle.start();
}

QString SearchProvider::resultName(const EntryMatch &match) const
{
    return m_index.shortText(match.entry, NameLength);
}

void SearchProvider::showInReader(const EntryMatch &match)
{
    QDBusMessage call = QDBusMessage::createMethodCall(m_readerBusName, ReaderPath, ReaderInterface,
                                                       QStringLiteral("ShowMatch"));
    // The page goes as its enum number and the match as offsets into the page's full text, so both
    // programs must agree on the numbering and on the text. Sending does not wait for a reply.
    call << int(match.entry.page) << match.matchStart << match.matchLength;
    QDBusConnection::sessionBus().send(call);
}

void SearchProvider::findInReader(const QString &text)
{
    QDBusMessage call = QDBusMessage::createMethodCall(m_readerBusName, ReaderPath, ReaderInterface,
                                                       QStringLiteral("ShowFindBox"));
    call << text.left(FindTextLength);
    QDBusConnection::sessionBus().send(call);
}

// The provider is the parent because QtDBus exports adaptors as children of the registered object;
// it also deletes them.
GnomeShellSearch::GnomeShellSearch(SearchProvider *provider)
    : QDBusAbstractAdaptor(provider), m_provider(provider)
{
}

QStringList GnomeShellSearch::GetInitialResultSet(const QStringList &terms)
{
    m_provider->touch();
    QStringList ids;
    for (const EntryMatch &match : m_provider->index().find(terms))
        ids.append(m_provider->index().id(match));
    return ids;
}

QStringList GnomeShellSearch::GetSubsearchResultSet(const QStringList &previousResults,
                                                    const QStringList &terms)
{
    m_provider->touch();
    // The entries shown before that still hold the longer query's terms.
    QSet<QPair<int, int>> before;
    // Compared by page and first line, not by id, because the id changes as the term grows: "ab"
    // and then "abc" in the same entry give match lengths 2 and 3. Ids that do not decode are
    // passed over.
    for (const QString &id : previousResults)
        if (const auto match = m_provider->index().fromId(id))
            before.insert({int(match->entry.page), match->entry.firstLine});
    QStringList ids;
    for (const EntryMatch &match : m_provider->index().find(terms))
        if (before.contains({int(match.entry.page), match.entry.firstLine}))
            ids.append(m_provider->index().id(match));
    return ids;
}

QList<QVariantMap> GnomeShellSearch::GetResultMetas(const QStringList &identifiers)
{
    m_provider->touch();
    QList<QVariantMap> metas;
    for (const QString &id : identifiers) {
        const auto match = m_provider->index().fromId(id);
        // An unknown id is left out, so the answer may be shorter than the request; each map
        // carries its id to tell them apart.
        if (!match)
            continue;
        metas.append(QVariantMap{
            {QStringLiteral("id"), id},
            {QStringLiteral("name"), m_provider->resultName(*match)},
            {QStringLiteral("description"), EntryIndex::pageName(match->entry.page)},
            {QStringLiteral("gicon"), iconName()},
        });
    }
    return metas;
}

void GnomeShellSearch::ActivateResult(const QString &identifier, const QStringList &terms,
                                      uint timestamp)
{
    Q_UNUSED(terms);
    Q_UNUSED(timestamp);
    m_provider->touch();
    if (const auto match = m_provider->index().fromId(identifier))
        m_provider->showInReader(*match);
}

void GnomeShellSearch::LaunchSearch(const QStringList &terms, uint timestamp)
{
    Q_UNUSED(timestamp);
    m_provider->touch();
    // The words go on as typed, including those of one character that searchTerms would drop. If
    // only white space is left, the reader is not called.
    const QString text = terms.join(QLatin1Char(' ')).trimmed();
    if (!text.isEmpty())
        m_provider->findInReader(text);
}

KRunnerSearch::KRunnerSearch(SearchProvider *provider)
    : QDBusAbstractAdaptor(provider), m_provider(provider)
{
}

// No extra actions are offered, which is why Run can ignore its actionId.
RemoteActions KRunnerSearch::Actions()
{
    m_provider->touch();
    return {};
}

RemoteMatches KRunnerSearch::Match(const QString &query)
{
    m_provider->touch();
    // KRunner orders by relevance: it falls with the page order.
    const QList<EntryMatch> found = m_provider->index().find({query});
    RemoteMatches matches;
    const qsizetype count = std::min<qsizetype>(found.size(), KRunnerMatches);
    for (qsizetype i = 0; i < count; ++i) {
        RemoteMatch m;
        m.id = m_provider->index().id(found[i]);
        m.text = m_provider->resultName(found[i]);
        m.iconName = iconName();
        m.categoryRelevance = 30; // a possible match
        // Dividing by count + 1 keeps the last row above zero: three matches get 1.0, 0.75 and
        // 0.5.
        m.relevance = 1.0 - double(i) / double(count + 1);
        // Wrapped rather than cut in the middle: KRunner's rows are narrower
        // than the overview's.
        m.properties = {{QStringLiteral("subtext"), EntryIndex::pageName(found[i].entry.page)},
                        {QStringLiteral("multiline"), true}};
        matches.append(m);
    }
    return matches;
}

void KRunnerSearch::Run(const QString &matchId, const QString &actionId)
{
    Q_UNUSED(actionId);
    m_provider->touch();
    if (const auto match = m_provider->index().fromId(matchId))
        m_provider->showInReader(*match);
}

// There is nothing to release between searches, so this only restarts the idle time.
void KRunnerSearch::Teardown()
{
    m_provider->touch();
}
