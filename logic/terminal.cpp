#include "logic/terminal.h"

#include "logic/builtinindex.h"
#include "logic/commandline.h"
#include "logic/entrysearch.h"
#include "logic/russianstem.h"
#include "logic/terminalanswer.h"
#include "logic/terminalentries.h"

#include <QRandomGenerator>

#include <csignal>
#include <cstdlib>
#include <string_view>
#include <vector>

int answerFromTerminal(int argc, const char *const argv[])
{
    const Language language =
        messagesLanguage([](const char *name) -> const char * { return std::getenv(name); });
    std::vector<std::string_view> words(std::size_t(argc > 0 ? argc : 1));
    const CommandLine commandLine = parseCommandLine(argc, argv, words.data());
    // An output nobody reads any more ends the answer with status 2, quietly.
    std::signal(SIGPIPE, SIG_IGN);
    switch (commandLine.action) {
    case CommandLineAction::Error:
        writeUsageError(stderr, commandLine, language);
        return ExitUsage;
    case CommandLineAction::Help:
        return writeOutput(stdout, helpText(language));
    case CommandLineAction::Version:
        return writeOutput(stdout, versionText(language));
    case CommandLineAction::Find: {
        // The pages' index as the build made it: only the words typed are stemmed.
        const RussianStemmer stemmer;
        return answerFind(EntryIndex(builtInEntryIndex, &stemmer), words.data(),
                          commandLine.wordCount, stdout, stderr, language);
    }
    case CommandLineAction::Random:
        return writeOutput(
            stdout, TerminalEntries::all[randomPick(TerminalEntries::count,
                                                    QRandomGenerator::system()->generate64())]);
    case CommandLineAction::Run:
    case CommandLineAction::Service:
        break;
    }
    return ExitUsage;
}
