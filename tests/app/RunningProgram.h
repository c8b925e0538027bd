#pragma once
// The whole program in the test's own process: a program folder with a fresh settings
// database and a project folder, a script opened at a line, the program started on it
// with its boxes answered, and its end recorded.

#include "app/Program.h"
#include "shell/core/ProgramSettings.h"
#include "shell/ui/Startup.h"
#include "shell/ui/frmFrame.h"
#include "studio/ui/frmMain.h"

#include "ModalAnswerer.h"
#include "TestSupport.h"

#include <QDir>
#include <QPointer>
#include <QTemporaryDir>

#include <vector>

namespace orv::test {

// How the program ended: -1 while it runs.
inline int &programExitCode()
{
    static int code = -1;
    return code;
}

inline void recordProgramExit(int code) { programExitCode() = code; }

// A program folder with a fresh settings database and a project folder, its script of
// lines (name, text, Duration) opened at `resume`; the program's end is recorded.
struct ProgramFolder {
    struct Line {
        const char *name, *text, *duration;
    };

    ProgramFolder()
    {
        shell::setProgramTerminator(recordProgramExit);
        programExitCode() = -1;
    }

    // Empty when all went well, else what failed.
    QString prepare(const QString &resume, const std::vector<Line> &lines)
    {
        if (QString failed = makeSettingsDb(db); !failed.isEmpty())
            return failed;
        if (!QDir(dir.path()).mkpath("project"))
            return "the project folder could not be made";
        QString sql = QString("UPDATE Admin SET F3 = '%1', F4 = 's.docx', F5 = '%2' WHERE F1 = 3;").arg(project, resume);
        int sort = 0;
        for (const Line &line : lines)
            sql += QString("INSERT INTO Script VALUES (%1, '%2', '%3', '', '', '%4', '');")
                       .arg(++sort).arg(line.name, line.text, line.duration);
        return execSql(db, sql);
    }

    QTemporaryDir dir;
    QString db = dir.filePath("Orvane.mdb");
    QString project = dir.filePath("project");
};

// The program started on a program folder, its boxes answered.
struct RunningProgram {
    explicit RunningProgram(const QString &folder) : frame(shell::startProgram(program.frameLinks(), folder))
    {
        if (frame)
            main = frame->findChild<studio::frmMain *>("frmMain");
    }

    ModalAnswerer answerer;
    app::Program program;
    QPointer<shell::frmFrame> frame;
    studio::frmMain *main = nullptr;
};

} // namespace orv::test
