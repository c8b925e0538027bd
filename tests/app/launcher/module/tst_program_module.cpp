// The executable's loading of the program module, run under ThreadSanitizer on a
// module that is missing, one of another version and a working one: the reason the
// program cannot start, or the module's own start, every time, and no data race.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "QStringPrinting.h"

namespace {

struct Case {
    const char *what;
    QString module; // placed beside the loader as OrvaneProgram.so; empty: none
    int exitCode;
    QString output; // what the loader prints, with "<folder>" for its own folder
};

struct Outcome {
    int exitCode = -1;
    QString output;
    QString errors;
};

Outcome load(const QString &folder)
{
    QProcess loader;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TSAN_OPTIONS"), QStringLiteral("halt_on_error=1 exitcode=66"));
    loader.setProcessEnvironment(env);
    loader.start(folder + "/Orvane", {});
    Outcome outcome;
    if (!loader.waitForFinished(60000)) {
        loader.kill();
        loader.waitForFinished();
        return outcome;
    }
    outcome.exitCode = loader.exitStatus() == QProcess::NormalExit ? loader.exitCode() : -2;
    outcome.output = QString::fromUtf8(loader.readAllStandardOutput());
    outcome.errors = QString::fromUtf8(loader.readAllStandardError());
    return outcome;
}

} // namespace

TEST(ProgramModule, LoadsOrSaysWhyWithoutADataRace)
{
    const Case cases[] = {
        {"no module", {}, 1, "cannot start: <folder>/OrvaneProgram.so: cannot open shared object file: No such file or directory\n"},
        {"another version's module", ORV_MODULE_OTHER, 1, "cannot start: <folder>/OrvaneProgram.so: not this version's program module\n"},
        {"this version's module", ORV_MODULE_THIS, 7, "devices listed\nrunning\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(QFile::copy(ORV_MODULE_LOADER, dir.filePath("Orvane")));
        if (!c.module.isEmpty()) {
            ASSERT_TRUE(QFile::copy(c.module, dir.filePath("OrvaneProgram.so")));
        }
        const QString expected = QString(c.output).replace("<folder>", QDir(dir.path()).canonicalPath());
        for (int run = 0; run < 5; ++run) {
            const Outcome outcome = load(dir.path());
            EXPECT_EQ(outcome.exitCode, c.exitCode) << "run " << run << ":\n" << outcome.errors;
            EXPECT_EQ(outcome.output, expected) << "run " << run;
            EXPECT_FALSE(outcome.errors.contains("ThreadSanitizer")) << outcome.errors;
        }
    }
}
