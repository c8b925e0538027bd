// Saves a picture of every window of the running program, to look at them as a user
// would: window_gallery <program folder with Orvane.mdb> <output folder>.
// Needs the JACK server of tools/with-jack.sh for the device lists.

#include "app/Program.h"
#include "shell/ui/frmFrame.h"
#include "shell/ui/Startup.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>

#include <cstdio>

namespace {

void settle(int ms)
{
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < ms)
        QApplication::processEvents();
}

void saveMenuWindows(orv::shell::frmFrame &frame, const QString &folder)
{
    for (const char *item : {"mnuImport", "mnuBatchProcessor", "mnuRenameWizard", "mnuScript", "mnuCellFormatting", "mnuAbout"}) {
        frame.menuItem(item)->trigger();
        QApplication::processEvents();
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top != &frame && top->isVisible() && !top->objectName().isEmpty()) {
                top->grab().save(folder + "/" + top->objectName() + ".png");
                top->close();
            }
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: window_gallery <program folder> <output folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);
    orv::app::Program program;
    orv::shell::frmFrame *frame = orv::shell::startProgram(program.frameLinks(), QString::fromLocal8Bit(argv[1]));
    if (!frame)
        return 1;
    frame->grab().save(folder + "/frmFrame.png");
    saveMenuWindows(*frame, folder);

    frame->menuItem("mnuSetup")->trigger();
    frame->grab().save(folder + "/setup.png");
    if (auto *cancel = frame->findChild<QPushButton *>(QStringLiteral("cbCancelSetupData")))
        cancel->click();

    // The editor page, when the current line has a take.
    if (auto *edit = frame->findChild<QPushButton *>(QStringLiteral("cbEdit")); edit && edit->isEnabled()) {
        edit->click();
        settle(1500);
        frame->grab().save(folder + "/editor.png");
    }
    // The program ends as its exit does: at once, without closing its windows one by one.
    std::fflush(nullptr);
    std::_Exit(0);
}
