// trivane-demo DIR: writes the demo league DIR/DEMO.LGE with its player and
// list files unless it is already there, and prints the league file's path.

#include "demoleague/DemoLeague.h"

#include <exception>
#include <filesystem>
#include <iostream>

#if defined(_WIN32)
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
#if defined(_WIN32)
    (void)_setmode(_fileno(stdout), _O_BINARY); // the path ends in "\n" alone, as elsewhere
#endif
    if (argc != 2) {
        std::cerr << "usage: trivane-demo DIR\n"
                     "Writes DIR/DEMO.LGE, .PYR, .PYF and .PYC unless present; prints the .LGE path.\n";
        return 2;
    }
    try {
        const fs::path dir = fs::absolute(argv[1]);
        fs::create_directories(dir);
        fs::path league = dir / "DEMO.LGE";
        // A league without its player file cannot be opened; write both anew.
        // An existing player file is otherwise kept: it may hold saved curves.
        if (!fs::exists(league) || !fs::exists(dir / "DEMO.PYR")) {
            league = trivane::demoleague::makeDemoLeague().writeTo(dir, "DEMO");
        }
        std::cout << league.string() << '\n';
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "trivane-demo: " << error.what() << '\n';
        return 1;
    }
}
