/*
 * Turns argv into a CommandLine and answers the actions that need only text or one entry.
 * parseCommandLine walks the arguments once and returns a result whose views point into argv or at
 * string literals, so argv must outlive it. answerCommandLine then switches on the action: an
 * error goes through writeUsageError to err, while the other answers go through writeOutput and
 * finishOutput, which turn a failed write into ExitUsage. An empty optional hands the action back
 * to the caller. Apart from the caller's word array and the streams, no state is shared between
 * calls.
 */
#include "logic/commandline.h"

#include "config-mysletka.h"

#include <cstring>

namespace {

constexpr std::string_view Help = "--help";
constexpr std::string_view Version = "--version";
constexpr std::string_view Find = "--find";
constexpr std::string_view Random = "--random";
constexpr std::string_view DBusService = "--dbus-service";

// Qt's own options, without their first dash (Qt reads "--x" as "-x"). Those
// a desktop hands a Qt program: -session when a session manager restarts it;
// and those a user may give: the platform, its plugins, the window's
// geometry, title and icon, X11's display, the style.
constexpr std::string_view QtOptionsWithValue[] = {
    "-platform",      "-platformpluginpath",
    "-platformtheme", "-plugin",
    "-session",       "-qwindowgeometry",
    "-qwindowtitle",  "-qwindowicon",
    "-display",       "-geometry",
    "-title",         "-icon",
    "-name",          "-visual",
    "-style",         "-stylesheet",
};
// These stand alone, so the parser steps over one argument for them, not two.
constexpr std::string_view QtFlags[] = {
    "-reverse", "-widgetcount", "-testability", "-sync", "-nograb", "-dograb",
};
// Those Qt also reads as -option=value.
constexpr std::string_view QtOptionsWithInlineValue[] = {"-style", "-stylesheet", "-qmljsdebugger"};

// N is deduced from the array, so a table can grow without a count to update. Names must match
// whole: "-styles" is not "-style".
template <std::size_t N> bool isOneOf(std::string_view name, const std::string_view (&names)[N])
{
    for (const std::string_view n : names)
        if (name == n)
            return true;
    return false;
}

// Starts from a fresh CommandLine, so an error carries a wordCount of 0 even when words were
// already stored in the caller's array.
CommandLine error(CommandLineError kind, std::string_view argument, std::string_view other = {})
{
    CommandLine result;
    result.action = CommandLineAction::Error;
    result.error = kind;
    result.argument = argument;
    result.other = other;
    return result;
}

} // namespace

// The first bad option ends the parse, but a stray operand is judged only after the loop, because
// --find may follow its words: "foo --find" is a search for foo.
CommandLine parseCommandLine(int argc, const char *const argv[], std::string_view *words)
{
    CommandLine result;
    // Empty until an option picks an action; choose relies on that to tell the default Run from a
    // choice.
    std::string_view actionOption; // the option that chose the action
    std::string_view firstOperand;
    bool hasOperand = false;
    // Gathered for all operands but looked at for Find alone, since only after the loop is the
    // action certain.
    bool allUtf8 = true;
    bool optionsEnded = false;

    // Repeating the same action is allowed, so "--find a --find b" searches for a and b. A
    // different second action returns false and leaves the first in place.
    const auto choose = [&](CommandLineAction action, std::string_view option) {
        if (!actionOption.empty() && result.action != action)
            return false;
        result.action = action;
        actionOption = option;
        return true;
    };
    // Each argument adds at most one word and argv[0] adds none, so the index stays below argc,
    // the room the caller gives. Without an array the words are still counted.
    const auto addWord = [&](std::string_view word) {
        if (!hasOperand)
            firstOperand = word;
        hasOperand = true;
        allUtf8 = allUtf8 && isUtf8(word);
        if (words)
            words[result.wordCount] = word;
        ++result.wordCount;
    };

    // With argc of 0 or 1 the loop does not run and the default, Run, is returned.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        // An empty argument and a lone "-" are words, and after "--" so is everything else: "--
        // --find" yields the operand "--find". The size test also guards the read of arg[0].
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            addWord(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // --name=value: the value belongs to the option.
        std::string_view name = arg;
        std::string_view value;
        bool hasValue = false;
        // Only the first '=' splits, so "--find=a=b" has the value "a=b". hasValue is kept apart
        // from value because "--random=" has an empty value and must still be refused.
        if (const std::size_t eq = arg.find('='); eq != std::string_view::npos) {
            name = std::string_view(arg.data(), eq);
            value = std::string_view(arg.data() + eq + 1, arg.size() - eq - 1);
            hasValue = true;
        }
        // Returns without looking at later arguments, and overrides an action already chosen:
        // "--find x --help" is Help. An error in an earlier argument has already returned by now.
        if (name == Help || name == "-h" || name == Version) {
            if (hasValue)
                return error(CommandLineError::UnexpectedValue, name);
            result.action = name == Version ? CommandLineAction::Version : CommandLineAction::Help;
            // Operands read before this option may have been counted.
            result.wordCount = 0;
            return result;
        }
        if (name == Find || name == Random || name == DBusService) {
            const CommandLineAction action = name == Find     ? CommandLineAction::Find
                                             : name == Random ? CommandLineAction::Random
                                                              : CommandLineAction::Service;
            if (hasValue && action != CommandLineAction::Find)
                return error(CommandLineError::UnexpectedValue, name);
            // The earlier option goes into argument and the later into other: "--find x --random"
            // reports --find, then --random.
            if (!choose(action, name))
                return error(CommandLineError::Conflict, actionOption, name);
            // The inline value takes its place among the operands in order: "--find=a b" stores a,
            // then b.
            if (hasValue)
                addWord(value);
            continue;
        }
        // "--platform" becomes "-platform", the form the tables hold. The size test leaves a bare
        // "--", as in "--=x", as it is.
        const std::string_view qtName = name.size() > 2 && name[1] == '-'
                                            ? std::string_view(name.data() + 1, name.size() - 1)
                                            : name;
        // The value sits in the same argument, so nothing more is skipped. An option outside the
        // inline table is refused even if it takes a separate value: "-platform=x" is unknown,
        // "-platform x" is not.
        if (hasValue) {
            if (!isOneOf(qtName, QtOptionsWithInlineValue))
                return error(CommandLineError::UnknownOption, arg);
            continue;
        }
        // The next argument is the value whatever it looks like: in "-title --help" the --help is
        // skipped and not answered.
        if (isOneOf(qtName, QtOptionsWithValue)) {
            if (i + 1 == argc)
                return error(CommandLineError::MissingValue, arg);
            ++i;
            continue;
        }
        if (isOneOf(qtName, QtFlags))
            continue;
        return error(CommandLineError::UnknownOption, arg);
    }

    if (result.action == CommandLineAction::Find) {
        if (result.wordCount == 0)
            return error(CommandLineError::NoWords, Find);
        if (!allUtf8)
            return error(CommandLineError::NotUtf8, Find);
        return result;
    }
    // Run, Service and Random take no operands; the first one given is named in the error.
    if (hasOperand)
        return error(CommandLineError::UnexpectedArgument, firstOperand);
    result.wordCount = 0;
    return result;
}

// Takes one sequence at a time: the lead byte sets the length, its payload bits and the least code
// point that needs that length. Empty text is well-formed.
bool isUtf8(std::string_view text)
{
    const auto *s = reinterpret_cast<const unsigned char *>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t cp = 0;
        char32_t least = 0;
        if ((c & 0xE0) == 0xC0) {
            length = 2, cp = c & 0x1F, least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, cp = c & 0x0F, least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, cp = c & 0x07, least = 0x10000;
        } else {
            // A continuation byte (80 to BF) where a character should start, or a lead byte of F8
            // and above.
            return false;
        }
        // Must come before the loop below, which reads up to s[i + length - 1].
        if (n - i < length)
            return false; // cut at the end
        for (std::size_t k = 1; k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: D0 B5 gives 0x10, then 0x10 << 6 | 0x35 =
            // 0x435, the letter е.
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // C0 AF decodes to 0x2F, below the least 0x80 for two bytes; ED A0 80 gives the surrogate
        // 0xD800; F4 90 80 80 gives 0x110000.
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

Language messagesLanguage(const char *(*getEnvironment)(const char *))
{
    // POSIX's order: LC_ALL overrides LC_MESSAGES, which overrides LANG.
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *value = getEnvironment(variable);
        // An empty variable counts as unset and the next is tried. The first non-empty one decides
        // alone: LC_ALL=C with LANG=ru_RU.UTF-8 gives English.
        if (value && *value)
            return std::strncmp(value, "ru", 2) == 0 ? Language::Russian : Language::English;
    }
    return Language::English;
}

std::string_view helpText(Language language)
{
    if (language == Language::Russian)
        return "Использование: mysletka [--help | --version | --random | --find СЛОВА...]\n"
               "Мыслетка — читалка русских афоризмов и дурацких законов.\n"
               "\n"
               "  -h, --help        показать эту справку и выйти\n"
               "      --version     показать версию и выйти\n"
               "      --find СЛОВА  напечатать все афоризмы и законы, в которых есть\n"
               "                    все слова (части слов, без учёта регистра, «е» и «ё»\n"
               "                    не различаются, слова из одной буквы не учитываются),\n"
               "                    и выйти; --find=СЛОВА — то же\n"
               "      --random      напечатать один случайный афоризм или закон и выйти\n"
               "\n"
               "Без параметров открывается окно программы. Код выхода: 0 — найдено,\n"
               "1 — ничего не найдено, 2 — ошибка в аргументах или вывод некуда писать.\n"
               "\n"
               "Стандартные параметры Qt (например, -platform) передаются Qt.\n"
               "Кнопки и клавиши описаны в man mysletka.\n";
    return "Usage: mysletka [--help | --version | --random | --find WORDS...]\n"
           "Mysletka, a reader of Russian aphorisms and silly laws.\n"
           "\n"
           "  -h, --help        show this help and exit\n"
           "      --version     show the version and exit\n"
           "      --find WORDS  print every aphorism and law that holds all the words\n"
           "                    (as parts of words, regardless of case, \"е\" and \"ё\"\n"
           "                    alike, one-letter words left out), and exit;\n"
           "                    --find=WORDS is the same\n"
           "      --random      print one aphorism or law chosen at random, and exit\n"
           "\n"
           "Without an option the program's window opens. Exit status: 0 found,\n"
           "1 nothing found, 2 a usage error or an output nobody can read.\n"
           "\n"
           "Qt's standard options (such as -platform) go to Qt.\n"
           "The buttons and keys are described in man mysletka.\n";
}

std::string_view versionText(Language language)
{
    // MYSLETKA_VERSION is joined to its neighbours by literal concatenation, so it must expand to
    // a string literal.
    if (language == Language::Russian)
        return "mysletka " MYSLETKA_VERSION "\n"
               "Copyright (C) 2026 Mysletka developers\n"
               "Лицензия GPL-2.0-or-later: свободная программа, её можно изменять и\n"
               "распространять; НИКАКИХ ГАРАНТИЙ в пределах, допустимых законом.\n";
    return "mysletka " MYSLETKA_VERSION "\n"
           "Copyright (C) 2026 Mysletka developers\n"
           "License GPL-2.0-or-later: free software, which you may change and share;\n"
           "there is NO WARRANTY, to the extent permitted by law.\n";
}

namespace {

// An argument as an error line shows it: at most a screen line's worth, cut
// at a character, with control characters (a terminal's escapes) as '?'.
void writeShown(std::FILE *err, std::string_view text)
{
    // Counted in bytes, so Cyrillic text shows at most 30 letters.
    constexpr std::size_t Shown = 60;
    std::size_t end = text.size();
    if (end > Shown) {
        end = Shown;
        // text[end] is the first byte left out. If it continues a character, the cut moves back to
        // that character's start: a two-byte letter at bytes 59 and 60 gives an end of 59.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
    }
    // Judged on the shown part alone. One malformed sequence in it turns all its bytes from 0x80
    // up into '?', while ASCII stays readable.
    const bool utf8 = isUtf8(std::string_view(text.data(), end));
    for (std::size_t i = 0; i < end; ++i) {
        // Where plain char is signed, bytes from 0x80 up would be negative and pass for control
        // characters.
        const auto c = static_cast<unsigned char>(text[i]);
        std::fputc(c < 0x20 || c == 0x7F || (c >= 0x80 && !utf8) ? '?' : c, err);
    }
    if (end < text.size())
        std::fputs("…", err);
}

} // namespace

void writeUsageError(std::FILE *err, const CommandLine &commandLine, Language language)
{
    const bool ru = language == Language::Russian;
    const char *open = ru ? "«" : "'";
    const char *close = ru ? "»" : "'";
    const auto shown = [&](std::string_view text) {
        std::fputs(open, err);
        writeShown(err, text);
        std::fputs(close, err);
    };
    std::fputs("mysletka: ", err);
    switch (commandLine.error) {
    case CommandLineError::None:
        break;
    case CommandLineError::UnknownOption:
        std::fputs(ru ? "неизвестный параметр " : "unknown option ", err);
        shown(commandLine.argument);
        break;
    case CommandLineError::UnexpectedValue:
        std::fputs(ru ? "параметр " : "option ", err);
        shown(commandLine.argument);
        std::fputs(ru ? " пишется без значения" : " takes no value", err);
        break;
    case CommandLineError::MissingValue:
        std::fputs(ru ? "параметру " : "option ", err);
        shown(commandLine.argument);
        std::fputs(ru ? " нужно значение" : " needs a value", err);
        break;
    case CommandLineError::Conflict:
        shown(commandLine.argument);
        std::fputs(ru ? " нельзя сочетать с " : " cannot be combined with ", err);
        shown(commandLine.other);
        break;
    case CommandLineError::UnexpectedArgument:
        std::fputs(ru ? "лишний аргумент " : "unexpected argument ", err);
        shown(commandLine.argument);
        break;
    case CommandLineError::NoWords:
        std::fputs(ru ? "--find: укажите слова для поиска" : "--find: give the words to find", err);
        break;
    case CommandLineError::NotUtf8:
        std::fputs(
            ru ? "--find: аргумент не в кодировке UTF-8" : "--find: an argument is not UTF-8", err);
        break;
    }
    std::fputs(ru ? "; см. «mysletka --help»\n" : "; see 'mysletka --help'\n", err);
    // The flush's result is not used: answerCommandLine returns ExitUsage after this call either
    // way.
    std::fflush(err);
}

int writeOutput(std::FILE *out, std::string_view text)
{
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // finishOutput stands first so that the flush happens even after a short write. The
    // conditional applies to the whole && expression.
    return finishOutput(out) == 0 && written ? 0 : ExitUsage;
}

int finishOutput(std::FILE *out)
{
    // ferror also catches a failure from an earlier write on the stream, which a later successful
    // flush would not report.
    return std::fflush(out) == 0 && !std::ferror(out) ? 0 : ExitUsage;
}

std::size_t randomPick(std::size_t count, std::uint64_t random)
{
    // The remainder lies in 0 to count - 1: 10 among 3 entries picks index 1. The test for 0
    // avoids a division by zero.
    return count == 0 ? 0 : std::size_t(random % count);
}

std::optional<int> answerCommandLine(const CommandLine &commandLine, Language language,
                                     std::span<const std::string_view> entries,
                                     std::uint64_t (*random)(), std::FILE *out, std::FILE *err)
{
    switch (commandLine.action) {
    case CommandLineAction::Error:
        writeUsageError(err, commandLine, language);
        return ExitUsage;
    case CommandLineAction::Help:
        return writeOutput(out, helpText(language));
    case CommandLineAction::Version:
        return writeOutput(out, versionText(language));
    case CommandLineAction::Random:
        // entries must not be empty here: randomPick would return 0, which is no valid index then.
        return writeOutput(out, entries[randomPick(entries.size(), random())]);
    case CommandLineAction::Find:
    case CommandLineAction::Run:
    case CommandLineAction::Service:
        break;
    }
    return std::nullopt;
}
