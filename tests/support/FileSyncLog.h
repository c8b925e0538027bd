#pragma once
// The file-sync recorder (FileSyncs.c) seen from a test whose CTest entry preloads it
// (orv_preload_file_syncs): from construction to destruction, every fsync, fdatasync,
// rename and hard link of the process and of the children it forks, in order.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <dlfcn.h>

namespace orv::test {

class FileSyncLog {
public:
    FileSyncLog() { recordTo(QFile::encodeName(m_path)); }
    ~FileSyncLog() { recordTo(QByteArray()); }
    FileSyncLog(const FileSyncLog &) = delete;
    FileSyncLog &operator=(const FileSyncLog &) = delete;

    // False when the recorder is not preloaded: then nothing is ever seen.
    static bool preloaded() { return recorder() != nullptr; }

    // "fsync <path>", "fdatasync <path>", "rename <from> -> <to>", "link <from> -> <to>";
    // a descriptor's path as the system gives it (symbolic links resolved).
    QStringList calls() const
    {
        QFile log(m_path);
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Where in `calls`, from `from` on, `path` is first flushed (fsync or fdatasync; for a
    // database also its journal); -1 when it is not.
    static int flushOf(const QStringList &calls, const QString &path, int from = 0)
    {
        const QFileInfo file(path);
        const QString seen = QDir(file.absolutePath()).canonicalPath() + QLatin1Char('/') + file.fileName();
        const QRegularExpression flush(QStringLiteral("^(fsync|fdatasync) ") + QRegularExpression::escape(seen)
                                       + QStringLiteral("(-journal|-wal)?$"));
        return int(calls.indexOf(flush, from));
    }

    // The calls one a line, for a failure's message.
    static QString shown(const QStringList &calls) { return QLatin1Char('\n') + calls.join(QLatin1Char('\n')); }

private:
    using RecordTo = void (*)(const char *);
    static RecordTo recorder() { return reinterpret_cast<RecordTo>(::dlsym(RTLD_DEFAULT, "orv_file_syncs_record_to")); }
    static void recordTo(const QByteArray &path)
    {
        if (RecordTo record = recorder())
            record(path.constData());
    }

    QTemporaryDir m_dir;
    QString m_path = m_dir.filePath(QStringLiteral("syncs.log"));
};

} // namespace orv::test
