// Project folders as they come: shared, copied, unpacked, opened by two programs. The
// start's recovery over odd entries (links, FIFOs, folders, hard links, sparse files,
// names with control characters, a thousand empty drafts, drafts past 4 GiB) leaves
// what is not its own alone, judges each draft in a bounded number of reads and
// changes nothing outside the project folder. A second program started beside a
// recording finds nothing to recover, and the first places its take whole.
#include "StreamedSound.h"
#include "StudioFixture.h"
#include "audio/base/TimeText.h"
#include "audio/codec/SoundFile.h"
#include "audio/codec/SoundReader.h"
#include "base/DraftFile.h"
#include "base/RegularFile.h"
#include "recorder/core/ScriptDurations.h"
#include "recorder/core/TakeDrafts.h"
#include "recorder/core/TakeSave.h"
#include "recorder/core/TakeStream.h"
#include "recorder/core/WavLayout.h"
#include "take/files/TakePaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtEndian>
#include <gtest/gtest.h>

#include "QStringPrinting.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace orv;
using namespace orv::take;
using files::RegularFile;
using orv::take::test::eventually;
using orv::take::test::handOn;
using orv::take::test::saveTheWholeTake;
using orv::take::test::sweep;

namespace {

// A gibibyte, 1073741824 bytes; 5 * kGiB is 5368709120, more than the 4294967295 a 32-bit size
// field holds, which is what the drafts past 4 GiB need.
constexpr int64_t kGiB = int64_t(1) << 30;

// le16, le32 and le64 give a value's bytes in little-endian order, the order every size and format
// field of the headers built below uses.
QByteArray le16(quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 2);
}

QByteArray le32(quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 4);
}

QByteArray le64(quint64 value)
{
    char bytes[8];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 8);
}

// Builds a RIFF chunk: four id bytes, the body's size, the body, and one zero pad byte when the
// size is odd. The size field never counts the pad: a 3-byte body gives size 3 but 12 bytes in
// all, and "INFO" gives size 4 and 12 bytes.
QByteArray chunk(const char *id, const QByteArray &body)
{
    return QByteArray(id, 4) + le32(quint32(body.size())) + body + (body.size() % 2 ? QByteArray(1, '\0') : QByteArray());
}

// 48 kHz stereo 16-bit: 4 bytes a frame.
QByteArray format() { return le16(1) + le16(2) + le32(48000) + le32(192000) + le16(4) + le16(16); }

// A whole WAV of `frames` frames, with `extra` small chunks between its format and its data.
QByteArray wav(int frames, int extra = 0)
{
    // "WAVE" sits inside the body because the RIFF size counts it.
    QByteArray body = "WAVE" + chunk("fmt ", format());
    for (int i = 0; i < extra; ++i)
        body += chunk("LIST", "INFO");
    // With no extra chunks the header before the sound is 44 bytes (12 for RIFF, size and WAVE, 24
    // for the format chunk, 8 for the data chunk's id and size), so the data size sits at byte 40;
    // wav(10) has 40 data bytes and 84 bytes in all.
    body += chunk("data", QByteArray(frames * 4, '\x11'));
    // The RIFF size is the file's size less the 8 bytes of "RIFF" and the size itself.
    return "RIFF" + le32(quint32(body.size())) + body;
}

// A WAV of the format chunk `fmt` and the data `data`, in that order or, `fmtLast`, the other.
QByteArray wavOf(const QByteArray &fmt, const QByteArray &data, bool fmtLast = false)
{
    // With `fmtLast` a reader meets the data before it knows the format.
    const QByteArray chunks = fmtLast ? chunk("data", data) + chunk("fmt ", fmt) : chunk("fmt ", fmt) + chunk("data", data);
    // The 4 is the "WAVE" id, which the RIFF size counts.
    return "RIFF" + le32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

// A PCM format chunk of `channels` channels of `bits` bits at 48 kHz.
QByteArray pcmFormat(int channels, int bits)
{
    // The block is one frame's bytes: 24-bit mono gives 3, so a data length of 3 * 4801 is odd.
    // Zero channels give a block of 0 and a thousand 16-bit channels a block of 2000.
    const int block = channels * bits / 8;
    return le16(1) + le16(quint16(channels)) + le32(48000) + le32(quint32(48000 * block)) + le16(quint16(block))
           + le16(quint16(bits));
}

// An RF64 header (80 bytes) whose ds64 chunk tells the sizes given.
QByteArray rf64Header(int64_t riffSize, int64_t dataSize, int64_t frames)
{
    // Both 32-bit size fields are all ones and the true sizes sit in the ds64 body (8 + 8 + 8 + 4
    // = 28 bytes). The header adds up to 4 + 4 + 4 + 36 + 24 + 4 + 4 = 80, so a RIFF size of 72 is
    // a header telling no data, and a 5 GiB file holds 5 * kGiB - 80 data bytes.
    return "RF64" + le32(0xFFFFFFFFu) + "WAVE" + chunk("ds64", le64(riffSize) + le64(dataSize) + le64(frames) + le32(0))
           + chunk("fmt ", format()) + "data" + le32(0xFFFFFFFFu);
}

// An ASSERT in this helper ends only the helper; the failure is still recorded, but the caller
// goes on with a missing or short file.
void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path;
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// `header`, then holes up to `size` bytes; the last frame holds sound.
void writeSparse(const QString &path, const QByteArray &header, int64_t size)
{
    write(path, header);
    // Growing the file by truncate leaves everything past the header a hole, so a 5 GiB draft
    // takes little room on a filesystem with sparse files.
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), off_t(size)), 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The last 4 bytes, one 48 kHz stereo 16-bit frame, get real bytes, so a reader that looks at
    // the end finds sound rather than a hole.
    ASSERT_TRUE(file.seek(size - 4));
    ASSERT_EQ(file.write("\x01\x02\x03\x04", 4), 4);
}

// The path in the local 8-bit encoding the POSIX calls below take.
QByteArray encoded(const QString &path) { return QFile::encodeName(path); }

// ::symlink stores `target` as given, so a relative target resolves from the link's folder; ::link
// makes a second name of the same file, which raises its link count.
void symlinkTo(const QString &target, const QString &link) { ASSERT_EQ(::symlink(encoded(target), encoded(link)), 0); }
void hardLink(const QString &target, const QString &link) { ASSERT_EQ(::link(encoded(target), encoded(link)), 0); }

// A name as the tests show it: each control or format character as \xNN, a recovered recording's time as <time>.
QString shownName(const QString &name)
{
    // Each control or format character becomes \x and at least two hex digits: ESC gives \x1b and
    // the right-to-left override U+202E gives \x202e.
    QString out;
    for (const QChar c : name)
        out += c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
                   ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                   : QString(c);
    // A recovered file's name carries the time it was made; replacing eight digits, a dash and six
    // digits lets the expected entries stay fixed whatever the clock says.
    static const QRegularExpression time(QStringLiteral("_Recovered_\\d{8}-\\d{6}"));
    return out.replace(time, QStringLiteral("_Recovered_<time>"));
}

// Every entry of `folder` (hidden ones, links, FIFOs too), shown, sorted.
QStringList entriesOf(const QString &folder)
{
    QStringList names;
    for (const QString &name :
         QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        names << shownName(name);
    // Sorted, so the comparison with a row's expected entries does not depend on the order the
    // filesystem lists them; names beginning with a dot come before "BU_Takes" and "Line.wav".
    names.sort();
    return names;
}

QString summary(const QStringList &entries)
{
    // Long lists shrink to a count and the first entry, so the thousand empty drafts print as
    // "1000 entries (.Line_0.wav.rec-a1B2c3d4 ...)".
    return entries.size() > 4 ? QStringLiteral("%1 entries (%2 ...)").arg(entries.size()).arg(entries.first())
                              : entries.join(QStringLiteral(", "));
}

// The checksum, size and time of every regular file under `folder`, links not followed.
std::map<QString, QString> checksumsUnder(const QString &folder)
{
    std::map<QString, QString> sums;
    // The filter lets links to files through; the lstat below drops everything that is not a
    // regular file itself.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info {};
        if (::lstat(encoded(path), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        QFile file(path);
        QCryptographicHash hash(QCryptographicHash::Sha1);
        if (file.open(QIODevice::ReadOnly))
            hash.addData(&file);
        // The link count is part of the stamp, so a second name made or removed inside the project
        // folder also shows as a change outside it. A file that cannot be opened gets the hash of
        // no data.
        sums[path] = QString::fromLatin1(hash.result().toHex()) + QStringLiteral(" %1 bytes, %2.%3 s, %4 names")
                                                                      .arg(info.st_size)
                                                                      .arg(info.st_mtim.tv_sec)
                                                                      .arg(info.st_mtim.tv_nsec)
                                                                      .arg(info.st_nlink);
    }
    return sums;
}

// The two folders a row's arrangement works in.
struct Folders {
    QString project;
    QString outside; // beside the project: its files are no business of the recovery
};

// One case of the table: its name, how its entries are made, the project folder's entries expected
// afterwards, and the expected size of each of the recovery's lists, in the order recovered, kept,
// removed, cutOff, cutOffEmpty, refused.
struct Row {
    const char *what;
    // Makes the folder's entries; what it returns is held open (locked) while the recovery runs.
    std::function<std::optional<RegularFile>(const Folders &)> arrange;
    QStringList after; // the project folder's entries afterwards
    int recovered, kept, removed, cutOff, cutOffEmpty;
    // Defaults to 0 so the rows that give five counts need not name it; only the stopped RF64 row
    // gives a sixth.
    int refused = 0;
};

// The draft names share their last part and differ in the kind between ".wav." and it; the leading
// slash lets them be appended to the project folder's path.
const QString kDraft = QStringLiteral("/.Line.wav.part-a1B2c3d4");
const QString kGrowing = QStringLiteral("/.Line.wav.rec-a1B2c3d4");
const QString kMark = QStringLiteral("/.Line.wav.length.part-a1B2c3d4");
const QString kStopped = QStringLiteral("/.Line.wav.stop-a1B2c3d4");

// A recording's draft as a kill after its Stop left it: its header still tells no data.
QByteArray stoppedRecording(int frames)
{
    QByteArray left = wav(frames);
    // The RIFF size becomes 36, the 44-byte header less its first 8 bytes, and the data size at
    // byte 40 becomes 0, while the 40 bytes of sound stay after the header.
    left.replace(4, 4, le32(36));
    left.replace(40, 4, le32(0));
    return left;
}

// The size and time of every regular file in `folder` itself, by name.
std::map<QString, QString> stampsIn(const QString &folder)
{
    // Only size and modification time, not a checksum, so a draft of 5 GiB of holes is never read;
    // only files directly in `folder`, keyed by bare name.
    std::map<QString, QString> stamps;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        struct stat info {};
        if (::lstat(encoded(folder + "/" + name), &info) == 0 && S_ISREG(info.st_mode))
            stamps[name] = QStringLiteral("%1 bytes, %2.%3 s").arg(info.st_size).arg(info.st_mtim.tv_sec).arg(info.st_mtim.tv_nsec);
    }
    return stamps;
}

// An arrangement of one file under `name` made by `make`.
std::function<std::optional<RegularFile>(const Folders &)> one(const QString &name,
                                                                std::function<void(const QString &)> make)
{
    // The arrangement ignores the outside folder and holds nothing open.
    return [name, make](const Folders &at) -> std::optional<RegularFile> {
        make(at.project + name);
        return std::nullopt;
    };
}

std::function<void(const QString &)> bytes(const QByteArray &content)
{
    // The content is copied into the function, so `bytes({})` writes an empty file.
    return [content](const QString &path) { write(path, content); };
}

// The line's take of an hour ago, and a newer whole draft of it, `draft`.
std::function<std::optional<RegularFile>(const Folders &)> newerThanTheTake(const QByteArray &draft)
{
    return [draft](const Folders &at) -> std::optional<RegularFile> {
        // The take is written first and set an hour back so the draft written after it is surely
        // the newer one.
        write(at.project + "/Line.wav", wav(14));
        QFile take(at.project + "/Line.wav");
        // setFileTime needs the file open, hence the open inside the same check.
        EXPECT_TRUE(take.open(QIODevice::ReadWrite)
                    && take.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        write(at.project + kDraft, draft);
        return std::nullopt;
    };
}

// The line's take a FIFO (or a link to one, `throughLink`), BU_Takes holding a file
// under the back-up name of its time and of its size (a copy, to all appearances), and a
// newer draft `draft` of the take.
std::function<std::optional<RegularFile>(const Folders &)> fifoTakeBackedUp(bool throughLink, const QString &draft,
                                                                           const QByteArray &content)
{
    return [=](const Folders &at) -> std::optional<RegularFile> {
        const QString take = at.project + "/Line.wav";
        // With `throughLink` the FIFO lives outside and the take's name is a link to it.
        const QString fifo = throughLink ? at.outside + "/fifo" : take;
        EXPECT_EQ(::mkfifo(encoded(fifo), 0600), 0);
        if (throughLink)
            symlinkTo(fifo, take);
        // Access time is left alone (UTIME_OMIT) and the modification time set an hour back;
        // AT_SYMLINK_NOFOLLOW changes the link's own time, not the FIFO's behind it.
        const struct timespec anHourAgo[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
        EXPECT_EQ(::utimensat(AT_FDCWD, encoded(take), anHourAgo, AT_SYMLINK_NOFOLLOW), 0);
        struct stat info {};
        EXPECT_EQ(::lstat(encoded(take), &info), 0);
        // The take's time and size as lstat sees them, that is of the FIFO or of the link itself,
        // give the back-up's name and byte count.
        const QDateTime changed = QDateTime::fromSecsSinceEpoch(info.st_mtim.tv_sec);
        const QString backUp = at.project + "/BU_Takes/" + backupName("Line", changed);
        EXPECT_TRUE(QDir().mkpath(at.project + "/BU_Takes"));
        write(backUp, QByteArray(int(info.st_size), 'x'));
        // The back-up gets the very same modification time, nanoseconds included, as the take.
        const struct timespec times[2] = {{0, UTIME_OMIT}, info.st_mtim};
        EXPECT_EQ(::utimensat(AT_FDCWD, encoded(backUp), times, 0), 0);
        write(at.project + draft, content);
        return std::nullopt;
    };
}

// Counts this process's open descriptors through /proc/self/fd; only the difference between two
// counts is used, so the descriptor the listing itself holds cancels out.
int openDescriptors() { return int(QDir("/proc/self/fd").entryList(QDir::System | QDir::NoDotAndDotDot).size()); }

} // namespace

// Each row runs in a fresh fixture: its entries are made, every file is first read through
// layoutOf to bound the reads, then the recovery runs, and its lists, the folder's entries, the
// untouched files and the box's text are checked.
TEST(LeftDrafts, EveryOddFolderEntryIsLeftAloneOrDealtWithInBoundedReadsAndNothingOutsideChanges)
{
    // Names with ESC, U+0001 and DEL, characters that must reach neither the box nor a listing as
    // they are.
    const QString esc = QString(QChar(0x1b)) + "[31mred";
    const QString soh(QChar(0x01));
    const QString del(QChar(0x7f));
    const std::vector<Row> rows{
        {"a link to a WAV outside under a draft's name",
         one(kDraft, [](const QString &p) { symlinkTo(QFileInfo(p).dir().filePath("../outside/outside.wav"), p); }),
         {".Line.wav.part-a1B2c3d4"}, 0, 0, 0, 0, 0},
        {"a link to /dev/zero under a growing draft's name", one(kGrowing, [](const QString &p) { symlinkTo("/dev/zero", p); }),
         {".Line.wav.rec-a1B2c3d4"}, 0, 0, 0, 0, 0},
        {"a FIFO under a growing draft's name",
         one(kGrowing, [](const QString &p) { ASSERT_EQ(::mkfifo(encoded(p), 0600), 0); }), {".Line.wav.rec-a1B2c3d4"},
         0, 0, 0, 0, 0},
        {"a folder under a draft's name", one(kDraft, [](const QString &p) { ASSERT_TRUE(QDir().mkdir(p)); }),
         {".Line.wav.part-a1B2c3d4"}, 0, 0, 0, 0, 0},
        {"a length mark beside a FIFO under the take's name",
         [](const Folders &at) -> std::optional<RegularFile> {
             // An empty length mark beside a FIFO take: afterwards only "Line.wav" is left, so the
             // mark goes while the FIFO stays, and every count is zero.
             EXPECT_EQ(::mkfifo(encoded(at.project + "/Line.wav"), 0600), 0);
             write(at.project + kMark, {});
             return std::nullopt;
         },
         {"Line.wav"}, 0, 0, 0, 0, 0},
        {"a length mark beside a link to a WAV outside under the take's name",
         [](const Folders &at) -> std::optional<RegularFile> {
             symlinkTo(at.outside + "/outside.wav", at.project + "/Line.wav");
             write(at.project + kMark, {});
             return std::nullopt;
         },
         {"Line.wav"}, 0, 0, 0, 0, 0},
        {"a growing draft that is a second name of a WAV outside",
         [](const Folders &at) -> std::optional<RegularFile> {
             // A second name of a file outside: it is kept under its name, and the outside file's
             // stamp, link count included, must not change, so the draft is neither moved nor
             // removed.
             hardLink(at.outside + "/outside.wav", at.project + kGrowing);
             return std::nullopt;
         },
         {".Line.wav.rec-a1B2c3d4"}, 0, 1, 0, 0, 0},
        {"a whole draft that is a second name of a WAV outside",
         [](const Folders &at) -> std::optional<RegularFile> {
             hardLink(at.outside + "/outside.wav", at.project + kDraft);
             return std::nullopt;
         },
         {".Line.wav.part-a1B2c3d4"}, 0, 1, 0, 0, 0},
        {"a draft of 64 MiB of holes after a RIFF header",
         one(kDraft, [](const QString &p) { writeSparse(p, "RIFF" + le32(64 * 1024 * 1024 - 8) + "WAVE", 64 << 20); }),
         {}, 0, 0, 1, 0, 0},
        {"a growing draft of 4 GiB of holes after a RIFF header",
         one(kGrowing, [](const QString &p) { writeSparse(p, "RIFF" + le32(0xFFFFFFF8u) + "WAVE", 4 * kGiB); }), {}, 0,
         0, 0, 0, 1},
        {"an empty growing draft", one(kGrowing, bytes({})), {}, 0, 0, 0, 0, 1},
        {"a growing draft cut in its header", one(kGrowing, bytes(wav(10).left(30))), {}, 0, 0, 0, 0, 1},
        {"a growing draft that is no WAV", one(kGrowing, bytes("Notes for the session")), {}, 0, 0, 0, 0, 1},
        {"a growing draft without one whole frame", one(kGrowing, bytes(wav(0) + "\x01\x02")), {}, 0, 0, 0, 0, 1},
        {"a whole draft of the most chunks a header may have", one(kDraft, bytes(wav(10, kMostChunks - 2))),
         {"Line.wav"}, 1, 0, 0, 0, 0},
        {"a whole draft of one chunk more", one(kDraft, bytes(wav(10, kMostChunks - 1))), {".Line.wav.part-a1B2c3d4"}, 0,
         1, 0, 0, 0},
        {"whole drafts under names with control characters",
         [&](const Folders &at) -> std::optional<RegularFile> {
             // Each of the three drafts is kept under its name rather than made into a take, while
             // the right-to-left override in the next row is recovered to "X\x202egnp.wav".
             for (const QString &name : {esc, soh, del})
                 write(at.project + "/.X" + name + ".wav.part-a1B2c3d4", wav(10));
             return std::nullopt;
         },
         {".X\\x01.wav.part-a1B2c3d4", ".X\\x1b[31mred.wav.part-a1B2c3d4", ".X\\x7f.wav.part-a1B2c3d4"}, 0, 3, 0, 0, 0},
        {"a whole draft of a take whose name holds a right-to-left override",
         [](const Folders &at) -> std::optional<RegularFile> {
             write(at.project + "/.X" + QString(QChar(0x202e)) + "gnp.wav.part-a1B2c3d4", wav(10));
             return std::nullopt;
         },
         {"X\\x202egnp.wav"}, 1, 0, 0, 0, 0},
        {"a growing draft under a name with a control character",
         [&](const Folders &at) -> std::optional<RegularFile> {
             write(at.project + "/.X" + esc + ".wav.rec-a1B2c3d4", wav(10));
             return std::nullopt;
         },
         {".X\\x1b[31mred.wav.rec-a1B2c3d4"}, 0, 1, 0, 0, 0},
        {"a thousand empty growing drafts",
         [](const Folders &at) -> std::optional<RegularFile> {
             // All thousand land in cutOffEmpty and the folder ends empty; the box then names 20
             // of them and ends with "... and 980 more."
             for (int i = 0; i < 1000; ++i)
                 write(at.project + QStringLiteral("/.Line_%1.wav.rec-a1B2c3d4").arg(i), {});
             return std::nullopt;
         },
         {}, 0, 0, 0, 0, 1000},
        {"a draft a running program holds",
         [](const Folders &at) -> std::optional<RegularFile> {
             // The open, locked file is returned so the loop below keeps it for the whole
             // recovery, as a running program would; the draft is then left under its name and
             // nothing is counted.
             write(at.project + kDraft, wav(10));
             auto held = RegularFile::open(at.project + kDraft, RegularFile::Access::Read);
             EXPECT_TRUE(held && held->lock());
             return held ? std::optional<RegularFile>(std::move(*held)) : std::nullopt;
         },
         {".Line.wav.part-a1B2c3d4"}, 0, 0, 0, 0, 0},
        {"a stopped draft", one(kStopped, bytes(stoppedRecording(10))), {"Line.wav"}, 1, 0, 0, 0, 0},
        {"a stopped draft a running program holds",
         [](const Folders &at) -> std::optional<RegularFile> {
             // The same hold on a stopped draft: it stays under its own name.
             write(at.project + kStopped, stoppedRecording(10));
             auto held = RegularFile::open(at.project + kStopped, RegularFile::Access::Read);
             EXPECT_TRUE(held && held->lock());
             return held ? std::optional<RegularFile>(std::move(*held)) : std::nullopt;
         },
         {".Line.wav.stop-a1B2c3d4"}, 0, 0, 0, 0, 0},
        {"a stopped draft that is a second name of a recording outside",
         [](const Folders &at) -> std::optional<RegularFile> {
             // The recording outside keeps its stamp and link count, so the draft is kept, neither
             // moved nor removed.
             write(at.outside + "/recording.wav", stoppedRecording(10));
             hardLink(at.outside + "/recording.wav", at.project + kStopped);
             return std::nullopt;
         },
         {".Line.wav.stop-a1B2c3d4"}, 0, 1, 0, 0, 0},
        {"a link to a WAV outside under a stopped draft's name",
         one(kStopped, [](const QString &p) { symlinkTo(QFileInfo(p).dir().filePath("../outside/outside.wav"), p); }),
         {".Line.wav.stop-a1B2c3d4"}, 0, 0, 0, 0, 0},
        {"a stopped draft under a name with a control character",
         [&](const Folders &at) -> std::optional<RegularFile> {
             write(at.project + "/.X" + esc + ".wav.stop-a1B2c3d4", stoppedRecording(10));
             return std::nullopt;
         },
         {".X\\x1b[31mred.wav.stop-a1B2c3d4"}, 0, 1, 0, 0, 0},
        {"a stopped draft of one chunk more than a header may have",
         one(kStopped, bytes(wav(10, kMostChunks - 1))),
         {".Line.wav.stop-a1B2c3d4"}, 0, 1, 0, 0, 0},
        {"a growing RF64 draft of 5 GiB", one(kGrowing, [](const QString &p) { writeSparse(p, rf64Header(72, 0, 0), 5 * kGiB); }),
         {"Line_Recovered_<time>.wav"}, 0, 0, 0, 1, 0},
        {"a growing RIFF draft of 5 GiB", one(kGrowing, [](const QString &p) { writeSparse(p, wav(0), 5 * kGiB); }),
         {".Line.wav.rec-a1B2c3d4"}, 0, 1, 0, 0, 0},
        {"a whole RF64 draft of 5 GiB",
         one(kDraft, [](const QString &p) { writeSparse(p, rf64Header(5 * kGiB - 8, 5 * kGiB - 80, (5 * kGiB - 80) / 4), 5 * kGiB); }),
         {"Line.wav"}, 1, 0, 0, 0, 0},
        {"a FIFO take, a back-up of its time and size, and a newer whole draft",
         fifoTakeBackedUp(false, kDraft, wav(10)), {"BU_Takes", "Line.wav"}, 1, 0, 0, 0, 0},
        {"a link to a FIFO as the take, a back-up of its time and size, and a newer whole draft",
         fifoTakeBackedUp(true, kDraft, wav(10)), {"BU_Takes", "Line.wav"}, 1, 0, 0, 0, 0},
        {"a FIFO take, a back-up of its time and size, and a newer stopped draft",
         fifoTakeBackedUp(false, kStopped, stoppedRecording(10)), {"BU_Takes", "Line.wav"}, 1, 0, 0, 0, 0},
        {"a whole 24-bit mono draft of an odd data length", one(kDraft, bytes(wavOf(pcmFormat(1, 24), QByteArray(3 * 4801, '\x22')))),
         {"Line.wav"}, 1, 0, 0, 0, 0},
        {"a whole draft of no channels, newer than the take", newerThanTheTake(wavOf(pcmFormat(0, 16).replace(12, 2, le16(2)), QByteArray(400, '\x11'))),
         {".Line.wav.part-a1B2c3d4", "Line.wav"}, 0, 1, 0, 0, 0},
        {"a whole draft of a thousand channels, newer than the take", newerThanTheTake(wavOf(pcmFormat(1000, 16), QByteArray(4000, '\x11'))),
         {".Line.wav.part-a1B2c3d4", "Line.wav"}, 0, 1, 0, 0, 0},
        {"a whole draft whose format comes after its data, newer than the take",
         newerThanTheTake(wavOf(format(), QByteArray(400, '\x11'), true)), {".Line.wav.part-a1B2c3d4", "Line.wav"}, 0, 1, 0, 0, 0},
        {"a whole RF64 draft whose ds64 sizes are the most a signed 64-bit size holds",
         one(kDraft, bytes(rf64Header(INT64_MAX, INT64_MAX, INT64_MAX / 4) + QByteArray(400, '\x11'))), {}, 0, 0, 1, 0, 0},
        {"an RF64 draft whose chunks end at its end but whose ds64 RIFF size is the most a signed size holds",
         one(kDraft, bytes(rf64Header(INT64_MAX, 400, 100) + QByteArray(400, '\x11'))), {}, 0, 0, 1, 0, 0},
        {"a whole RF64 draft whose ds64 sizes are the most 64 bits hold",
         one(kDraft, bytes(rf64Header(-1, -1, -1) + QByteArray(400, '\x11'))), {}, 0, 0, 1, 0, 0},
        {"a growing RF64 draft whose ds64 sizes are the most 64 bits hold",
         one(kGrowing, bytes(rf64Header(-1, -1, -1) + QByteArray(400, '\x11'))), {"Line_Recovered_<time>.wav"}, 0, 0, 0, 1, 0},
        {"a stopped RF64 draft whose ds64 sizes are the most 64 bits hold",
         one(kStopped, bytes(rf64Header(-1, -1, -1) + QByteArray(400, '\x11'))), {"Line_Recovered_<time>.wav"}, 0, 0, 0, 0, 0, 1},
        {"a RIFF draft of 5 GiB whose sizes wrapped",
         one(kDraft, [](const QString &p) {
             // The 32-bit fields hold the true sizes reduced modulo 2^32: 5 * kGiB - 8 becomes
             // 1073741816 and 5 * kGiB - 44 becomes 1073741780.
             QByteArray header = wav(0);
             header.replace(4, 4, le32(quint32(5 * kGiB - 8)));
             header.replace(40, 4, le32(quint32(5 * kGiB - 44)));
             writeSparse(p, header, 5 * kGiB);
             // Where the wrapped data size ends, sound that reads as a chunk running past the file.
             QFile file(p);
             // 1073741780 + 44 is 1073741824, exactly 1 GiB into the file, where a reader trusting
             // the wrapped data size looks for the next chunk.
             ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.seek(quint32(5 * kGiB - 44) + 44));
             // The LIST chunk tells 0xFFFFFFF0 bytes; the draft is expected to be kept under its
             // name, not placed as a take.
             ASSERT_EQ(file.write("LIST" + le32(0xFFFFFFF0u)), 8);
         }),
         {".Line.wav.part-a1B2c3d4"}, 0, 1, 0, 0, 0},
    };
    // A Markdown table of each row's entries before and after and the recovery's time, printed one
    // row at a time below.
    std::printf("| case | before | after | recovery |\n|---|---|---|---|\n");
    for (const Row &row : rows) {
        // Every failure below names the row it belongs to.
        SCOPED_TRACE(row.what);
        studio::test::StudioFixture f;
        f.setScript({studio::test::line(1, "Line")});
        // The outside folder sits beside the project, under the fixture's folder.
        const Folders at{f.projectFolder, f.dir.filePath("outside")};
        ASSERT_TRUE(QDir().mkpath(at.outside));
        // The 14-frame WAV outside is what links and second names point at; its checksum, size,
        // time and link count must come through unchanged.
        write(at.outside + "/outside.wav", wav(14));
        // Counted before the arrangement opens its held file and compared after that file is let
        // go, so a difference is a descriptor the recovery left open.
        const int descriptors = openDescriptors();
        std::optional<RegularFile> held = row.arrange(at);
        const QStringList before = entriesOf(at.project);
        const auto outsideBefore = checksumsUnder(at.outside);
        const auto projectBefore = stampsIn(at.project);

        // Each draft is judged in a bounded number of reads, whatever its size and holes.
        for (const QString &name : QDir(at.project).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            auto file = RegularFile::open(at.project + "/" + name, RegularFile::Access::Read);
            if (!file)
                continue;
            (void)layoutOf(*file, false);
            (void)layoutOf(*file, true);
            // Each of the two calls may make at most 1 + kMostChunks reads, whatever the file's
            // size or holes, so a 5 GiB sparse draft costs no more reads than a 10-frame one.
            EXPECT_LE(file->reads(), 2 * (1 + kMostChunks)) << name.toStdString();
        }

        ScriptDurations durations(f.db);
        QElapsedTimer took;
        took.start();
        const DraftRecovery found = recoverDrafts(at.project, &durations);
        const qint64 ms = took.elapsed();
        // Let go only after the recovery, so the lock is held throughout.
        held.reset();
        EXPECT_EQ(openDescriptors(), descriptors) << "the recovery closed every file it opened";

        EXPECT_EQ(entriesOf(at.project), row.after);
        EXPECT_EQ(checksumsUnder(at.outside), outsideBefore) << "nothing outside the project folder changes";
        // A draft left under its name was left as it was: never written.
        for (const auto &[name, stamp] : stampsIn(at.project))
            if (projectBefore.count(name))
                EXPECT_EQ(stamp, projectBefore.at(name)) << shownName(name).toStdString();
        EXPECT_EQ(found.recovered.size(), row.recovered) << found.recovered.join("; ");
        EXPECT_EQ(found.kept.size(), row.kept) << found.kept.join("; ");
        EXPECT_EQ(found.removed.size(), row.removed) << found.removed.join("; ");
        EXPECT_EQ(found.cutOff.size(), row.cutOff) << found.cutOff.join("; ");
        EXPECT_EQ(found.cutOffEmpty.size(), row.cutOffEmpty) << found.cutOffEmpty.join("; ");
        EXPECT_EQ(found.refused.size(), row.refused) << found.refused.join("; ");
        // The box names at most 20 files and counts the rest.
        const QString told = found.message();
        // Each file the box names carries the project's path once, so counting the path counts the
        // files named.
        const int named = int(told.count(at.project));
        // The removed files are left out: the box names recovered, kept, cut-off, empty cut-off
        // and refused files only.
        const int entries = int((found.recovered + found.kept + found.cutOff + found.cutOffEmpty + found.refused).size());
        EXPECT_EQ(named, std::min(entries, 20)) << told.toStdString();
        if (entries > 20)
            EXPECT_TRUE(told.contains(QStringLiteral("... and %1 more.").arg(entries - 20))) << told.toStdString();
        // A name's control or format characters must reach the box escaped; only the newlines
        // between its lines may stand.
        for (QChar c : told)
            EXPECT_FALSE((c.category() == QChar::Other_Control && c != QLatin1Char('\n')) || c.category() == QChar::Other_Format)
                << "a control or format character in the box: " << int(c.unicode());
        std::printf("| %s | %s | %s | %lld ms |\n", row.what, qPrintable(summary(before)), qPrintable(summary(entriesOf(at.project))),
                    static_cast<long long>(ms));
    }
}

// A recording cut off past 4 GiB, in RF64, keeps its true length; a whole RF64 draft
// becomes the take with its true Duration.
TEST(LeftDrafts, DraftsPast4GiBKeepTheirTrueLength)
{
    studio::test::StudioFixture f;
    f.setScript({studio::test::line(1, "Line"), studio::test::line(2, "Other")});
    // 5 * kGiB + 2 bytes leave 5 * kGiB - 78 data bytes: 1342177260 whole frames and 2 bytes of a
    // frame cut off.
    writeSparse(f.projectFolder + kGrowing, rf64Header(72, 0, 0), 5 * kGiB + 2); // a frame cut within
    writeSparse(f.projectFolder + "/.Other.wav.part-a1B2c3d4",
                rf64Header(5 * kGiB - 8, 5 * kGiB - 80, (5 * kGiB - 80) / 4), 5 * kGiB);
    ScriptDurations durations(f.db);
    const DraftRecovery found = recoverDrafts(f.projectFolder, &durations);
    ASSERT_EQ(found.cutOff.size(), 1);
    // The cut-off recording is the one file in cutOff; it must read as RF64 with its true length.
    auto recovered = audio::SoundReader::open(found.cutOff.front().toStdString());
    ASSERT_TRUE(recovered.ok()) << recovered.reason();
    // (5 * kGiB - 80) / 4 is 1342177260 frames, more than a 32-bit data size could tell.
    EXPECT_EQ(recovered->expectedFrames(), (5 * kGiB - 80) / 4);
    // The file is 5 * kGiB bytes: the 2 bytes of the cut frame were dropped.
    EXPECT_EQ(QFileInfo(found.cutOff.front()).size(), 5 * kGiB);

    // The whole draft of "Other" becomes Other.wav under that take's name.
    ASSERT_EQ(found.recovered, QStringList{f.projectFolder + "/Other.wav"});
    auto placed = audio::SoundReader::open(found.recovered.front().toStdString());
    ASSERT_TRUE(placed.ok()) << placed.reason();
    EXPECT_EQ(placed->expectedFrames(), (5 * kGiB - 80) / 4);
    const auto lines = f.db.readScript();
    ASSERT_TRUE(lines.ok());
    // Index 1 is "Other", the script's second line; its Duration comes from 1342177260 * 1000 /
    // 48000, that is 27962026 ms, about 7 h 46 min.
    EXPECT_EQ(lines->at(1).duration, QString::fromStdString(audio::formatTime((5 * kGiB - 80) / 4 * 1000 / 48000)));
}

namespace {

// The second program's start over `folder`: the first line of what it printed.
QString secondStart(const QString &folder)
{
    // Runs the driver built beside this test, with `folder` as its only argument.
    QProcess second;
    second.start(QStringLiteral(LEFT_DRAFTS_DRIVER), {folder});
    // A timeout, crash or nonzero exit gives a text no expected line matches, so the comparison
    // fails with it shown.
    if (!second.waitForFinished(30000) || second.exitStatus() != QProcess::NormalExit || second.exitCode() != 0)
        return QStringLiteral("<the second program failed>");
    // Only the first line, the counts; the box's text follows it.
    return QString::fromLocal8Bit(second.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0);
}

} // namespace

TEST(LeftDrafts, ASecondProgramStartedDuringARecordingRecoversNothingAndTheFirstPlacesItsTakeWhole)
{
    studio::test::StudioFixture f;
    f.setScript({studio::test::line(1, "Line")});
    // 1500 ms at 48 kHz is 72000 frames; half is 36000.
    const auto sound = std::make_shared<const audio::Sound>(sweep(1500));
    const int64_t half = sound->frames() / 2;
    const audio::WavSpec spec{48000, 2, audio::SampleFormat::Pcm16};
    auto stream = TakeStream::start(f.projectFolder + "/Line.wav", spec);
    handOn(*stream, *sound, 0, half);
    QString growing;
    // The stream writes on its own thread; this waits until there is exactly one growing draft and
    // its header reads as a whole WAV, so the second program meets a draft with sound in it.
    ASSERT_TRUE(eventually([&] {
        const auto drafts = files::leftGrowingDrafts(f.projectFolder);
        growing = drafts.size() == 1 ? drafts.front().path : QString();
        return !growing.isEmpty() && isWholeWav(growing);
    }));
    // What the driver prints when every list it shows is empty.
    const QString nothing = QStringLiteral("recovered=0 kept=0 removed=0 cutOff=0 cutOffEmpty=0");
    EXPECT_EQ(secondStart(f.projectFolder), nothing) << "while the recording runs";
    // The growing draft is still the folder's only entry: nothing was moved, removed or added.
    EXPECT_EQ(entriesOf(f.projectFolder), QStringList{QFileInfo(growing).fileName()});

    handOn(*stream, *sound, half, sound->frames() - half);
    // Stop, then wait for the stream to end; the draft then carries its stopped name, given in
    // written->draft.
    stream->stopped();
    auto written = stream->finished();
    ASSERT_TRUE(written.ok()) << written.reason();
    EXPECT_EQ(secondStart(f.projectFolder), nothing) << "between the Stop and the save";
    // Between the Stop and the save, the stopped draft alone stands in the folder.
    EXPECT_EQ(entriesOf(f.projectFolder), QStringList{QFileInfo(written->draft).fileName()});

    ScriptDurations durations(f.db);
    // The stream is moved in: saveTheWholeTake lets it go before checking that Line.wav alone
    // remains, with every frame.
    saveTheWholeTake(f.projectFolder, durations, std::move(stream), sound, spec);
    EXPECT_EQ(secondStart(f.projectFolder), nothing) << "after the save";
}

// A stopped recording's draft keeps the lock of its making under its new name: a second
// program's start leaves it as it is.
TEST(LeftDrafts, AStoppedDraftAProgramHoldsIsLeftAloneByASecondProgram)
{
    studio::test::StudioFixture f;
    f.setScript({studio::test::line(1, "Line")});
    // The draft is made growing beside the take and kept open in this process; `draft` stays in
    // scope to the end, so its lock is held while the second program runs.
    auto draft = files::DraftFile::growingBeside(f.projectFolder + "/Line.wav");
    ASSERT_TRUE(draft.ok()) << draft.reason();
    const QByteArray written = stoppedRecording(10);
    // The header telling no data and 40 bytes of sound, written through the draft's own descriptor
    // at offset 0.
    ASSERT_EQ(::pwrite(draft->fd(), written.constData(), size_t(written.size()), 0), ssize_t(written.size()));
    // The draft takes its stopped name while still held open; exactly one stopped draft must then
    // be found.
    ASSERT_TRUE(draft->markStopped().ok());
    ASSERT_EQ(files::leftStoppedDrafts(f.projectFolder).size(), 1u);
    const auto before = stampsIn(f.projectFolder);

    EXPECT_EQ(secondStart(f.projectFolder), QStringLiteral("recovered=0 kept=0 removed=0 cutOff=0 cutOffEmpty=0"));
    // Size and time of every file are unchanged, and no name was added or lost.
    EXPECT_EQ(stampsIn(f.projectFolder), before) << "never written, never moved";
}
