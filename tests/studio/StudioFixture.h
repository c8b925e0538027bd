/*
 * Gives each test a temporary folder holding a fresh Orvane.mdb and an empty project folder.
 * Helpers build Script lines, replace the Script table, create empty take files and run SQL, each
 * stopping the run with qFatal on failure.
 */
#pragma once
// A scratch folder with a fresh settings database and a Script table of given lines.

#include "TestSupport.h"
#include "shell/core/SettingsDb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace orv::studio::test {

inline shell::ScriptLine line(double sort, const QString &name, const QString &content = {})
{
    shell::ScriptLine l;
    l.sort = sort;
    l.fileName = name;
    // An empty content becomes "Text of " followed by the name.
    l.content = content.isEmpty() ? QStringLiteral("Text of ") + name : content;
    return l;
}

inline std::vector<shell::ScriptLine> numberedLines(int count, const QString &prefix = QStringLiteral("Line_"))
{
    std::vector<shell::ScriptLine> lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back(line(i, prefix + QString::number(i).rightJustified(5, QLatin1Char('0'))));
    return lines;
}

struct StudioFixture {
    QTemporaryDir dir;
    // Members initialise in declaration order: dir exists before both paths are taken from it, and
    // db is built on dbPath before the constructor body makes the file.
    QString dbPath = dir.filePath(QStringLiteral("Orvane.mdb"));
    QString projectFolder = dir.filePath(QStringLiteral("project"));
    shell::SettingsDb db{dbPath};

    StudioFixture()
    {
        const QString made = orv::test::makeSettingsDb(dbPath);
        if (!made.isEmpty())
            qFatal("settings database: %s", qPrintable(made));
        QDir().mkpath(projectFolder);
    }

    void setScript(const std::vector<shell::ScriptLine> &lines) const
    {
        if (auto status = db.replaceScript(lines); !status)
            qFatal("script: %s", qPrintable(status.reason()));
    }

    void touchTake(const QString &fileName) const
    {
        QFile file(projectFolder + QLatin1Char('/') + fileName);
        // Opening for writing creates an empty file, which closes when file goes out of scope.
        file.open(QIODevice::WriteOnly);
    }

    void sql(const QString &statement) const
    {
        const QString failed = orv::test::execSql(dbPath, statement);
        if (!failed.isEmpty())
            qFatal("sql: %s", qPrintable(failed));
    }
};

} // namespace orv::studio::test
