/*
 * Picks the action from the arguments and builds the texts, but prints nothing and never exits:
 * that is left to the caller.
 */
#include "reader/commandline.h"

#include <cstring>

CommandLineAction commandLineAction(int argc, const char *const argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            break;
        // Whole arguments are compared, so "--help=x" is passed over; "--version --help" gives
        // Version.
        if (std::strcmp(argv[i], "--help") == 0)
            return CommandLineAction::Help;
        if (std::strcmp(argv[i], "--version") == 0)
            return CommandLineAction::Version;
    }
    return CommandLineAction::Run;
}

std::string helpText()
{
    return "Использование: mysletka [--help | --version]\n"
           "Мыслетка — читалка русских афоризмов и дурацких законов.\n"
           "\n"
           "  --help     показать эту справку и выйти\n"
           "  --version  показать версию и выйти\n"
           "\n"
           "Прочие аргументы не учитываются, кроме стандартных параметров Qt.\n"
           "Кнопки и клавиши описаны в man mysletka.\n";
}

std::string versionText()
{
    // Adjacent literals are joined at compile time, so MYSLETKA_VERSION must be a quoted string.
    return "mysletka " MYSLETKA_VERSION "\n";
}
