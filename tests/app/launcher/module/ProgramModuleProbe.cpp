// The executable's module loader alone, built with ThreadSanitizer: loads the module
// beside it as the program does, then says why it cannot start or runs the module.

#include "ProgramModule.h"

#include <cstdio>

int main()
{
    orv::app::ProgramModule program;
    if (const QString failure = program.waitLoaded(); !failure.isEmpty()) {
        std::printf("cannot start: %s\n", qPrintable(failure));
        return 1;
    }
    return program.run();
}
