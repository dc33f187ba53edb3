#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string_view>

// The command line, read the way command-line programs read theirs. Plain C++
// with no allocation and no Qt: the terminal's front (terminal/) answers from
// it before any library beyond the C library is loaded.
//
// Options: -h and --help, --version, --find WORDS (or --find=WORDS), --random,
// --dbus-service (how the session bus starts the reader), and the standard
// options of Qt that a desktop or a user may hand a Qt program (-session when a
// session is restored, -platform, -display, -style...), which Qt itself takes
// at a window start. "--" ends the options. --help and --version answer at
// once, as soon as they are read; any other option or argument that is not
// understood is an error.
enum class CommandLineAction
{
    Run,     // the window
    Service, // --dbus-service: started by the bus; the window only when asked
    Help,
    Version,
    Find,   // --find WORDS...: print the entries that hold all the words
    Random, // --random: print one entry chosen at random
    Error,  // see CommandLine::error
};

enum class CommandLineError
{
    None,
    UnknownOption,      // argument: the option as given
    UnexpectedValue,    // argument: the option, which takes no value
    MissingValue,       // argument: the option, the last argument, which needs one
    Conflict,           // argument and other: two options that exclude each other
    UnexpectedArgument, // argument: an argument that is not an option
    NoWords,            // --find without a word to find
    NotUtf8,            // argument: a word that is not UTF-8
};

struct CommandLine
{
    CommandLineAction action = CommandLineAction::Run;
    CommandLineError error = CommandLineError::None;
    std::string_view argument;
    std::string_view other;
    int wordCount = 0; // Find: the words stored
};

// argv[0] is the program. words, when given, has room for argc entries and
// receives --find's words in order (views into argv).
CommandLine parseCommandLine(int argc, const char *const argv[], std::string_view *words = nullptr);

// Whether text is well-formed UTF-8: no cut sequence (at the end either), no
// overlong form, no surrogate, nothing past U+10FFFF.
bool isUtf8(std::string_view text);

// The language of the terminal's texts: Russian under a Russian locale, as the
// manual pages follow it (the first set of LC_ALL, LC_MESSAGES and LANG),
// English otherwise. The window is Russian whatever the locale.
enum class Language
{
    English,
    Russian
};
Language messagesLanguage(const char *(*getEnvironment)(const char *));

// What --help and --version print.
std::string_view helpText(Language language);
// The name and version, then the copyright and the licence.
std::string_view versionText(Language language);

// One line on err naming what was wrong and pointing to --help. Arguments are
// shown cut to a screen line, with control characters as '?'.
void writeUsageError(std::FILE *err, const CommandLine &commandLine, Language language);

// Writes text and flushes out: 0, or 2 when the output takes nothing more (a
// full disk, a closed output, a pipe nobody reads), the status a terminal
// answer then ends with.
int writeOutput(std::FILE *out, std::string_view text);
// The same for what is already written to out: 0, or 2 when the flush fails.
int finishOutput(std::FILE *out);

// Exit status of a search from the terminal: something found, nothing found,
// a usage error or an output nobody can read.
inline constexpr int ExitFound = 0;
inline constexpr int ExitNothingFound = 1;
inline constexpr int ExitUsage = 2;

// --random's pick among count entries for a random number: each equally
// likely (count is far below 2^64), the first and the last included.
std::size_t randomPick(std::size_t count, std::uint64_t random);

// The answers every program that reads the command line gives alike: the
// usage error on err, --help and --version on out, and --random, one of
// entries picked by a number from random (called for --random alone). The
// exit status; nothing for --find, a window start and --dbus-service, which
// the caller answers, having written nothing.
std::optional<int> answerCommandLine(const CommandLine &commandLine, Language language,
                                     std::span<const std::string_view> entries,
                                     std::uint64_t (*random)(), std::FILE *out, std::FILE *err);
