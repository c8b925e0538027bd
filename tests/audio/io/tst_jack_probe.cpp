// Whether a JACK server answers, asked through the probe helper: the real helper against
// the server of `make test` and against a name no server has, and stand-ins for the
// helper that answer yes, no, never, or are not there.

#include "JackTestServer.h"

#include "audio/io/JackProbe.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <string>

#include <signal.h>

#include "QStringPrinting.h"

namespace orv::audio::io {
namespace {

constexpr std::chrono::seconds kEventDeadline{30};

// A shell script standing in for the helper.
std::string standIn(const QTemporaryDir &dir, const char *name, const QByteArray &body)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + body + "\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path.toStdString();
}

// The probe's answer, or a failure of the test when it gives none within the deadline.
Result<JackAnswer> askWithin(const JackProbe &probe, const std::function<void()> &onHang = {})
{
    auto asked = std::async(std::launch::async, [&probe] { return probe.ask(); });
    if (asked.wait_for(kEventDeadline) != std::future_status::ready) {
        ADD_FAILURE() << "the probe gave no answer";
        if (onHang)
            onHang();
    }
    return asked.get();
}

TEST(JackProbe, TheHelperBesideTheProgramFindsTheRunningServer)
{
    test::requireJackOrSkip();
    const JackProbe probe = JackProbe::besideProgram();
    EXPECT_TRUE(probe.program().ends_with("/orvane-jack-probe")) << probe.program();
    const auto answer = askWithin(probe);
    ASSERT_TRUE(answer.ok()) << answer.reason();
    EXPECT_EQ(*answer, JackAnswer::Answers);
}

TEST(JackProbe, TheHelperNeverStartsAServerThatIsNotRunning)
{
    const char *own = std::getenv("JACK_DEFAULT_SERVER");
    const std::string kept = own ? own : "";
    ::setenv("JACK_DEFAULT_SERVER", ("orvane-no-such-server-" + std::to_string(::getpid())).c_str(), 1);
    const auto answer = askWithin(JackProbe::besideProgram());
    own ? ::setenv("JACK_DEFAULT_SERVER", kept.c_str(), 1) : ::unsetenv("JACK_DEFAULT_SERVER");
    ASSERT_TRUE(answer.ok()) << answer.reason();
    EXPECT_EQ(*answer, JackAnswer::Silent);
}

TEST(JackProbe, TheHelpersExitIsTheAnswer)
{
    QTemporaryDir dir;
    EXPECT_EQ(*askWithin(JackProbe(standIn(dir, "yes", "exit 0"))), JackAnswer::Answers);
    EXPECT_EQ(*askWithin(JackProbe(standIn(dir, "no", "exit 1"))), JackAnswer::Silent);
    EXPECT_EQ(*askWithin(JackProbe(standIn(dir, "killed", "kill -9 $$"))), JackAnswer::Silent);
}

TEST(JackProbe, AHelperThatHangsIsKilledAtTheDeadlineAndCountsAsNoAnswer)
{
    QTemporaryDir dir;
    const QString pidFile = dir.filePath("pid");
    const JackProbe probe(standIn(dir, "hangs", "echo $$ > '" + pidFile.toUtf8() + "'\nexec sleep 600"),
                          std::chrono::milliseconds(300));
    const auto helperPid = [&] {
        QFile file(pidFile);
        return file.open(QIODevice::ReadOnly) ? pid_t(file.readAll().trimmed().toInt()) : pid_t(0);
    };
    const auto answer = askWithin(probe, [&] {
        if (helperPid() > 0)
            ::kill(helperPid(), SIGKILL);
    });
    ASSERT_TRUE(answer.ok()) << answer.reason();
    EXPECT_EQ(*answer, JackAnswer::Silent);
    // The helper is gone: reaped, not left running beside the program.
    ASSERT_GT(helperPid(), 0);
    EXPECT_NE(::kill(helperPid(), 0), 0);
}

TEST(JackProbe, AMissingHelperIsAFailureThatNamesIt)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("orvane-jack-probe").toStdString();
    const auto answer = JackProbe(path).ask();
    ASSERT_FALSE(answer.ok());
    EXPECT_TRUE(answer.reason().contains(QString::fromStdString(path))) << answer.reason();
    EXPECT_TRUE(answer.reason().contains("install the program again")) << answer.reason();
}

} // namespace
} // namespace orv::audio::io
