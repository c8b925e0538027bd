// Orvane: records a spoken script line by line.

#include "Program.h"

#include "shell/ui/Startup.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    orv::app::Program program;
    return orv::shell::Main(program.frameLinks());
}
