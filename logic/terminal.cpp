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

namespace {

std::uint64_t randomNumber()
{
    return QRandomGenerator::system()->generate64();
}

} // namespace

int answerFromTerminal(int argc, const char *const argv[])
{
    const Language language =
        messagesLanguage([](const char *name) -> const char * { return std::getenv(name); });
    std::vector<std::string_view> words(std::size_t(argc > 0 ? argc : 1));
    const CommandLine commandLine = parseCommandLine(argc, argv, words.data());
    // An output nobody reads any more ends the answer with status 2, quietly.
    std::signal(SIGPIPE, SIG_IGN);
    if (const std::optional<int> status =
            answerCommandLine(commandLine, language, {TerminalEntries::all, TerminalEntries::count},
                              randomNumber, stdout, stderr))
        return *status;
    if (commandLine.action == CommandLineAction::Find) {
        // The pages' index as the build made it: only the words typed are stemmed.
        const RussianStemmer stemmer;
        return answerFind(EntryIndex(builtInEntryIndex, &stemmer), words.data(),
                          commandLine.wordCount, stdout, stderr, language);
    }
    return ExitUsage;
}
