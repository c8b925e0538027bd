// Saves a picture of every window of the running program, to look at them as a user
// would: window_gallery <program folder with Orvane.mdb> <output folder>.
// Needs the JACK server of tools/with-jack.sh for the device lists.

#include "shell/app/Program.h"
#include "shell/ui/Frame.h"
#include "shell/ui/Startup.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: window_gallery <program folder> <output folder>\n");
        return 2;
    }
    const QString outputFolder = QString::fromLocal8Bit(argv[2]);
    orv::app::Program program;
    orv::shell::frmFrame *frame = orv::shell::startProgram(program.frameLinks(), QString::fromLocal8Bit(argv[1]));
    if (!frame)
        return 1;
    frame->grab().save(outputFolder + "/frmFrame.png");
    for (const char *item : {"mnuImport", "mnuBatchProcessor", "mnuRenameWizard", "mnuScript", "mnuCellFormatting", "mnuAbout"}) {
        frame->menuItem(item)->trigger();
        QApplication::processEvents();
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top != frame && top->isVisible() && !top->objectName().isEmpty()) {
                top->grab().save(outputFolder + "/" + top->objectName() + ".png");
                top->close();
            }
        }
    }
    frame->menuItem("mnuSetup")->trigger();
    frame->grab().save(outputFolder + "/setup.png");
    std::fflush(nullptr);
    std::_Exit(0);
}
