#include "recorder/core/TakeDrafts.h"

#include "audio/base/TimeText.h"
#include "audio/codec/SoundFile.h"
#include "base/DraftFile.h"
#include "base/SafeFiles.h"
#include "recorder/core/CutOffRecording.h"
#include "take/files/TakeBackUps.h"
#include "take/files/TakeName.h"
#include "recorder/core/LengthMark.h"
#include "recorder/core/TakeSaveSteps.h"
#include "recorder/core/TakeStream.h"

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
        if (!isTakeFileName(target)) { // the name a take save gives, exactly
            keep(draft.left.path, QStringLiteral("the draft of %1, which is no take").arg(target));
            return;
        }
        if (!isWholeWav(draft.left.path)) {
            if (::unlink(QFile::encodeName(draft.left.path).constData()) == 0)
                m_result.removed << draft.left.path;
            return;
        }
        const bool tagged = isTaggedTakeFileName(target);
        const QString fileName = lineOfTakeFileName(target);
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
            // Duration may be missing. Refused again, it waits under a length mark.
            if (!storeDuration(fileName, duration, targetPath)) {
                auto mark = LengthMark::waiting(targetPath);
                if (!mark)
                    return;
                mark->leave();
            }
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
        if (storeDuration(fileName, duration, targetPath + (done ? QString() : QStringLiteral(" (") + done.reason() + ")")))
            steps.finish();
        else
            steps.leaveDurationWaiting();
    }

    // A recording whose Stop came before its draft was finished: sealed to its whole
    // frames, it is a whole draft (as of its last write) to be dealt with as any other.
    void sealStopped(const files::LeftDraft &left, std::vector<Draft> &drafts)
    {
        const auto info = statOf(left.path);
        if (!info)
            return;
        const auto frames = sealCutOffWav(left.path);
        if (!frames) {
            keep(left.path, QStringLiteral("no WAV header could be read in it"));
        } else if (*frames == 0) {
            if (::unlink(QFile::encodeName(left.path).constData()) == 0)
                m_result.removed << left.path;
        } else {
            drafts.push_back({left, *info});
        }
    }

    // A recording that never got its Stop: kept beside the take, never over it.
    void keepCutOff(const files::LeftDraft &left)
    {
        auto kept = keepCutOffRecording(left);
        if (!kept)
            keep(left.path, kept.reason());
        else if (kept->frames > 0)
            m_result.cutOff << kept->path;
        else
            m_result.removed << left.path;
    }

    // A save renamed its draft over `take` where no hidden second name could be made,
    // and may have been cut off before it stored the Duration, or the database refused
    // it: the length of the take in place is stored now.
    void storeMarkedLength(const QString &mark, const MarkedTake &marked)
    {
        const QString &take = marked.take;
        if (isWholeWav(take)) {
            // Refused again, the mark stays for the next try.
            auto length = lengthOf(take);
            if (length && !storeDuration(lineOfTakeFileName(QFileInfo(take).fileName()), *length, take, marked.durationRefused))
                return;
        }
        ::unlink(QFile::encodeName(mark).constData());
    }

    DraftRecovery result()
    {
        m_result.recovered.removeDuplicates();
        return m_result;
    }
    bool durationsWait() const { return m_waiting; }

private:
    static Result<QString> lengthOf(const QString &take)
    {
        auto sound = audio::readSoundFile(take.toStdString());
        if (!sound)
            return sound.error();
        return QString::fromStdString(audio::formatTime(sound->durationMs()));
    }

    void keep(const QString &path, const QString &why) { m_result.kept << path + QStringLiteral(": ") + why; }

    // False when the database refused the Duration: it waits then. Else `take` is
    // named as recovered, or as a Duration stored that had waited for the database.
    bool storeDuration(const QString &fileName, const QString &duration, const QString &take, bool hadWaited = false)
    {
        Status stored = m_durations ? m_durations->storeDuration(fileName, duration) : Status();
        if (!stored) {
            m_result.durationsWaiting << QStringLiteral("%1: its Duration %2 waits (%3)").arg(take, duration, stored.reason());
            m_waiting = true;
            return false;
        }
        if (hadWaited)
            m_result.durationsStored << QStringLiteral("%1: %2").arg(take, duration);
        else
            m_result.recovered << take;
        return true;
    }

    QString m_folder;
    DurationStore *m_durations;
    DraftRecovery m_result;
    bool m_waiting = false;
};

// The folders where a save of this run left a Duration waiting.
std::mutex g_waitingLock;
std::set<QString> g_durationsWaitIn;

void setDurationsWaiting(const QString &projectFolder, bool waiting)
{
    std::lock_guard lock(g_waitingLock);
    if (waiting)
        g_durationsWaitIn.insert(QDir::cleanPath(projectFolder));
    else
        g_durationsWaitIn.erase(QDir::cleanPath(projectFolder));
}

// Length marks and their takes in `projectFolder`; the other drafts go to `drafts`.
std::vector<std::pair<QString, MarkedTake>> sortLeftDrafts(const QString &projectFolder, std::vector<Draft> *drafts)
{
    std::vector<std::pair<QString, MarkedTake>> marks;
    for (files::LeftDraft &left : files::leftDrafts(projectFolder)) {
        if (TakeStream::holds(left.path))
            continue;
        if (const auto take = markedTake(left))
            marks.emplace_back(left.path, *take);
        else if (const auto info = statOf(left.path); info && drafts)
            drafts->push_back({std::move(left), *info});
    }
    return marks;
}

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
    const auto group = [&lines](const QString &heading, const QStringList &entries) {
        if (entries.isEmpty())
            return;
        if (!lines.isEmpty())
            lines << QString();
        lines << heading << entries;
    };
    group(QStringLiteral("A save that was cut off left whole takes. They are in place now:"), recovered);
    group(QStringLiteral("Drafts of a save that was cut off were kept:"), kept);
    group(QStringLiteral("Recordings cut off before their Stop are kept beside the takes, which they did not replace:"),
          cutOff);
    group(QStringLiteral("The settings database did not take the Duration of these takes. It waits, and is stored at "
                         "the next start or the next save into the folder:"),
          durationsWaiting);
    group(QStringLiteral("The Duration of these takes, which had waited for the settings database, is stored now:"),
          durationsStored);
    return lines.join(QLatin1Char('\n'));
}

QString DraftRecovery::title() const
{
    if (!recovered.isEmpty() || !kept.isEmpty() || !cutOff.isEmpty())
        return QStringLiteral("Takes Recovered");
    return durationsWaiting.isEmpty() ? QStringLiteral("Duration Stored") : QStringLiteral("Duration Not Stored");
}

void DraftRecovery::add(const DraftRecovery &other)
{
    recovered << other.recovered;
    kept << other.kept;
    removed << other.removed;
    cutOff << other.cutOff;
    durationsWaiting << other.durationsWaiting;
    durationsStored << other.durationsStored;
}

DraftRecovery recoverDrafts(const QString &projectFolder, DurationStore *durations)
{
    Recovery recovery(projectFolder, durations);
    for (const files::LeftDraft &left : files::leftGrowingDrafts(projectFolder)) {
        if (!TakeStream::holds(left.path))
            recovery.keepCutOff(left);
    }
    std::vector<Draft> drafts;
    const auto marks = sortLeftDrafts(projectFolder, &drafts);
    for (const files::LeftDraft &left : files::leftStoppedDrafts(projectFolder)) {
        if (!TakeStream::holds(left.path))
            recovery.sealStopped(left, drafts);
    }
    // Oldest first: of two drafts of one take the newer ends up in place.
    std::stable_sort(drafts.begin(), drafts.end(),
                     [](const Draft &a, const Draft &b) { return newer(b.info, a.info); });
    for (const Draft &draft : drafts)
        recovery.deal(draft);
    // After the drafts: a take a draft replaced just now has its length stored anyway.
    for (const auto &[mark, marked] : marks)
        recovery.storeMarkedLength(mark, marked);
    setDurationsWaiting(projectFolder, recovery.durationsWait());
    return recovery.result();
}

void noteDurationWaiting(const QString &projectFolder)
{
    setDurationsWaiting(projectFolder, true);
}

bool storeWaitingDurations(const QString &projectFolder, DurationStore &durations)
{
    {
        std::lock_guard lock(g_waitingLock);
        if (!g_durationsWaitIn.count(QDir::cleanPath(projectFolder)))
            return true;
    }
    Recovery recovery(projectFolder, &durations);
    for (const auto &[mark, marked] : sortLeftDrafts(projectFolder, nullptr))
        recovery.storeMarkedLength(mark, marked);
    setDurationsWaiting(projectFolder, recovery.durationsWait());
    return !recovery.durationsWait();
}

QStringList takesWithDurationWaiting()
{
    std::set<QString> folders;
    {
        std::lock_guard lock(g_waitingLock);
        folders = g_durationsWaitIn;
    }
    QStringList takes;
    for (const QString &folder : folders)
        for (const auto &mark : sortLeftDrafts(folder, nullptr))
            takes << mark.second.take;
    takes.removeDuplicates();
    return takes;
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
