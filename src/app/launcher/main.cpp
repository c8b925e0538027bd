// Orvane: records a spoken script line by line.
// The executable shows the splash at once; the program itself loads meanwhile from the
// module beside it (see ProgramModule.h) and takes over once the splash has painted.

#include "ProgramModule.h"
#include "Application.h"

#include "shell/ui/frmSplash.h"

#include <QFontDatabase>
#include <QMessageBox>

int main(int argc, char **argv)
{
    orv::app::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    orv::shell::showStartupSplash();
    // Only once the splash has painted: a load under way holds up any other (Qt's
    // plugins) and competes with the splash's own start for the machine.
    orv::app::ProgramModule program;
    // Meanwhile Qt reads the system's fonts, which the program's first text needs.
    (void)QFontDatabase::families();
    if (const QString failure = program.waitLoaded(); !failure.isEmpty()) {
        orv::shell::closeStartupSplash();
        QMessageBox::critical(nullptr, QStringLiteral("Orvane"), QStringLiteral("Orvane cannot start: %1").arg(failure));
        return 1;
    }
    orv::app::Application::startupFinished();
    return program.run();
}
