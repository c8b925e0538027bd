// The batch processor's rules without a window: settings rows, levels, the steps of
// a file, the output plan and the files of a run.

#include "batch/core/BatchFiles.h"
#include "batch/core/BatchSettings.h"
#include "batch/core/Levels.h"
#include "batch/core/OutputPlan.h"
#include "batch/core/FilePipeline.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "QStringPrinting.h"

using namespace orv::batch;

namespace {

// Each test starts from a settings database made at a temporary path. makeSettingsDb and sql both
// return an empty string on success.
class BatchSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.filePath("Orvane.mdb");
        ASSERT_EQ(orv::test::makeSettingsDb(path), QString());
    }
    QString sql(const QString &statement) { return orv::test::execSql(path, statement); }
    QTemporaryDir dir;
    QString path;
};

// Creates the file with one byte; the listing tests need only its name.
void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

TEST_F(BatchSettingsTest, NullColumnsTakeTheirDefaults)
{
    // Nulls most columns of rows 12 and 13 and several of row 14. Loading must still succeed,
    // using the defaults checked below.
    ASSERT_EQ(sql("UPDATE Admin SET F3=NULL,F4=NULL,F5=NULL,F6=NULL,F7=NULL,F8=NULL,F9=NULL WHERE F1 IN (12,13);"
                  "UPDATE Admin SET F3=NULL,F8=NULL,F9=NULL,F10=NULL WHERE F1=14"),
              QString());
    const auto loaded = loadBatchSettings(orv::shell::SettingsDb(path));
    ASSERT_TRUE(loaded.ok()) << loaded.reason();
    EXPECT_EQ(loaded->silenceEnds, 0);
    EXPECT_EQ(loaded->cutEnd, 0);
    for (const QString &text : {loaded->setSilenceStart, loaded->setSilenceEnd, loaded->silencedB,
                                loaded->cutEndMs, loaded->cutStartMs, loaded->normdB})
        EXPECT_EQ(text, "0");
    EXPECT_EQ(loaded->normalize, 0);
    EXPECT_EQ(loaded->hissFilter, 0);
    EXPECT_EQ(loaded->convert, 0);
    // The optional fields stay empty rather than taking a default.
    EXPECT_FALSE(loaded->bitRate || loaded->codec || loaded->codecFormat);
}

TEST_F(BatchSettingsTest, SavedRowsLoadBackAsTyped)
{
    const orv::shell::SettingsDb db(path);
    BatchSettings s;
    s.silenceEnds = 1;
    s.cutEnd = 2;
    s.setSilenceStart = "250";
    s.silencedB = "-30'5"; // typed text is stored as it stands, apostrophe and all
    s.normalize = 1;
    s.normdB = "-1.4";
    s.format = 3;
    s.frequency = 7;
    s.sampleFormat = 4;
    s.channel = 1;
    s.bitRate = "128 kbps";
    // Saves through one SettingsDb and loads back through the same one. Text fields return exactly
    // as typed.
    ASSERT_TRUE(saveBatchSettings(db, s).ok());
    const auto loaded = loadBatchSettings(db);
    ASSERT_TRUE(loaded.ok()) << loaded.reason();
    EXPECT_EQ(loaded->silenceEnds, 1);
    EXPECT_EQ(loaded->cutEnd, 2);
    EXPECT_EQ(loaded->setSilenceStart, "250");
    EXPECT_EQ(loaded->silencedB, "-30'5");
    EXPECT_EQ(loaded->normdB, "-1.4");
    EXPECT_EQ(loaded->format, 3);
    EXPECT_EQ(loaded->frequency, 7);
    EXPECT_EQ(loaded->sampleFormat, 4);
    EXPECT_EQ(loaded->channel, 1);
    EXPECT_EQ(loaded->bitRate.value_or(""), "128 kbps");
    EXPECT_FALSE(loaded->codec); // stored empty: the list keeps its own choice
}

TEST_F(BatchSettingsTest, BadStoredValuesAreRefusedByName)
{
    // Each case breaks one stored value. The reason must name the row and column, and for a
    // deleted row it must at least contain its number.
    const struct { const char *statement; const char *reason; } cases[] = {
        {"UPDATE Admin SET F4=NULL WHERE F1=14", "Settings row 14, column F4 holds no value."},
        {"UPDATE Admin SET F5='8' WHERE F1=14", "Settings row 14, column F5 holds \"8\""},
        {"UPDATE Admin SET F3='3' WHERE F1=12", "Settings row 12, column F3 holds \"3\""},
        {"DELETE FROM Admin WHERE F1=13", "13"},
    };
    for (const auto &c : cases) {
        // makeSettingsDb runs again at the same path before each case's statement and must
        // succeed.
        SetUp();
        ASSERT_EQ(sql(c.statement), QString());
        const auto loaded = loadBatchSettings(orv::shell::SettingsDb(path));
        ASSERT_FALSE(loaded.ok()) << c.statement;
        EXPECT_TRUE(loaded.reason().contains(c.reason)) << loaded.reason();
    }
}

TEST(BatchLevels, PairsAndThreshold)
{
    // With US English, oneDecimal writes a point and, when its second argument is true, a comma
    // between thousands, as in "1,000.0".
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // -26 dB is 10^(-26/20), about 0.0501, shown as 5.0 percent.
    EXPECT_EQ(oneDecimal(percentFromDb(-26), true), "5.0");
    // The threshold drops its fraction rather than rounding: 10 percent gives 3276, not 3277.
    EXPECT_EQ(thresholdFromPercent(5.0), 1638);
    EXPECT_EQ(oneDecimal(percentFromDb(-40), true), "1.0");
    EXPECT_EQ(thresholdFromPercent(10), 3276);
    EXPECT_EQ(oneDecimal(*dbFromPercent(5), true), "-26.0");
    // 60 percent is 20·log10(0.6), about -4.44 dB.
    EXPECT_EQ(oneDecimal(*dbFromPercent(60), false), "-4.4");
    // -1.4 dB is 10^(-0.07), about 0.851, so 85.1 percent.
    EXPECT_EQ(oneDecimal(percentFromDb(-1.4), false), "85.1");
    EXPECT_EQ(oneDecimal(percentFromDb(20), true), "1,000.0");
    EXPECT_EQ(oneDecimal(percentFromDb(20), false), "1000.0");
    // 0 percent has no decibel value, so the optional is empty.
    EXPECT_FALSE(dbFromPercent(0));
    // Leading spaces are skipped and text after the number is ignored. Text with no number gives
    // 0.
    EXPECT_EQ(leadingNumber(" 5.5x"), 5.5);
    EXPECT_EQ(leadingNumber("abc"), 0);
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(3.5), 4);
}

// Drives the steps of one file against a sound that only has a length: each step
// changes the length as the editor would and answers as the editor does.
namespace {

// duration is the current length in ms. audibleBegin and audibleEnd are what detection reports,
// and they do not move when the sound is edited.
struct Simulation {
    qint64 duration;
    qint64 audibleBegin;
    qint64 audibleEnd;
};

// Feeds the pipeline's steps back into it for at most 20 rounds and returns the comma-joined
// trace. The "loop:" prefix means no export, halt or wait was reached.
QString run(StepBoxes boxes, StepValues values, Simulation sound)
{
    FilePipeline pipeline(boxes, values);
    QStringList trace;
    Step step = pipeline.first(sound.duration);
    for (int guard = 0; guard < 20; ++guard) {
        switch (step.action) {
        case Step::DeleteRange: {
            // A negative end means the rest of the sound, and the deletion is clamped to the
            // current length. For example, on 1950 ms "delete 1650--1" removes 300 and leaves
            // 1650.
            const qint64 end = step.end < 0 ? sound.duration : std::min(step.end, sound.duration);
            trace << QString("delete %1-%2").arg(step.begin).arg(step.end);
            sound.duration -= std::max<qint64>(0, end - std::max<qint64>(0, step.begin));
            step = pipeline.afterEdit(DeleteDone, sound.duration);
            break;
        }
        case Step::InsertSilence:
            trace << QString("insert %1+%2").arg(step.begin).arg(step.end);
            // For an insert, step.end holds the length of silence, not an end position.
            sound.duration += step.end;
            step = pipeline.afterEdit(InsertSilenceDone, sound.duration);
            break;
        case Step::RemoveSilence:
            trace << QString("remove %1-%2").arg(step.begin).arg(step.end);
            sound.duration -= step.end - step.begin;
            step = pipeline.afterEdit(RemoveSilenceDone, sound.duration);
            break;
        case Step::DetectAudibleRange:
            trace << "detect";
            step = pipeline.afterAudibleRange(sound.audibleBegin, sound.audibleEnd, sound.duration);
            break;
        case Step::Normalize:
            trace << "normalize";
            step = pipeline.afterEdit(NormalizeDone, sound.duration);
            break;
        // The pipeline asks to be given its own edit code back as if the editor had done that
        // edit, so it goes on without any change to the sound.
        case Step::ContinueAsEdit:
            trace << QString("as %1").arg(step.editCode);
            step = pipeline.afterEdit(step.editCode, sound.duration);
            break;
        case Step::Export:
            return (trace << QString("export %1").arg(sound.duration)).join(", ");
        case Step::Halt:
            return (trace << "halt " + step.message).join(", ");
        case Step::Wait:
            return (trace << "wait").join(", ");
        }
    }
    return "loop: " + trace.join(", ");
}

} // namespace

TEST(BatchSteps, OrderOfTheSteps)
{
    // Positional booleans in the order cut, silences, hiss, normalise, as the case names confirm.
    const StepBoxes none{}, cut{true}, silence{false, true}, normalize{false, false, false, true},
        all{true, true, true, true}, hissOnly{false, false, true};
    StepValues v;
    v.cutStartMs = 50;
    v.cutEndMs = 300;
    v.silenceStartMs = 200;
    v.silenceEndMs = 400;
    StepValues endOnly = v;
    endOnly.cutStartMs = 0;
    endOnly.cutEndMs = 0;
    StepValues startOnly = v;
    startOnly.cutEndMs = 0;
    // A 0.4 ms start cut is still issued, as "delete 0-0".
    StepValues halfMs = v;
    halfMs.cutStartMs = 0.4;
    // The end silence is handled before the start one. For example, audible 100..1000 in 2000 ms:
    // the end silence is 1000 against 400 wanted, so 1400-2000 is removed; the start silence is
    // 100 against 200, so 100 is inserted at 0; 1500 remains.
    const struct { const char *name; StepBoxes boxes; StepValues values; Simulation sound; const char *trace; } cases[] = {
        {"no step: straight to export", none, v, {2000, 300, 1300}, "export 2000"},
        {"both cuts", cut, v, {2000, 0, 0}, "delete 0-50, delete 1650--1, export 1650"},
        {"start 0: end cut only, even of 0 ms", cut, endOnly, {2000, 0, 0}, "delete 2000--1, export 2000"},
        {"end 0: start cut only", cut, startOnly, {2000, 0, 0}, "delete 0-50, export 1950"},
        {"a start of 0.4 ms still cuts, as 0 ms", cut, halfMs, {2000, 0, 0}, "delete 0-0, delete 1700--1, export 1700"},
        {"silences: remove at the end, add at the start", silence, v, {2000, 100, 1000},
         "detect, remove 1400-2000, insert 0+100, export 1500"},
        {"silences: add at the end, remove at the start", silence, v, {2000, 500, 1900},
         "detect, insert 2000+300, remove 0-300, export 2000"},
        {"silences already as wanted", silence, v, {1600, 200, 1200}, "detect, as 2, as 2, export 1600"},
        {"only normalise", normalize, v, {2000, 0, 0}, "normalize, export 2000"},
        {"hiss alone goes on to export", hissOnly, v, {2000, 0, 0}, "as 16, export 2000"},
        {"every step in order", all, v, {2000, 250, 1300},
         "delete 0-50, delete 1650--1, detect, insert 1650+50, remove 0-50, as 16, normalize, export 1650"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(run(c.boxes, c.values, c.sound).toStdString(), c.trace) << c.name;
}

TEST(BatchSteps, UnexpectedEditsStopTheFile)
{
    // A 10 ms start cut and no end cut, so after first the pipeline is waiting for a delete.
    FilePipeline cutting({true}, StepValues{10, 0});
    (void)cutting.first(1000); // the start cut is under way
    // A silence-removal answer while a cut is expected halts the file.
    const Step error = cutting.afterEdit(RemoveSilenceDone, 1000);
    EXPECT_EQ(error.action, Step::Halt);
    EXPECT_EQ(error.message, "Error 1");
    // A further answer with code 42 afterwards gives Wait, not a second Halt.
    EXPECT_EQ(cutting.afterEdit(42, 1000).action, Step::Wait);
}

TEST(BatchSteps, StepLogEntries)
{
    StepValues v;
    v.cutStartMs = 50;
    v.cutEndMs = 300;
    FilePipeline pipeline({true, false, false, true}, v);
    const Step start = pipeline.first(3000);
    // Each step carries lines to log and a label the caller completes with the editor's result.
    EXPECT_EQ(start.log, QStringList{"vlDuration BEFORE Cut_File_Start = 3000"});
    EXPECT_EQ(start.resultLabel, "nResult for Cut_File_Start = ");
    const Step end = pipeline.afterEdit(DeleteDone, 2950);
    EXPECT_EQ(end.log, QStringList{"vlDuration AFTER Cut_File_Start = 2950"});
    EXPECT_EQ(end.resultLabel, "nResult for Cut_File_End = ");
    // With the silence and hiss boxes off, the end cut goes straight to normalisation, so this
    // step logs both the length after the end cut and the entry into normalisation.
    const Step norm = pipeline.afterEdit(DeleteDone, 2650);
    EXPECT_EQ(norm.log, (QStringList{"vlDuration AFTER Cut_File_End = 2650", "Enter Normalization"}));
}

TEST(BatchOutput, OptionsMakeTheExport)
{
    // Positional options: format, frequency, sample format, channel, bit-rate text, then the codec
    // choices. Format 1 with frequency 4 gives MP3 at 44100 Hz.
    auto mp3 = planOutput({1, 4, 1, 0, "128 kbps"});
    ASSERT_TRUE(mp3.ok());
    EXPECT_EQ(mp3->exportFormat, 2);
    // The text "128 kbps" becomes 128000 bits per second.
    EXPECT_EQ(mp3->mp3Bitrate, 128000.0);
    EXPECT_EQ(mp3->sampleRate, 44100);
    EXPECT_EQ(mp3->extension, ".mp3");
    auto codec = planOutput({2, 4, 1, 1, "", 1, 2});
    ASSERT_TRUE(codec.ok());
    EXPECT_EQ(codec->exportFormat, 7);
    // For the format with a codec, the plan leaves rate and channels at 0.
    EXPECT_EQ(codec->sampleRate, 0);
    EXPECT_EQ(codec->channels, 0);
    EXPECT_EQ(codec->extension, ".wav");
    auto aiff = planOutput({3, 1, 1, 1, ""});
    ASSERT_TRUE(aiff.ok());
    EXPECT_EQ(aiff->aiffSampleFormat, 2);
    EXPECT_EQ(aiff->sampleRate, 11025);
    EXPECT_EQ(aiff->channels, 2);
    auto wav = planOutput({0, 2, 1, 0, ""});
    EXPECT_EQ(wav->wavSampleFormat, 1);
    EXPECT_EQ(wav->sampleRate, 22050);
    EXPECT_FALSE(planOutput({1, 6, 1, 0, "128 kbps"}).ok()); // no MP3 at 96 kHz
    EXPECT_FALSE(planOutput({1, 4, 1, 0, ""}).ok());         // no bit rate
    // Maps a rate back to its list entry, the reverse of parsing the text.
    EXPECT_EQ(bitRateEntry(128000), "128 kbps");
}

TEST(BatchFiles, ListingMovesAndNames)
{
    QTemporaryDir dir;
    const QString project = dir.path();
    for (const char *name : {"b.wav", "A.WAV", ".hidden.wav", "ZZ_TEMP_c.wav", "c.wav", "notes.txt"})
        touch(project + "/" + name);
    ASSERT_TRUE(QDir(project).mkdir("folder.wav"));
    // Only files ending in the extension are listed, in any case; hidden files, other extensions
    // and folders are left out. The sort is by byte, so upper case comes first.
    const QStringList names = listAudioFiles(project, "wav");
    EXPECT_EQ(names, (QStringList{"A.WAV", "ZZ_TEMP_c.wav", "b.wav", "c.wav"}));

    ASSERT_TRUE(QDir(project).mkdir(kRawFolderName));
    const QString raw = rawFolderOf(project);
    touch(raw + "/b.wav"); // already there: the moved file gets a number, nothing is replaced
    const auto moved = moveIntoRawFolder(project, names, raw);
    ASSERT_TRUE(moved.ok()) << moved.reason();
    // The third listed name, b.wav, meets the file already in the raw folder and is moved as
    // b_2.wav.
    EXPECT_EQ(moved->at(2).rawName, "b_2.wav");
    // The temporary name of c.wav is taken by a real file of the project: it gets a number.
    EXPECT_EQ(tempNameFor(raw, "c.wav"), "ZZ_TEMP_c_2.wav");
    // Every listed file has left the project folder.
    EXPECT_TRUE(listAudioFiles(project, "wav").isEmpty());

    EXPECT_EQ(*outputPathFor(project, "take.aiff", ".wav"), project + "/take..wav");
    touch(project + "/take.mp3");
    // An existing take.mp3 makes the output name take_2.mp3.
    EXPECT_EQ(*outputPathFor(project, "take.wav", ".mp3"), project + "/take_2.mp3");
    // A name that is only an extension has no output path.
    EXPECT_FALSE(outputPathFor(project, ".wav", ".wav").ok());
}

TEST(BatchFiles, FailedMoveGoesBack)
{
    QTemporaryDir dir;
    touch(dir.filePath("a.wav"));
    touch(dir.filePath("b.wav"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(kRawFolderName));
    // The missing second name makes the move fail. Files already moved are moved back, so both
    // originals are in the project again and the raw folder is empty.
    const auto moved = moveIntoRawFolder(dir.path(), {"a.wav", "missing.wav", "b.wav"}, rawFolderOf(dir.path()));
    ASSERT_FALSE(moved.ok());
    EXPECT_TRUE(QFile::exists(dir.filePath("a.wav")));
    EXPECT_TRUE(QFile::exists(dir.filePath("b.wav")));
    EXPECT_TRUE(QDir(rawFolderOf(dir.path())).isEmpty());
}
