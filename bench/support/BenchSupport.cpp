#include "BenchSupport.h"

#include <QFile>

#include <sqlite3.h>

#include <cstring>

namespace orv::bench {

namespace {

int positive(const QByteArray &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value > 0 ? value : 0;
}

} // namespace

QString sourceDir()
{
    const QByteArray fromEnv = qgetenv("ORV_SOURCE_DIR");
    return fromEnv.isEmpty() ? QString::fromUtf8(ORV_SOURCE_DIR_BUILT) : QString::fromUtf8(fromEnv);
}

QString fixturePath(const QString &relative) { return sourceDir() + QStringLiteral("/tests/fixtures/") + relative; }

QString execSql(const QString &dbPath, const QString &sql)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(dbPath).constData(), &db) != SQLITE_OK) {
        const QString reason = QString::fromUtf8(sqlite3_errmsg(db));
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
    QFile script(sourceDir() + QStringLiteral("/data/orvane.sql"));
    if (!script.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read ") + script.fileName();
    QFile::remove(dbPath);
    return execSql(dbPath, QString::fromUtf8(script.readAll()));
}

int countSetting(int &argc, char **argv, const char *name, const char *variable, int fallback)
{
    const QByteArray prefix = QByteArray("--") + name + '=';
    int found = 0;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix.constData(), size_t(prefix.size())) == 0)
            found = positive(QByteArray(argv[i] + prefix.size()));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    if (found > 0)
        return found;
    if (const int fromEnv = positive(qgetenv(variable)); fromEnv > 0)
        return fromEnv;
    return fallback;
}

} // namespace orv::bench
