#include "recorder/core/TakeDrafts.h"

#include "audio/base/TimeText.h"
#include "audio/codec/SoundFile.h"
#include "audio/codec/SoundReader.h"
#include "base/DraftFile.h"
#include "base/RegularFile.h"
#include "base/SafeFiles.h"
#include "recorder/core/CutOffRecording.h"
#include "take/files/TakeBackUps.h"
#include "take/files/TakeName.h"
#include "recorder/core/LengthMark.h"
#include "recorder/core/TakeSaveSteps.h"
#include "recorder/core/WavLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <set>

namespace orv::take {

namespace {

using files::RegularFile;

// The most files the box names; it counts the rest.
constexpr int kMostNamed = 20;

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
    bool stopped = false; // a recording's draft that got its Stop: sealed before it is dealt with
};

// The draft at `path`, opened and locked, when it is a regular file no program writes
// or holds (their drafts are locked) and the name still holds it; else nothing, and the
// draft is left alone. A draft that cannot be opened is named in `refused`.
std::optional<RegularFile> claimDraft(const QString &path, RegularFile::Access access, QStringList *refused)
{
    auto file = RegularFile::open(path, access);
    if (!file) {
        if (refused && files::entryExists(path))
            *refused << path + QStringLiteral(": ") + file.reason();
        return std::nullopt;
    }
    if (!file->lock() || !file->isStillNamed())
        return std::nullopt;
    return std::move(*file);
}

enum class Judged { Whole, Torn, Unknown };

// Whether a complete draft is a whole WAV, torn (a save cut off while writing it), or
// beyond what can be judged without doubt (its header too long to walk, its size past
// what a RIFF header tells, a read refused): kept then.
Judged judge(RegularFile &file, std::optional<WavLayout> *whole = nullptr)
{
    const LayoutRead read = layoutOf(file, false);
    const bool past4GiB = file.size() - 8 > kMostRiffBytes;
    if (!read.layout)
        return read.fault == LayoutFault::TooMany || read.fault == LayoutFault::Unreadable ? Judged::Unknown
                                                                                          : Judged::Torn;
    const WavLayout &layout = *read.layout;
    if (layout.hasFormatAndData() && layout.dataSize > 0 && layout.chunksEndAtFileEnd
        && layout.riffSize == file.size() - 8) {
        if (whole)
            *whole = layout;
        return Judged::Whole;
    }
    return past4GiB && !layout.rf64 ? Judged::Unknown : Judged::Torn;
}

// The take's length as its header tells it, in the Duration's form.
QString durationOf(const WavLayout &layout)
{
    const int64_t frames = layout.dataSize / layout.frameBytes;
    return QString::fromStdString(audio::formatTime(frames * 1000 / layout.sampleRate));
}

// Each control or format character of a name as \xNN, so the box shows what is there:
// a right-to-left override would show "X<RLO>gnp.wav" as "Xvaw.png".
QString shown(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        const bool unseen = c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
        out += unseen ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0')) : QString(c);
    }
    return out;
}

// Why the program's own sound reader, the one that plays takes, cannot read `file`; none
// when it reads its first frames. A whole WAV may still be one no player takes (no
// channels, a thousand of them, its format after its data).
Status soundReadable(const RegularFile &file)
{
    // Named by its file name alone: the box names its folder already.
    auto reader = audio::SoundReader::open(file.fd(), QFileInfo(file.path()).fileName().toStdString());
    if (!reader)
        return reader.error();
    constexpr int64_t kFrames = 256;
    std::vector<float> first(size_t(kFrames * reader->channels()));
    if (reader->read(first.data(), kFrames) <= 0)
        return fail(QStringLiteral("no sound can be read from it"));
    return {};
}

// Which list a stored Duration goes to.
enum class Stored {
    Recovered,  // a draft put in place just now
    HadWaited,  // the database had refused it
    WasMissing, // the take was in place already; its save was cut off, perhaps before the Duration
};

class Recovery {
public:
    Recovery(const QString &folder, DurationStore *durations) : m_folder(folder), m_durations(durations) {}

    void deal(const Draft &draft, RegularFile &file)
    {
        const QString &target = draft.left.target;
        if (!isTakeFileName(target)) { // the name a take save gives, exactly
            keep(draft.left.path, QStringLiteral("the draft of %1, which is no take").arg(target));
            return;
        }
        std::optional<WavLayout> whole;
        const Judged judged = judge(file, &whole);
        if (judged != Judged::Whole) {
            if (file.hasOtherNames())
                keep(draft.left.path, otherNames());
            else if (judged == Judged::Unknown)
                keep(draft.left.path, QStringLiteral("it could not be judged whole or torn"));
            else if (::unlink(QFile::encodeName(draft.left.path).constData()) == 0)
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
        const QString duration = durationOf(*whole);
        const QString &targetPath = paths->target(tagged);
        const auto inPlace = statOf(targetPath);
        if (inPlace && inPlace->st_dev == file.info().st_dev && inPlace->st_ino == file.info().st_ino) {
            // The save placed this very file and was cut off before its end: only the
            // Duration may be missing. Refused again, it waits under a length mark.
            if (!storeDuration(fileName, duration, targetPath, Stored::WasMissing)) {
                auto mark = LengthMark::waiting(targetPath);
                if (!mark)
                    return;
                mark->leave();
            }
            ::unlink(QFile::encodeName(draft.left.path).constData());
            return;
        }
        if (file.hasOtherNames()) { // placed, it would be a second name of a file elsewhere
            keep(draft.left.path, otherNames());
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
        if (Status readable = soundReadable(file); !readable) {
            keep(draft.left.path,
                 QStringLiteral("it is not a sound this program can read, so the take stays: %1")
                     .arg(readable.reason()));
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

    // A recording whose Stop came before its draft was finished, sealed to its whole
    // frames: true when it is a whole draft now (as of its last write), to be dealt with
    // as any other. One whose header tells more than it holds was cut short after its
    // Stop and is kept beside the take, as a recording cut off. A draft another program holds, one with another name, one of a name
    // no take has and one that cannot be sealed are left as they are, never written.
    bool sealStopped(const files::LeftDraft &left)
    {
        auto file = claimDraft(left.path, RegularFile::Access::ReadWrite, &m_refused);
        if (!file)
            return false;
        if (file->hasOtherNames()) {
            keep(left.path, otherNames());
            return false;
        }
        if (!isTakeFileName(left.target)) {
            keep(left.path, QStringLiteral("the draft of %1, which is no take").arg(left.target));
            return false;
        }
        if (Status usable = checkFileName(lineOfTakeFileName(left.target)); !usable) {
            keep(left.path, usable.reason());
            return false;
        }
        if (isCutShort(*file)) { // the disk refused part of it after its Stop
            keepCutOff(left, *file, &m_result.refused);
            return false;
        }
        const auto frames = sealCutOffWav(*file);
        if (!frames) {
            keep(left.path, frames.reason());
            return false;
        }
        if (*frames == 0) { // a Stop before its first whole frame: nothing to keep
            if (::unlink(QFile::encodeName(left.path).constData()) == 0)
                m_result.removed << left.path;
            return false;
        }
        return true;
    }

    // A recording that never got its Stop, or one the disk refused: kept beside the
    // take, never over it, and named in `named`.
    void keepCutOff(const files::LeftDraft &left, RegularFile &file, QStringList *named)
    {
        auto kept = keepCutOffRecording(left, file);
        if (!kept)
            keep(left.path, kept.reason());
        else if (kept->frames > 0)
            *named << kept->path;
        else
            m_result.cutOffEmpty << left.path;
    }

    QStringList *cutOff() { return &m_result.cutOff; }
    QStringList *refused() { return &m_result.refused; }

    // A save renamed its draft over `take` where no hidden second name could be made,
    // and may have been cut off before it stored the Duration, or the database refused
    // it: the length of the take in place is stored now.
    void storeMarkedLength(const QString &mark, const MarkedTake &marked)
    {
        const QString &take = marked.take;
        const auto claimed = claimDraft(mark, RegularFile::Access::Read, nullptr);
        if (!claimed)
            return; // a save of a running program holds it
        std::optional<WavLayout> whole;
        if (auto file = RegularFile::open(take, RegularFile::Access::Read); file && judge(*file, &whole) == Judged::Whole) {
            // Refused again, the mark stays for the next try.
            if (!storeDuration(lineOfTakeFileName(QFileInfo(take).fileName()), durationOf(*whole), take,
                               marked.durationRefused ? Stored::HadWaited : Stored::WasMissing))
                return;
        }
        ::unlink(QFile::encodeName(mark).constData());
    }

    // Where the drafts that cannot be opened are named, left as they are.
    QStringList *unopened() { return &m_refused; }

    DraftRecovery result()
    {
        m_result.recovered.removeDuplicates();
        m_result.kept << m_refused;
        return m_result;
    }
    bool durationsWait() const { return m_waiting; }

private:
    static QString otherNames() { return QStringLiteral("it has another name too (a hard link), so it is not placed"); }

    void keep(const QString &path, const QString &why) { m_result.kept << path + QStringLiteral(": ") + why; }

    // False when the database refused the Duration: it waits then. Else `take` is
    // named in the list `how` says.
    bool storeDuration(const QString &fileName, const QString &duration, const QString &take,
                       Stored how = Stored::Recovered)
    {
        Status stored = m_durations ? m_durations->storeDuration(fileName, duration) : Status();
        if (!stored) {
            m_result.durationsWaiting << QStringLiteral("%1: its Duration %2 waits (%3)").arg(take, duration, stored.reason());
            m_waiting = true;
            return false;
        }
        if (how == Stored::HadWaited)
            m_result.durationsStored << QStringLiteral("%1: %2").arg(take, duration);
        else if (how == Stored::WasMissing)
            m_result.durationsFilledIn << QStringLiteral("%1: %2").arg(take, duration);
        else
            m_result.recovered << take;
        return true;
    }

    QString m_folder;
    DurationStore *m_durations;
    DraftRecovery m_result;
    QStringList m_refused;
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
        if (const auto take = markedTake(left))
            marks.emplace_back(left.path, *take);
        else if (const auto info = statOf(left.path); info && drafts)
            drafts->push_back({std::move(left), *info});
    }
    return marks;
}

} // namespace

bool isWholeWav(files::RegularFile &file)
{
    return judge(file) == Judged::Whole;
}

bool isWholeWav(const QString &path)
{
    auto file = RegularFile::open(path, RegularFile::Access::Read);
    return file && isWholeWav(*file);
}

QString DraftRecovery::message() const
{
    QStringList lines;
    int named = 0; // the box names kMostNamed files and counts the rest
    const auto group = [&lines, &named](const QString &heading, const QStringList &entries) {
        if (entries.isEmpty())
            return;
        if (!lines.isEmpty())
            lines << QString();
        lines << heading;
        const int here = std::min(int(entries.size()), std::max(0, kMostNamed - named));
        for (int i = 0; i < here; ++i)
            lines << shown(entries[i]);
        named += here;
        if (here < entries.size())
            lines << QStringLiteral("... and %1 more.").arg(entries.size() - here);
    };
    group(QStringLiteral("A save that was cut off left whole takes. They are in place now:"), recovered);
    group(QStringLiteral("Drafts of a save that was cut off were kept:"), kept);
    group(QStringLiteral("Recordings cut off before their Stop are kept beside the takes, which they did not replace:"),
          cutOff);
    group(QStringLiteral("Recordings the disk refused to take whole are kept beside the takes, as far as the disk took "
                         "them. They did not replace the takes:"),
          refused);
    group(QStringLiteral("Recordings cut off before they held any sound were removed:"), cutOffEmpty);
    group(QStringLiteral("The settings database did not take the Duration of these takes. It waits, and is stored at "
                         "the next start or the next save into the folder:"),
          durationsWaiting);
    group(QStringLiteral("The Duration of these takes, which had waited for the settings database, is stored now:"),
          durationsStored);
    group(QStringLiteral("A save that was cut off had put these takes in place. Their Duration is stored now:"),
          durationsFilledIn);
    return lines.join(QLatin1Char('\n'));
}

QString DraftRecovery::title() const
{
    if (!recovered.isEmpty() || !kept.isEmpty() || !cutOff.isEmpty() || !refused.isEmpty() || !cutOffEmpty.isEmpty())
        return QStringLiteral("Takes Recovered");
    return durationsWaiting.isEmpty() ? QStringLiteral("Duration Stored") : QStringLiteral("Duration Not Stored");
}

void DraftRecovery::add(const DraftRecovery &other)
{
    recovered << other.recovered;
    kept << other.kept;
    removed << other.removed;
    cutOff << other.cutOff;
    refused << other.refused;
    cutOffEmpty << other.cutOffEmpty;
    durationsWaiting << other.durationsWaiting;
    durationsStored << other.durationsStored;
    durationsFilledIn << other.durationsFilledIn;
}

DraftRecovery recoverDrafts(const QString &projectFolder, DurationStore *durations)
{
    Recovery recovery(projectFolder, durations);
    // One draft open at a time: a folder may hold thousands.
    for (const auto &[drafts, named] : {std::pair(files::leftGrowingDrafts(projectFolder), recovery.cutOff()),
                                        std::pair(files::leftRefusedDrafts(projectFolder), recovery.refused())}) {
        for (const files::LeftDraft &left : drafts)
            if (auto file = claimDraft(left.path, RegularFile::Access::ReadWrite, recovery.unopened()))
                recovery.keepCutOff(left, *file, named);
    }
    std::vector<Draft> drafts;
    const auto marks = sortLeftDrafts(projectFolder, &drafts);
    // Stopped recordings are whole drafts too, of the time of their last write.
    for (files::LeftDraft &left : files::leftStoppedDrafts(projectFolder)) {
        if (const auto info = statOf(left.path))
            drafts.push_back({std::move(left), *info, true});
    }
    // Oldest first: of two drafts of one take the newer ends up in place.
    std::stable_sort(drafts.begin(), drafts.end(),
                     [](const Draft &a, const Draft &b) { return newer(b.info, a.info); });
    for (const Draft &draft : drafts) {
        // Sealed under its lock, which it lets go of: the draft is claimed again to be read
        // as it is now, and left alone should another program have taken it meanwhile.
        if (draft.stopped && !recovery.sealStopped(draft.left))
            continue;
        if (auto file = claimDraft(draft.left.path, RegularFile::Access::Read, recovery.unopened()))
            recovery.deal(draft, *file);
    }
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
