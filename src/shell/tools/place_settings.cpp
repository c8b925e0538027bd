// Build step, standing in for an installer: places the delivered settings database
// (made from data/orvane.sql) and the settings file beside the program, but only
// when they are not there yet, so a user's own settings are never overwritten.
// A newly placed database opens on the welcome script (data/welcome.sql), whose
// project folder "Welcome" is made beside the program.
//
//   orvane-place-settings <orvane.sql> <welcome.sql> <Orvane.ini> <program folder>

#include "base/DraftFile.h"
#include "base/SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kWelcomeFolder = QStringLiteral("Welcome");

void complain(const QString &text) { std::fprintf(stderr, "%s\n", qPrintable(text)); }

bool runScript(sqlite3 *db, const QString &path, QString &why)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    char *message = nullptr;
    if (sqlite3_exec(db, in.readAll().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        why = QStringLiteral("%1: %2").arg(path, QString::fromUtf8(message ? message : sqlite3_errmsg(db)));
        sqlite3_free(message);
        return false;
    }
    return true;
}

// The settings and the welcome script, then the current script's folder: the
// welcome project folder beside the program.
bool fillDatabase(sqlite3 *db, const QStringList &scripts, const QString &projectFolder, QString &why)
{
    for (const QString &script : scripts)
        if (!runScript(db, script, why))
            return false;
    sqlite3_stmt *update = nullptr;
    const QByteArray folder = projectFolder.toUtf8();
    const bool ok = sqlite3_prepare_v2(db, "UPDATE Admin SET F3 = ?1 WHERE F1 = 3", -1, &update, nullptr) == SQLITE_OK
                    && sqlite3_bind_text(update, 1, folder.constData(), int(folder.size()), SQLITE_TRANSIENT) == SQLITE_OK
                    && sqlite3_step(update) == SQLITE_DONE && sqlite3_changes(db) == 1;
    if (!ok)
        why = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(update);
    return ok;
}

bool placeDatabase(const QStringList &scripts, const QString &target, const QString &projectFolder)
{
    // Made whole under another name first, so a failure never leaves half a database.
    const QString temp = target + QStringLiteral(".new");
    QFile::remove(temp);
    sqlite3 *db = nullptr;
    QString why;
    bool ok = sqlite3_open(QFile::encodeName(temp).constData(), &db) == SQLITE_OK;
    if (!ok)
        why = QString::fromUtf8(sqlite3_errmsg(db));
    ok = ok && fillDatabase(db, scripts, projectFolder, why);
    sqlite3_close(db);
    if (ok) {
        const orv::Status moved = orv::files::moveWithoutReplacing(temp, target);
        ok = moved.ok();
        if (!ok)
            why = moved.reason();
    }
    if (!ok) {
        complain(QStringLiteral("cannot create %1: %2").arg(target, why));
        QFile::remove(temp);
    }
    return ok;
}

// The settings file holds secrets: it is owner-only from its first byte.
bool placeOwnerOnly(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        complain(QStringLiteral("cannot read %1").arg(source));
        return false;
    }
    const QByteArray content = in.readAll();
    const mode_t previous = ::umask(077);
    auto draft = orv::files::DraftFile::beside(target);
    ::umask(previous);
    orv::Status placed = draft ? orv::Status{} : orv::Status(draft.error());
    if (placed && ::write(draft->fd(), content.constData(), size_t(content.size())) != content.size())
        placed = orv::fail(orv::files::systemFailure("Writing", target, errno));
    if (placed)
        placed = draft->place(target, false);
    if (!placed)
        complain(QStringLiteral("cannot place %1: %2").arg(target, placed.reason()));
    return placed.ok();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <orvane.sql> <welcome.sql> <Orvane.ini> <program folder>\n", argv[0]);
        return 2;
    }
    const QStringList scripts{QFile::decodeName(argv[1]), QFile::decodeName(argv[2])};
    const QString iniPath = QFile::decodeName(argv[3]);
    const QDir folder(QFileInfo(QFile::decodeName(argv[4])).absoluteFilePath());
    if (!folder.mkpath(QStringLiteral("."))) {
        complain(QStringLiteral("cannot make %1").arg(folder.path()));
        return 1;
    }

    const QString database = folder.filePath(QStringLiteral("Orvane.mdb"));
    if (!QFileInfo::exists(database)) {
        const QString project = QDir::cleanPath(folder.filePath(kWelcomeFolder));
        if (!folder.mkpath(kWelcomeFolder)) {
            complain(QStringLiteral("cannot make %1").arg(project));
            return 1;
        }
        if (!placeDatabase(scripts, database, project))
            return 1;
    }

    const QString settings = folder.filePath(QStringLiteral("Orvane.ini"));
    if (!QFileInfo::exists(settings) && !placeOwnerOnly(iniPath, settings))
        return 1;
    // Also when an earlier placement left it readable to others.
    if (::chmod(QFile::encodeName(settings).constData(), 0600) != 0) {
        complain(QStringLiteral("cannot make %1 owner-only: %2").arg(settings, QString::fromLocal8Bit(std::strerror(errno))));
        return 1;
    }
    return 0;
}
