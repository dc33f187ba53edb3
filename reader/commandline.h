#pragma once

#include <string>

// The program takes no command line of its own beyond the two conventional
// options; every other argument is left alone (Qt takes its own options).
enum class CommandLineAction
{
    Run,
    Help,
    Version
};

// The first of --help and --version among the arguments (argv[0] is the
// program), up to a "--" that ends the options; Run when neither is there.
CommandLineAction commandLineAction(int argc, const char *const argv[]);

// What --help and --version print on standard output, in UTF-8.
std::string helpText();
std::string versionText();
