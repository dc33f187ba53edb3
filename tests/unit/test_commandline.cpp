#include "config-mysletka.h"
#include "logic/commandline.h"
#include "logic/entrysearch.h"
#include "logic/terminalanswer.h"
#include "logic/terminalentries.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

Q_DECLARE_METATYPE(CommandLineAction)
Q_DECLARE_METATYPE(CommandLineError)

namespace {

// The bytes written to a scratch file, and the file closed.
QByteArray contents(std::FILE *file)
{
    std::fflush(file);
    std::rewind(file);
    QByteArray bytes;
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, file))
        bytes.append(buffer, qsizetype(n));
    std::fclose(file);
    return bytes;
}

std::map<std::string, std::string> environment;
const char *fromEnvironment(const char *name)
{
    const auto it = environment.find(name);
    return it == environment.end() ? nullptr : it->second.c_str();
}

// The random source the answers are given: the number set here, each call counted.
std::uint64_t givenNumber = 0;
int randomCalls = 0;
std::uint64_t givenRandom()
{
    ++randomCalls;
    return givenNumber;
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void utf8_data();
    void utf8();
    void language_data();
    void language();
    void texts();
    void usageErrors();
    void outputThatTakesNothing();
    void randomPicksEveryEntry();
    void answers_data();
    void answers();
    void randomAnswerReachesEveryEntry();
    void findAnswers_data();
    void findAnswers();
};

void TestCommandLine::parse_data()
{
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<CommandLineAction>("action");
    QTest::addColumn<CommandLineError>("error");
    // The error's argument and other, or the words found, joined by '|'.
    QTest::addColumn<QByteArray>("detail");

    using A = CommandLineAction;
    using E = CommandLineError;
    QTest::newRow("none") << QByteArrayList{} << A::Run << E::None << QByteArray();
    QTest::newRow("help") << QByteArrayList{"--help"} << A::Help << E::None << QByteArray();
    QTest::newRow("-h") << QByteArrayList{"-h"} << A::Help << E::None << QByteArray();
    QTest::newRow("version") << QByteArrayList{"--version"} << A::Version << E::None
                             << QByteArray();
    QTest::newRow("random") << QByteArrayList{"--random"} << A::Random << E::None << QByteArray();
    QTest::newRow("service") << QByteArrayList{"--dbus-service"} << A::Service << E::None
                             << QByteArray();
    QTest::newRow("find words") << QByteArrayList{"--find", "медвед", "закон"} << A::Find << E::None
                                << QByteArray("медвед|закон");
    QTest::newRow("find=words") << QByteArrayList{"--find=медвед", "закон"} << A::Find << E::None
                                << QByteArray("медвед|закон");
    QTest::newRow("words before --find")
        << QByteArrayList{"медвед", "--find"} << A::Find << E::None << QByteArray("медвед");
    QTest::newRow("-- ends the options") << QByteArrayList{"--find", "--", "--random", "-h"}
                                         << A::Find << E::None << QByteArray("--random|-h");
    QTest::newRow("a dash alone is a word")
        << QByteArrayList{"--find", "-"} << A::Find << E::None << QByteArray("-");
    QTest::newRow("the same action twice")
        << QByteArrayList{"--find", "a", "--find", "b"} << A::Find << E::None << QByteArray("a|b");
    // What a desktop or a user hands a Qt program.
    QTest::newRow("session restore")
        << QByteArrayList{"-session", "10d2e3f_1"} << A::Run << E::None << QByteArray();
    QTest::newRow("Qt options, one dash or two")
        << QByteArrayList{"-platform", "xcb", "--display", ":1", "-reverse", "-style=fusion"}
        << A::Run << E::None << QByteArray();
    QTest::newRow("a Qt option's value is not a word")
        << QByteArrayList{"--find", "медвед", "-platform", "xcb"} << A::Find << E::None
        << QByteArray("медвед");
    QTest::newRow("help answers at once")
        << QByteArrayList{"--help", "--bogus"} << A::Help << E::None << QByteArray();
    QTest::newRow("version among Qt's")
        << QByteArrayList{"-platform", "xcb", "--version"} << A::Version << E::None << QByteArray();

    QTest::newRow("unknown long") << QByteArrayList{"--finde"} << A::Error << E::UnknownOption
                                  << QByteArray("--finde");
    QTest::newRow("unknown short")
        << QByteArrayList{"-x"} << A::Error << E::UnknownOption << QByteArray("-x");
    QTest::newRow("not the case") << QByteArrayList{"--HELP"} << A::Error << E::UnknownOption
                                  << QByteArray("--HELP");
    QTest::newRow("unknown before help") << QByteArrayList{"--bogus", "--help"} << A::Error
                                         << E::UnknownOption << QByteArray("--bogus");
    QTest::newRow("value for Qt's that takes none inline")
        << QByteArrayList{"-platform=xcb"} << A::Error << E::UnknownOption
        << QByteArray("-platform=xcb");
    QTest::newRow("help=1") << QByteArrayList{"--help=1"} << A::Error << E::UnexpectedValue
                            << QByteArray("--help");
    QTest::newRow("random=x") << QByteArrayList{"--random=x"} << A::Error << E::UnexpectedValue
                              << QByteArray("--random");
    QTest::newRow("Qt option without its value")
        << QByteArrayList{"-session"} << A::Error << E::MissingValue << QByteArray("-session");
    QTest::newRow("find and random") << QByteArrayList{"--find", "медвед", "--random"} << A::Error
                                     << E::Conflict << QByteArray("--find|--random");
    QTest::newRow("random and find") << QByteArrayList{"--random", "--find=x"} << A::Error
                                     << E::Conflict << QByteArray("--random|--find");
    QTest::newRow("service and find") << QByteArrayList{"--dbus-service", "--find", "x"} << A::Error
                                      << E::Conflict << QByteArray("--dbus-service|--find");
    QTest::newRow("an argument for the window") << QByteArrayList{"page2", "file"} << A::Error
                                                << E::UnexpectedArgument << QByteArray("page2");
    QTest::newRow("an argument for random") << QByteArrayList{"--random", "--", "x"} << A::Error
                                            << E::UnexpectedArgument << QByteArray("x");
    QTest::newRow("find without words")
        << QByteArrayList{"--find"} << A::Error << E::NoWords << QByteArray("--find");
    QTest::newRow("find with only --")
        << QByteArrayList{"--find", "--"} << A::Error << E::NoWords << QByteArray("--find");
    QTest::newRow("a cut sequence at a word's end")
        << QByteArrayList{"--find", "закон\xd0"} << A::Error << E::NotUtf8 << QByteArray("--find");
    QTest::newRow("a bad byte inside") << QByteArrayList{"--find", "ок", "за\xffкон"} << A::Error
                                       << E::NotUtf8 << QByteArray("--find");
}

void TestCommandLine::parse()
{
    QFETCH(QByteArrayList, arguments);
    QFETCH(CommandLineAction, action);
    QFETCH(CommandLineError, error);
    QFETCH(QByteArray, detail);
    arguments.prepend("mysletka");
    std::vector<const char *> argv;
    for (const QByteArray &b : arguments)
        argv.push_back(b.constData());
    argv.push_back(nullptr);
    const int argc = int(arguments.size());

    std::vector<std::string_view> words(static_cast<std::size_t>(argc));
    const CommandLine got = parseCommandLine(argc, argv.data(), words.data());
    QCOMPARE(got.action, action);
    QCOMPARE(got.error, error);
    QByteArrayList parts;
    if (got.action == CommandLineAction::Error) {
        parts << QByteArray(got.argument.data(), qsizetype(got.argument.size()));
        if (!got.other.empty())
            parts << QByteArray(got.other.data(), qsizetype(got.other.size()));
    }
    for (int i = 0; i < got.wordCount && got.action == CommandLineAction::Find; ++i)
        parts << QByteArray(words[std::size_t(i)].data(), qsizetype(words[std::size_t(i)].size()));
    QCOMPARE(parts.join('|'), detail);
    // The same without the words' storage, as the terminal's front reads it.
    const CommandLine bare = parseCommandLine(argc, argv.data());
    QCOMPARE(bare.action, action);
    QCOMPARE(bare.error, error);
}

void TestCommandLine::utf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::newRow("ASCII") << QByteArray("bear") << true;
    QTest::newRow("Cyrillic") << QByteArray("медвёд") << true;
    QTest::newRow("four bytes") << QByteArray("\xf0\x9f\x90\xbb") << true;
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("cut at the end") << QByteArray("закон\xd0") << false;
    QTest::newRow("cut four-byte at the end") << QByteArray("a\xf0\x9f\x90") << false;
    QTest::newRow("bad byte") << QByteArray("a\xff") << false;
    QTest::newRow("lone continuation") << QByteArray("\x80z") << false;
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << false;
    QTest::newRow("overlong three bytes") << QByteArray("\xe0\x80\xaf") << false;
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << false;
    QTest::newRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false;
    QTest::newRow("continuation missing inside") << QByteArray("\xd0z") << false;
}

void TestCommandLine::utf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QCOMPARE(isUtf8(std::string_view(bytes.constData(), std::size_t(bytes.size()))), valid);
    // Qt's decoder, as --find's search reads the words, agrees.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder(QByteArrayView(bytes));
    Q_UNUSED(decoded);
    QCOMPARE(!decoder.hasError(), valid);
}

void TestCommandLine::language_data()
{
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("lcMessages");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("russian");
    QTest::newRow("nothing set") << ""
                                 << ""
                                 << "" << false;
    QTest::newRow("LANG ru") << ""
                             << ""
                             << "ru_RU.UTF-8" << true;
    QTest::newRow("LANG de") << ""
                             << ""
                             << "de_DE.UTF-8" << false;
    QTest::newRow("C.UTF-8") << "C.UTF-8"
                             << ""
                             << "ru_RU.UTF-8" << false;
    QTest::newRow("LC_MESSAGES over LANG") << ""
                                           << "ru_UA.UTF-8"
                                           << "en_GB.UTF-8" << true;
    QTest::newRow("LC_ALL over both") << "en_US.UTF-8"
                                      << "ru_RU.UTF-8"
                                      << "ru_RU.UTF-8" << false;
    QTest::newRow("LC_ALL ru") << "ru_RU.KOI8-R"
                               << "C"
                               << "C" << true;
}

void TestCommandLine::language()
{
    QFETCH(QString, lcAll);
    QFETCH(QString, lcMessages);
    QFETCH(QString, lang);
    QFETCH(bool, russian);
    environment.clear();
    // An empty variable counts as unset, as in the C library.
    environment["LC_ALL"] = lcAll.toStdString();
    if (!lcMessages.isEmpty())
        environment["LC_MESSAGES"] = lcMessages.toStdString();
    if (!lang.isEmpty())
        environment["LANG"] = lang.toStdString();
    QCOMPARE(messagesLanguage(fromEnvironment) == Language::Russian, russian);
}

void TestCommandLine::texts()
{
    const QString versionEn = QString::fromUtf8(versionText(Language::English));
    const QString versionRu = QString::fromUtf8(versionText(Language::Russian));
    for (const QString &version : {versionEn, versionRu}) {
        const QStringList lines = version.split(QLatin1Char('\n'));
        QCOMPARE(lines.first(), QStringLiteral("mysletka " MYSLETKA_VERSION));
        QCOMPARE(lines[1], QStringLiteral("Copyright (C) 2026 Mysletka developers"));
        QVERIFY(lines[2].contains(QStringLiteral("GPL-2.0-or-later")));
        QVERIFY(version.endsWith(QLatin1Char('\n')));
    }
    QVERIFY(versionRu.contains(QStringLiteral("Лицензия")));
    const QString helpEn = QString::fromUtf8(helpText(Language::English));
    const QString helpRu = QString::fromUtf8(helpText(Language::Russian));
    QVERIFY(helpEn.startsWith(QStringLiteral("Usage: mysletka")));
    QVERIFY(helpRu.startsWith(QStringLiteral("Использование: mysletka")));
    for (const QString &help : {helpEn, helpRu})
        for (const char *option : {"-h, --help", "--version", "--find", "--random"})
            QVERIFY2(help.contains(QLatin1String(option)), option);
}

void TestCommandLine::usageErrors()
{
    // One line, naming what was wrong, pointing to --help; what the user typed
    // is shown without control characters and cut to a line.
    const auto line = [](std::initializer_list<const char *> args, Language language) {
        std::vector<const char *> argv{"mysletka"};
        argv.insert(argv.end(), args);
        const CommandLine commandLine = parseCommandLine(int(argv.size()), argv.data());
        std::FILE *err = std::tmpfile();
        writeUsageError(err, commandLine, language);
        return QString::fromUtf8(contents(err));
    };
    QCOMPARE(line({"--finde"}, Language::English),
             QStringLiteral("mysletka: unknown option '--finde'; see 'mysletka --help'\n"));
    QCOMPARE(line({"--finde"}, Language::Russian),
             QStringLiteral("mysletka: неизвестный параметр «--finde»; см. «mysletka --help»\n"));
    QCOMPARE(line({"--find", "x", "--random"}, Language::English),
             QStringLiteral(
                 "mysletka: '--find' cannot be combined with '--random'; see 'mysletka --help'\n"));
    QCOMPARE(line({"--bad\x1b]0;title\x07"}, Language::English),
             QStringLiteral("mysletka: unknown option '--bad?]0;title?'; see 'mysletka --help'\n"));
    const std::string longOption = "--" + std::string(100, 'x');
    const QString cut = line({longOption.c_str()}, Language::English);
    QVERIFY(
        cut.contains(QStringLiteral("'--") + QString(58, QLatin1Char('x')) + QStringLiteral("…'")));
    QCOMPARE(cut.count(QLatin1Char('\n')), 1);
}

void TestCommandLine::outputThatTakesNothing()
{
    std::FILE *file = std::tmpfile();
    QCOMPARE(writeOutput(file, "text\n"), 0);
    QCOMPARE(contents(file), QByteArray("text\n"));
    // A full disk: the write may seem to go into the buffer; the flush fails.
    std::FILE *full = std::fopen("/dev/full", "w");
    if (!full)
        QSKIP("no /dev/full");
    QCOMPARE(writeOutput(full, "text\n"), ExitUsage);
    std::fclose(full);
    full = std::fopen("/dev/full", "w");
    std::fputs("buffered", full);
    QCOMPARE(finishOutput(full), ExitUsage);
    std::fclose(full);
}

void TestCommandLine::randomPicksEveryEntry()
{
    // The generated entries are the index's, in page order, as --find prints them.
    const EntryIndex index;
    std::vector<QString> expected;
    for (const TReaderPage page : AllReaderPages)
        for (const PageEntry &entry : index.entries(page))
            expected.push_back(terminalText(index, entry));
    QCOMPARE(TerminalEntries::count, expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::string_view got = TerminalEntries::all[i];
        QCOMPARE(QString::fromUtf8(got.data(), qsizetype(got.size())), expected[i]);
    }
    // Every number picks an entry, and every entry is picked by some number:
    // the first and the last included.
    const std::size_t count = TerminalEntries::count;
    std::vector<bool> picked(count);
    for (std::uint64_t r = 0; r < 3 * count; ++r) {
        const std::size_t pick = randomPick(count, r);
        QVERIFY(pick < count);
        picked[pick] = true;
    }
    QVERIFY(std::find(picked.begin(), picked.end(), false) == picked.end());
    QCOMPARE(randomPick(count, 0), std::size_t(0));
    QCOMPARE(randomPick(count, count - 1), count - 1);
    QCOMPARE(randomPick(count, ~std::uint64_t(0)), std::size_t(~std::uint64_t(0) % count));
    QCOMPARE(randomPick(0, 7), std::size_t(0));
}

void TestCommandLine::answers_data()
{
    // What each command line answers, with the random source's number; an
    // expected status of -1: not answered here (nothing written, no number).
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<quint64>("number");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    const auto bytes = [](std::string_view text) {
        return QByteArray(text.data(), qsizetype(text.size()));
    };
    const std::size_t count = TerminalEntries::count;
    QTest::newRow("help") << QByteArrayList{"--help"} << quint64(0) << 0
                          << bytes(helpText(Language::English)) << QByteArray();
    QTest::newRow("-h") << QByteArrayList{"-h"} << quint64(0) << 0
                        << bytes(helpText(Language::English)) << QByteArray();
    QTest::newRow("version") << QByteArrayList{"--version"} << quint64(0) << 0
                             << bytes(versionText(Language::English)) << QByteArray();
    QTest::newRow("usage error")
        << QByteArrayList{"--finde"} << quint64(0) << ExitUsage << QByteArray()
        << QByteArray("mysletka: unknown option '--finde'; see 'mysletka --help'\n");
    QTest::newRow("random: the first entry") << QByteArrayList{"--random"} << quint64(0) << 0
                                             << bytes(TerminalEntries::all[0]) << QByteArray();
    QTest::newRow("random: the last entry")
        << QByteArrayList{"--random"} << quint64(count - 1) << 0
        << bytes(TerminalEntries::all[count - 1]) << QByteArray();
    QTest::newRow("random: the largest number")
        << QByteArrayList{"--random"} << ~quint64(0) << 0
        << bytes(TerminalEntries::all[~quint64(0) % count]) << QByteArray();
    QTest::newRow("find") << QByteArrayList{"--find", "медвед"} << quint64(0) << -1 << QByteArray()
                          << QByteArray();
    QTest::newRow("window") << QByteArrayList{} << quint64(0) << -1 << QByteArray() << QByteArray();
    QTest::newRow("a Qt option") << QByteArrayList{"-platform", "xcb"} << quint64(0) << -1
                                 << QByteArray() << QByteArray();
    QTest::newRow("bus start") << QByteArrayList{"--dbus-service"} << quint64(0) << -1
                               << QByteArray() << QByteArray();
}

void TestCommandLine::answers()
{
    QFETCH(QByteArrayList, arguments);
    QFETCH(quint64, number);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    std::vector<const char *> argv{"mysletka"};
    for (const QByteArray &argument : arguments)
        argv.push_back(argument.constData());
    const CommandLine commandLine = parseCommandLine(int(argv.size()), argv.data());
    std::FILE *outFile = std::tmpfile();
    std::FILE *errFile = std::tmpfile();
    givenNumber = number;
    randomCalls = 0;
    const std::optional<int> answered = answerCommandLine(
        commandLine, Language::English, {TerminalEntries::all, TerminalEntries::count}, givenRandom,
        outFile, errFile);
    QCOMPARE(answered.value_or(-1), status);
    QCOMPARE(contents(outFile), out);
    QCOMPARE(contents(errFile), err);
    QCOMPARE(randomCalls, commandLine.action == CommandLineAction::Random ? 1 : 0);
}

void TestCommandLine::randomAnswerReachesEveryEntry()
{
    // Over a few entries, consecutive numbers print each of them, in turn.
    const std::string_view entries[] = {"first\n", "middle\n", "last\n"};
    const char *argv[] = {"mysletka", "--random"};
    const CommandLine commandLine = parseCommandLine(2, argv);
    QByteArrayList printed;
    for (givenNumber = 0; givenNumber < 6; ++givenNumber) {
        std::FILE *out = std::tmpfile();
        QCOMPARE(
            answerCommandLine(commandLine, Language::English, entries, givenRandom, out, stderr),
            std::optional<int>(0));
        printed.append(contents(out));
    }
    QCOMPARE(printed,
             (QByteArrayList{"first\n", "middle\n", "last\n", "first\n", "middle\n", "last\n"}));
    // An output that takes nothing: status 2.
    std::FILE *full = std::fopen("/dev/full", "w");
    if (!full)
        QSKIP("no /dev/full");
    QCOMPARE(answerCommandLine(commandLine, Language::English, entries, givenRandom, full, stderr),
             std::optional<int>(ExitUsage));
    std::fclose(full);
}

void TestCommandLine::findAnswers_data()
{
    QTest::addColumn<QByteArrayList>("words");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("entries"); // -1: some
    QTest::addColumn<QByteArray>("error");
    QTest::newRow("found") << QByteArrayList{"МЕДВЕДЯ", "Сфотографировать"} << ExitFound << 1
                           << QByteArray();
    QTest::newRow("found with е for ё")
        << QByteArrayList{"кошелек"} << ExitFound << -1 << QByteArray();
    QTest::newRow("nothing found")
        << QByteArrayList{"zzzzqqq"} << ExitNothingFound << 0 << QByteArray();
    QTest::newRow("one letter finds nothing")
        << QByteArrayList{"я"} << ExitNothingFound << 0 << QByteArray();
    QTest::newRow("empty word") << QByteArrayList{""} << ExitUsage << 0
                                << QByteArray("mysletka: --find: give the words to find");
    QTest::newRow("spaces only") << QByteArrayList{" ", "\xe3\x80\x80"} << ExitUsage << 0
                                 << QByteArray("mysletka: --find: give the words to find");
    QTest::newRow("cut sequence") << QByteArrayList{"закон\xd0"} << ExitUsage << 0
                                  << QByteArray("mysletka: --find: an argument is not UTF-8");
}

void TestCommandLine::findAnswers()
{
    QFETCH(QByteArrayList, words);
    QFETCH(int, status);
    QFETCH(int, entries);
    QFETCH(QByteArray, error);
    static const EntryIndex index;
    std::vector<std::string_view> views;
    for (const QByteArray &w : words)
        views.emplace_back(w.constData(), std::size_t(w.size()));
    std::FILE *out = std::tmpfile();
    std::FILE *err = std::tmpfile();
    QCOMPARE(answerFind(index, views.data(), int(views.size()), out, err, Language::English),
             status);
    const QByteArray printed = contents(out);
    const QByteArray errors = contents(err);
    if (error.isEmpty())
        QCOMPARE(errors, QByteArray());
    else
        QVERIFY2(errors.startsWith(error) && errors.count('\n') == 1, errors.constData());
    if (entries >= 0)
        QCOMPARE(printed.isEmpty() ? 0 : printed.count("\n\n") + 1, entries);
    else
        QVERIFY(!printed.isEmpty() && printed.endsWith('\n'));

    // Found, into a full disk: the status says the answer was lost.
    if (status == ExitFound) {
        std::FILE *full = std::fopen("/dev/full", "w");
        std::FILE *quiet = std::tmpfile();
        QCOMPARE(answerFind(index, views.data(), int(views.size()), full, quiet, Language::English),
                 ExitUsage);
        std::fclose(full);
        QCOMPARE(contents(quiet), QByteArray());
    }
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
