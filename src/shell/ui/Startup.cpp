/*
 * Runs the program's start-up in a fixed order: the log, the splash, the fonts, the caption style
 * and screen fitting, then the check for the database, and only then the frame. When the database
 * is missing, the splash is closed before the error box so the box stays visible, and no window is
 * built. Main adds the fatal-error box in front of all of this and the event loop after it.
 */
#include "Startup.h"

#include "CaptionStyle.h"
#include "frmFrame.h"
#include "MessageBoxes.h"
#include "ProgramFonts.h"
#include "ScreenFit.h"
#include "frmSplash.h"

#include "shell/core/ProgramPlace.h"
#include "shell/core/ErrorLog.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace orv::shell {

int Main(FrameLinks links)
{
    installFatalBox();
    frmFrame *frame = startProgram(std::move(links), QDir::cleanPath(QCoreApplication::applicationDirPath()));
    // No database: exit code 1, without entering the event loop.
    if (!frame)
        return 1;
    return QApplication::exec();
}

frmFrame *startProgram(FrameLinks links, const QString &programFolder)
{
    const ProgramPlace place(programFolder);
    // The log is set up first, so every later Write_Log line has a place to go.
    setUpLog(place);
    // The first thing the user sees, before the windows are built.
    showStartupSplash();

    Write_Log(QLocale().toString(QDate::currentDate(), QStringLiteral("dd-MMM-yyyy")));
    Write_Log(QStringLiteral("Program launched"));
    for (const QString &family : installProgramFonts())
        Write_Log(QStringLiteral("Font not installed: ") + family);
    installCaptionStyle();
    installScreenFitting();

    // Only a regular file counts; a folder at that path fails the check too.
    if (!QFileInfo(place.databasePath()).isFile()) {
        Write_Log(QStringLiteral("Database file Orvane.mdb must be in ") + place.programFolder());
        Write_Log(QStringLiteral("Program execution terminated - No database!"));
        closeStartupSplash();
        showMessage(nullptr,
                    QStringLiteral("The database Orvane.mdb cannot be found.\n"
                                   "It has been moved or renamed.\n"
                                   "It must be located in the same directory as Orvane.exe.\n"
                                   "Please correct before restarting the application."),
                    QStringLiteral("Database Cannot Be Found!"), QMessageBox::Critical);
        return nullptr;
    }

    auto *frame = new frmFrame(std::move(links), place);
    // Closing the frame deletes it.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    // The frame's load, which reads its scale setting from the database, runs before the frame is
    // first shown.
    frame->MDIForm_Load();
    frame->show();
    return frame;
}

} // namespace orv::shell
