// trivane-cli: the league tool's command-line companion. Everything is in CliApp.

#include "cli/CliApp.h"

#include <iostream>

int main(int argc, char** argv)
{
    return trivane::cli::runCli(argc, argv, std::cout, std::cerr);
}
