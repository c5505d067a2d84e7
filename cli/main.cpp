// trivane-cli: the league tool's command-line companion. Everything is in CliApp.

#include "cli/CliApp.h"

#include <iostream>

#if defined(_WIN32)
#include <clocale>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#else
#include <csignal>
#endif

int main(int argc, char** argv)
{
#if !defined(_WIN32)
    // Under a file-size limit (ulimit -f) a write past it would kill the
    // process mid-save without a word; ignored, the write fails and the
    // save reports it like any other failed write.
    std::signal(SIGXFSZ, SIG_IGN);
#else
    // The same bytes as on every other system: no "\r" before each "\n" in
    // a CSV or JSON document sent to a file or another program.
    (void)_setmode(_fileno(stdout), _O_BINARY);
    (void)_setmode(_fileno(stderr), _O_BINARY);
    // argv is in the ANSI code page; the C library's locale is the one file
    // names are read in, so every letter of that code page reaches the file.
    (void)std::setlocale(LC_CTYPE, "");
#endif
    return trivane::cli::runCli(argc, argv, std::cout, std::cerr);
}
