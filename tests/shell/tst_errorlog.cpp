/*
 * Checks the error log through its free functions: setLogFolder picks the folder that holds
 * Error.log, Write_Log appends one CR LF line and returns whether it was written, and fatalMessage
 * joins a label, a description and a line number. The folder must be set before writing, because
 * readLog reads Error.log from that same folder.
 */
#include "shell/core/ErrorLog.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv::shell;

namespace {

QByteArray readLog(const QTemporaryDir &dir)
{
    QFile log(dir.filePath("Error.log"));
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

} // namespace

TEST(WriteLog, StampsTextButNotBlankLines)
{
    QTemporaryDir dir;
    setLogFolder(dir.path());
    ASSERT_TRUE(Write_Log("Program launched"));
    ASSERT_TRUE(Write_Log(""));
    ASSERT_TRUE(Write_Log("   "));
    ASSERT_TRUE(Write_Log("  padded  "));
    const QList<QByteArray> lines = readLog(dir).split('\n');
    ASSERT_EQ(lines.size(), 5); // four lines and the end after the last CR LF
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d Program launched\r$").match(QString(lines[0])).hasMatch());
    // Empty and space-only text gets no "HH:MM " stamp, and its spaces are kept.
    EXPECT_EQ(lines[1], "\r");
    EXPECT_EQ(lines[2], "   \r");
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d   padded  \r$").match(QString(lines[3])).hasMatch());
}

TEST(WriteLog, UnwritableFolderIsReportedNotFatal)
{
    setLogFolder("/nonexistent-folder-for-orvane-tests");
    EXPECT_FALSE(Write_Log("lost"));
}

TEST(FatalMessage, LabelDescriptionAndLine)
{
    EXPECT_EQ(fatalMessage("frmFrame.MDIForm_Load: ", "Invalid use of Null", 3),
              "frmFrame.MDIForm_Load: Invalid use of Null, Line 3");
}
