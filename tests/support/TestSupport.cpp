#include "TestSupport.h"

#include <QFile>
#include <sqlite3.h>

namespace orv::test {

QString sourceDir()
{
    const QByteArray fromEnv = qgetenv("ORV_SOURCE_DIR");
    return fromEnv.isEmpty() ? QString::fromUtf8(ORV_SOURCE_DIR_BUILT) : QString::fromUtf8(fromEnv);
}

QString fixturePath(const QString &relative)
{
    return sourceDir() + "/tests/fixtures/" + relative;
}

QString execSql(const QString &dbPath, const QString &sql)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(dbPath).constData(), &db) != SQLITE_OK) {
        QString reason = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return reason;
    }
    char *message = nullptr;
    QString reason;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        reason = QString::fromUtf8(message ? message : "unknown SQLite error");
        sqlite3_free(message);
    }
    sqlite3_close(db);
    return reason;
}

QString makeSettingsDb(const QString &dbPath)
{
    QFile script(sourceDir() + "/data/orvane.sql");
    if (!script.open(QIODevice::ReadOnly))
        return "cannot read " + script.fileName();
    QFile::remove(dbPath);
    return execSql(dbPath, QString::fromUtf8(script.readAll()));
}

} // namespace orv::test
