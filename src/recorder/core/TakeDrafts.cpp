#include "recorder/core/TakeDrafts.h"

#include "audio/base/TimeText.h"
#include "audio/codec/SoundFile.h"
#include "base/DraftFile.h"
#include "base/SafeFiles.h"
#include "take/files/TakeBackUps.h"
#include "recorder/core/TakeLengthMark.h"
#include "recorder/core/TakeSaveSteps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <set>

namespace orv::take {

namespace {

const QString kTagPrefix = QStringLiteral("TAG_");
const QString kWav = QStringLiteral(".wav");

std::optional<struct stat> statOf(const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return info;
}

bool newer(const struct stat &a, const struct stat &b)
{
    return a.st_mtim.tv_sec != b.st_mtim.tv_sec ? a.st_mtim.tv_sec > b.st_mtim.tv_sec
                                                : a.st_mtim.tv_nsec > b.st_mtim.tv_nsec;
}

// The newest of the line's take files, if it has one.
std::optional<struct stat> newestTake(const TakePaths &paths)
{
    std::optional<struct stat> newest;
    for (const QString *take : {&paths.wav, &paths.tag}) {
        const auto info = statOf(*take);
        if (info && (!newest || newer(*info, *newest)))
            newest = info;
    }
    return newest;
}

struct Draft {
    files::LeftDraft left;
    struct stat info;
};

class Recovery {
public:
    Recovery(const QString &folder, DurationStore *durations) : m_folder(folder), m_durations(durations) {}

    void deal(const Draft &draft)
    {
        const QString &target = draft.left.target;
        if (!target.endsWith(kWav)) { // the name a take save gives, exactly
            keep(draft.left.path, QStringLiteral("the draft of %1, which is no take").arg(target));
            return;
        }
        if (!isWholeWav(draft.left.path)) {
            if (::unlink(QFile::encodeName(draft.left.path).constData()) == 0)
                m_result.removed << draft.left.path;
            return;
        }
        const bool tagged = target.startsWith(kTagPrefix);
        const QString fileName = lineOf(target);
        auto paths = takePaths(m_folder, fileName);
        if (!paths) {
            keep(draft.left.path, paths.reason());
            return;
        }
        auto length = lengthOf(draft.left.path);
        if (!length) {
            keep(draft.left.path, length.reason());
            return;
        }
        const QString &duration = *length;
        const QString &targetPath = paths->target(tagged);
        const auto inPlace = statOf(targetPath);
        if (inPlace && inPlace->st_dev == draft.info.st_dev && inPlace->st_ino == draft.info.st_ino) {
            // The save placed this very file and was cut off before its end: only the
            // Duration may be missing.
            storeDuration(fileName, duration, targetPath);
            ::unlink(QFile::encodeName(draft.left.path).constData());
            return;
        }
        if (const auto take = newestTake(*paths); take && !newer(draft.info, *take)) {
            auto moved = moveToBackUps(*paths, draft.left.path);
            if (moved)
                keep(*moved, QStringLiteral("older than the take of line \"%1\"").arg(fileName));
            else
                keep(draft.left.path, moved.reason());
            return;
        }
        TakeSaveSteps steps(*paths, tagged);
        Status done = steps.backUpEarlier(KeptAs::SameFileOrCopy); // the cut-off save may have kept it
        if (done)
            done = steps.place(draft.left.path);
        if (!steps.placed()) {
            steps.undo(); // the draft stays as it is
            keep(draft.left.path, done.reason());
            return;
        }
        // The newest whole take is under its name now: a later step's failure is told, not undone.
        storeDuration(fileName, duration, targetPath + (done ? QString() : QStringLiteral(" (") + done.reason() + ")"));
        steps.finish();
    }

    // A save renamed its draft over `take` where no hidden second name could be made,
    // and may have been cut off before it stored the Duration: the length of the take
    // in place is stored now.
    void storeMarkedLength(const QString &mark, const QString &take)
    {
        if (isWholeWav(take)) {
            if (auto length = lengthOf(take))
                storeDuration(lineOf(QFileInfo(take).fileName()), *length, take);
        }
        ::unlink(QFile::encodeName(mark).constData());
    }

    DraftRecovery result()
    {
        m_result.recovered.removeDuplicates();
        return m_result;
    }

private:
    // The FileName of the line whose take is named `target` ("<FileName>.wav", "TAG_<FileName>.wav").
    static QString lineOf(const QString &target)
    {
        return target.mid(target.startsWith(kTagPrefix) ? kTagPrefix.size() : 0).chopped(kWav.size());
    }

    static Result<QString> lengthOf(const QString &take)
    {
        auto sound = audio::readSoundFile(take.toStdString());
        if (!sound)
            return sound.error();
        return QString::fromStdString(audio::formatTime(sound->durationMs()));
    }

    void keep(const QString &path, const QString &why) { m_result.kept << path + QStringLiteral(": ") + why; }

    void storeDuration(const QString &fileName, const QString &duration, QString recovered)
    {
        if (m_durations) {
            if (Status stored = m_durations->storeDuration(fileName, duration); !stored)
                recovered += QStringLiteral(" (its Duration %1 was not stored: %2)").arg(duration, stored.reason());
        }
        m_result.recovered << recovered;
    }

    QString m_folder;
    DurationStore *m_durations;
    DraftRecovery m_result;
};

quint32 le32(const char *bytes)
{
    return qFromLittleEndian<quint32>(bytes);
}

} // namespace

bool isWholeWav(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    const QByteArray header = file.read(12);
    if (header.size() != 12 || !header.startsWith("RIFF") || header.mid(8, 4) != "WAVE"
        || qint64(le32(header.constData() + 4)) + 8 != size)
        return false;
    bool format = false;
    bool data = false;
    qint64 at = 12;
    while (at + 8 <= size) {
        if (!file.seek(at))
            return false;
        const QByteArray chunk = file.read(8);
        if (chunk.size() != 8)
            return false;
        const qint64 length = le32(chunk.constData() + 4);
        const qint64 end = at + 8 + length;
        if (end > size)
            return false;
        format = format || chunk.startsWith("fmt ");
        data = data || (chunk.startsWith("data") && length > 0);
        at = end + (length % 2 != 0 && end < size ? 1 : 0); // chunks are padded to an even length
    }
    return format && data && at == size;
}

QString DraftRecovery::message() const
{
    QStringList lines;
    if (!recovered.isEmpty())
        lines << QStringLiteral("A save that was cut off left whole takes. They are in place now:") << recovered;
    if (!recovered.isEmpty() && !kept.isEmpty())
        lines << QString();
    if (!kept.isEmpty())
        lines << QStringLiteral("Drafts of a save that was cut off were kept:") << kept;
    return lines.join(QLatin1Char('\n'));
}

DraftRecovery recoverDrafts(const QString &projectFolder, DurationStore *durations)
{
    std::vector<Draft> drafts;
    std::vector<std::pair<QString, QString>> marks; // a length mark and its take
    for (files::LeftDraft &left : files::leftDrafts(projectFolder)) {
        if (const auto take = markedTake(left))
            marks.emplace_back(left.path, *take);
        else if (const auto info = statOf(left.path))
            drafts.push_back({std::move(left), *info});
    }
    // Oldest first: of two drafts of one take the newer ends up in place.
    std::stable_sort(drafts.begin(), drafts.end(),
                     [](const Draft &a, const Draft &b) { return newer(b.info, a.info); });
    Recovery recovery(projectFolder, durations);
    for (const Draft &draft : drafts)
        recovery.deal(draft);
    // After the drafts: a take a draft replaced just now has its length stored anyway.
    for (const auto &[mark, take] : marks)
        recovery.storeMarkedLength(mark, take);
    return recovery.result();
}

DraftRecovery recoverDraftsOnce(const QString &projectFolder, DurationStore *durations)
{
    static std::mutex guard;
    static std::set<QString> dealtWith;
    std::lock_guard lock(guard);
    if (!dealtWith.insert(QDir::cleanPath(projectFolder)).second)
        return {};
    return recoverDrafts(projectFolder, durations);
}

} // namespace orv::take
