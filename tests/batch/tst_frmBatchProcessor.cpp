// The batch window driven by its controls' names, on a real settings database and a
// project folder of generated takes; the results are read back from the files written.

#include "audio/base/TimeText.h"
#include "audio/codec/SoundFile.h"
#include "audio/controls/SoundEditor.h"
#include "batch/ui/frmBatchProcessor.h"
#include "session/core/LineSession.h"
#include "shell/core/ErrorLog.h"
#include "shell/core/ProgramSettings.h"
#include "shell/core/SettingsDb.h"
#include "shell/ui/Twips.h"
#include "studio/core/LineCursor.h"

#include "ModalAnswerer.h"
#include "Controls.h"
#include "LoadState.h"
#include "PermissionChecks.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace orv::batch;
using orv::audio::Sound;

namespace {

// Upper bound in milliseconds for the QTRY waits that poll until a run ends or the window unloads
// itself; the event loop keeps turning while they wait.
constexpr int kRunTimeoutMs = 30000;

// 300 ms of silence, 1 s of a 1 kHz tone at a quarter of full scale, 700 ms of silence.
Sound take(int rate = 44100, int channels = 1)
{
    Sound sound;
    sound.sampleRate = rate;
    sound.channels = channels;
    // Frame counts scale with the rate, so every take lasts 2000 ms: at 44100 Hz that is 13230 +
    // 44100 + 30870 = 88200 frames. The tests compare against this 2000 ms.
    const int lead = rate * 3 / 10, tone = rate, trail = rate * 7 / 10;
    // Samples are interleaved, frames times channels. Starting from all zeros leaves the lead and
    // the trail silent.
    sound.samples.assign(size_t((lead + tone + trail) * channels), 0.0f);
    // Each tone frame puts the same value on every channel at index (lead + f) * channels + c, so
    // the peak is 0.25 on any channel count.
    for (int f = 0; f < tone; ++f)
        for (int c = 0; c < channels; ++c)
            sound.samples[size_t((lead + f) * channels + c)] = 0.25f * float(std::sin(2 * M_PI * 1000.0 * f / rate));
    return sound;
}

// Largest absolute sample over all channels. An empty sound gives 0. The tests use it to see
// whether normalization reached its target.
float peak(const Sound &sound)
{
    float highest = 0;
    for (float s : sound.samples)
        highest = std::max(highest, std::abs(s));
    return highest;
}

// Bits per sample from a WAV file's "fmt " chunk.
int wavBits(const QString &path)
{
    // Returns -1 when the file cannot be opened or no "fmt " tag lies in the first 200 bytes.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.read(200);
    const qsizetype fmt = bytes.indexOf("fmt ");
    if (fmt < 0)
        return -1;
    // In a WAV "fmt " chunk the little-endian 16-bit bits-per-sample field starts 22 bytes after
    // the tag: 4 tag, 4 size, 2 format, 2 channels, 4 rate, 4 byte rate and 2 block align.
    return uchar(bytes[fmt + 22]) | (uchar(bytes[fmt + 23]) << 8);
}

} // namespace

// Test cases for the batch window. QtTest runs each private slot as a case, with init before it
// and cleanup after it.
class tst_frmBatchProcessor : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyStepOverAFolderOfTakes();
    // A slot ending in _data fills the rows that the slot of the same name reads with QFETCH. That
    // slot then runs once per row, each time between init and cleanup.
    void eachOutputFormat_data();
    void eachOutputFormat();
    void damagedTakeStopsTheRun();
    void refusalsAndTheDebugView();
    void handOffToTheEditorPage();
    void browseTakesAnotherFolderAndType();
    void browseOpensInTheProjectFolder();
    void browseMakesTheShownLineReadAnew();
    void processedTakesStoreTheirLengths_data();
    void processedTakesStoreTheirLengths();
    void aDatabaseThatRefusesTheSettingsIsNamedAndTheRunGoesOn();
    void aKeptWindowLoadsAsAFreshOne_data();
    void aKeptWindowLoadsAsAFreshOne();

private:
    // Looks up a child of the window under test by object name and casts it to T, which defaults
    // to QWidget.
    template <class T = QWidget>
    T *control(const QString &name)
    {
        return orv::test::control<T>(&*m_window, name);
    }
    // An empty name gives the project folder itself; project("a.wav") gives <tmp>/project/a.wav.
    QString project(const QString &name = {}) const { return m_tmp->filePath("project") + (name.isEmpty() ? "" : "/" + name); }
    // After a run the originals are expected to lie in the Raw_Files folder inside the project
    // folder.
    QString raw(const QString &name = {}) const { return project("Raw_Files") + (name.isEmpty() ? "" : "/" + name); }
    void writeTake(const QString &name, const Sound &sound = take());
    // Reads one field of an admin row from the settings database. A field with no value reads as
    // "NULL", so stored levels can be compared as text.
    QString adminField(int row, int column) { return m_db->readAdmin(row).value().field(column).value_or("NULL"); }
    void type(const QString &box, const QString &text);
    void process();
    void waitForTheEnd();

    // Holds the settings database, the log folder and the project folder. A new one in each init
    // gives every test an empty project.
    std::unique_ptr<QTemporaryDir> m_tmp;
    std::unique_ptr<orv::shell::SettingsDb> m_db;
    // One session shared by the cursor and the window; its project folder is where the window
    // looks for takes.
    std::unique_ptr<orv::session::LineSession> m_line;
    std::unique_ptr<orv::studio::LineCursor> m_cursor;   // the current script's one writer
    // Built in init and destroyed in cleanup, so each test gets a new window.
    std::unique_ptr<frmBatchProcessor> m_window;
    // Answers the modal dialogs the window opens and keeps what each one showed. Answers can be
    // queued beforehand.
    std::unique_ptr<orv::test::ModalAnswerer> m_answerer;
};

void tst_frmBatchProcessor::init()
{
    // Levels are typed and shown with a point and comma grouping.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Every path below lies inside this new temporary folder.
    m_tmp = std::make_unique<QTemporaryDir>();
    const QString dbPath = m_tmp->filePath("Orvane.mdb");
    // makeSettingsDb returns an empty string on success and a message otherwise.
    QCOMPARE(orv::test::makeSettingsDb(dbPath), QString());
    orv::shell::setLogFolder(m_tmp->path());
    // The debug view code is stored in the program settings. refusalsAndTheDebugView types it into
    // the password prompt.
    QSettings(orv::shell::programSettingsPath(), QSettings::IniFormat).setValue("BatchProcessor/DebugViewCode", "3172");
    QVERIFY(QDir(m_tmp->path()).mkpath("project"));
    // The previous test's cursor was built on the previous m_db and m_line. It is destroyed before
    // those two are replaced.
    m_cursor.reset();
    m_line = std::make_unique<orv::session::LineSession>();
    m_db = std::make_unique<orv::shell::SettingsDb>(dbPath);
    m_cursor = std::make_unique<orv::studio::LineCursor>(*m_db, *m_line);
    // The project folder is set before the window is built, so the window's first showing counts
    // the takes in it.
    m_line->moveProjectFolder(project());
    m_window = std::make_unique<frmBatchProcessor>(*m_db, *m_line);
    m_answerer = std::make_unique<orv::test::ModalAnswerer>();
}

// The window goes before the answerer. The database, session and cursor live on until the next
// init replaces them.
void tst_frmBatchProcessor::cleanup()
{
    m_window.reset();
    m_answerer.reset();
}

void tst_frmBatchProcessor::writeTake(const QString &name, const Sound &sound)
{
    // Takes are written straight into the project folder, where a run finds them. The empty braces
    // pass default write options.
    QVERIFY(orv::audio::writeWavFile(project(name).toStdString(), sound, {}).ok());
}

// Focus is given first and events are processed before the text is set, so the box has focus as a
// user's typing would. setText emits textChanged but not textEdited.
void tst_frmBatchProcessor::type(const QString &box, const QString &text)
{
    auto *edit = control<QLineEdit>(box);
    edit->setFocus();
    QApplication::processEvents();
    edit->setText(text);
}

// The run is not assumed to be over when the click returns; callers follow with waitForTheEnd.
void tst_frmBatchProcessor::process() { control<QPushButton>("cbProcess")->click(); }

void tst_frmBatchProcessor::waitForTheEnd()
{
    // Polls isRunning while turning the event loop, failing after kRunTimeoutMs.
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isRunning(), kRunTimeoutMs);
}

void tst_frmBatchProcessor::everyStepOverAFolderOfTakes()
{
    // Three 2000 ms takes, the same in every name.
    for (const char *name : {"a.wav", "b.wav", "c.wav"})
        writeTake(name);
    // Showing the window makes Raw_Files in the project folder.
    m_window->showWindow();
    QVERIFY(QDir(raw()).exists());
    QCOMPARE(control<QLineEdit>("txbProjectFiles")->text(), QString("3"));
    QCOMPARE(control<QProgressBar>("pbConversion")->maximum(), 2);
    control<QCheckBox>("chCutEnd")->setChecked(true);
    type("txbCutStart", "50");
    type("txbCutEnd", "300");
    control<QCheckBox>("chSilenceEnds")->setChecked(true);
    type("txbSetSilenceStart", "200");
    type("txbSetSilenceEnd", "400");
    // -26 dB is 10^(-26/20) ≈ 0.0501 of full scale, shown as 5.0 percent. The threshold 1638 is 5
    // percent of 32768.
    type("txbSilencedB", "-26");
    QCOMPARE(control<QLineEdit>("txbSilencePerc")->text(), QString("5.0"));
    QCOMPARE(control<QLineEdit>("txbSilenceThreshold")->text(), QString("1638"));
    control<QCheckBox>("chNormalize")->setChecked(true);
    // 10^(-1.4/20) ≈ 0.851, shown as 85.1 percent. It is also the peak expected in each written
    // file.
    type("txbNormdB", "-1.4");
    QCOMPARE(control<QLineEdit>("txbNormPerc")->text(), QString("85.1"));
    // The checks below show these options give WAV, 22050 Hz, 24-bit samples and two channels.
    control<QRadioButton>("opFormat_0")->setChecked(true);
    control<QRadioButton>("opFrequency_2")->setChecked(true);
    control<QRadioButton>("opRate_2")->setChecked(true);
    control<QRadioButton>("opChannel_1")->setChecked(true);

    process();
    // Close is already disabled right after the click, while the run is under way.
    QVERIFY(!control<QPushButton>("cbClose")->isEnabled());
    waitForTheEnd();
    QCOMPARE(control<QLabel>("lbConversion")->text(), QString("3 Files Have Been Processed!"));
    QVERIFY(m_answerer->seen().empty());
    QVERIFY(control<QPushButton>("cbClose")->isEnabled());
    QVERIFY(control<QPushButton>("cbProcess")->isHidden());
    // The takes were edited where they lie: none was loaded whole into the window's editor.
    auto *edtx = m_window->findChild<orv::audio::SoundEditor *>("EDTX");
    QVERIFY(edtx);
    QCOMPARE(edtx->getDuration(), qint64(0));

    // The originals lie untouched in Raw_Files, under their own names.
    QCOMPARE(QDir(raw()).entryList(QDir::Files, QDir::Name), (QStringList{"a.wav", "b.wav", "c.wav"}));
    const auto original = orv::audio::readSoundFile(raw("b.wav").toStdString());
    QVERIFY(original.ok());
    // The original keeps its full 2000 ms: the edits went only into the written copy.
    QCOMPARE(original->durationMs(), qint64(2000));
    for (const char *name : {"a.wav", "b.wav", "c.wav"}) {
        const auto result = orv::audio::readSoundFile(project(name).toStdString());
        QVERIFY2(result.ok(), name);
        QCOMPARE(result->sampleRate, 22050);
        QCOMPARE(result->channels, 2);
        // The mono source came out with two channels and 24 bits, so the channel and sample-size
        // choices were applied.
        QCOMPARE(wavBits(project(name)), 24);
        // 50 and 300 ms cut; 400 ms kept at the end; 250 ms at the start brought to 200.
        QVERIFY2(std::abs(result->durationMs() - 1600) <= 25, qPrintable(QString::number(result->durationMs())));
        // The tone at 0.25 is raised to about 0.851, allowing 0.02.
        QVERIFY2(std::abs(peak(*result) - 0.851f) < 0.02f, qPrintable(QString::number(peak(*result))));
    }
    const QString log = control<QPlainTextEdit>("txbDebug")->toPlainText();
    QVERIFY(log.startsWith("File: c.wav\nvlDuration BEFORE Cut_File_Start = 2000\n"));
    QVERIFY(log.endsWith("Enter Normalization\nnResult for Normalization: 0\nEnter Export\nExit Export"));
    // The settings were written when the run started.
    QCOMPARE(adminField(12, 3), QString("1"));
    QCOMPARE(adminField(12, 7), QString("-26"));
    QCOMPARE(adminField(13, 4), QString("-1.4"));
    QCOMPARE(adminField(14, 5), QString("2"));
}

void tst_frmBatchProcessor::eachOutputFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<QString>("channel");
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<QByteArray>("magic");
    // Columns: format, frequency and channel buttons, the expected output name, rate, channel
    // count and the file's first four bytes. MP3 has no header to compare, so its magic is empty.
    QTest::newRow("MP3 44.1 kHz mono 128 kbps") << "opFormat_1" << "opFrequency_4" << "opChannel_0" << "take.mp3" << 44100 << 1 << QByteArray();
    QTest::newRow("AIFF 48 kHz stereo") << "opFormat_3" << "opFrequency_5" << "opChannel_1" << "take.aiff" << 48000 << 2 << QByteArray("FORM");
    QTest::newRow("WAV 11 kHz") << "opFormat_0" << "opFrequency_1" << "opChannel_0" << "take.wav" << 11025 << 1 << QByteArray("RIFF");
}

void tst_frmBatchProcessor::eachOutputFormat()
{
    QFETCH(QString, format);
    QFETCH(QString, frequency);
    QFETCH(QString, channel);
    QFETCH(QString, output);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(QByteArray, magic);
    writeTake("take.wav");
    m_window->showWindow();
    control<QRadioButton>(format)->setChecked(true);
    control<QRadioButton>(frequency)->setChecked(true);
    control<QRadioButton>(channel)->setChecked(true);
    // With MP3 chosen the kbps frame shows and opFrequency_6 is hidden. findText gives -1 for a
    // missing entry, which the next check catches.
    if (output.endsWith(".mp3")) {
        auto *rates = control<QComboBox>("cbxOutputCBR");
        QVERIFY(!control<QWidget>("frKbps")->isHidden());
        QVERIFY(control<QRadioButton>("opFrequency_6")->isHidden());
        rates->setCurrentIndex(rates->findText("128 kbps"));
        QVERIFY(rates->currentIndex() >= 0);
    }
    process();
    waitForTheEnd();
    QCOMPARE(control<QLabel>("lbConversion")->text(), QString("1 Files Have Been Processed!"));
    const auto result = orv::audio::readSoundFile(project(output).toStdString());
    QVERIFY2(result.ok(), result.ok() ? "" : qPrintable(result.reason()));
    QCOMPARE(result->sampleRate, rate);
    QCOMPARE(result->channels, channels);
    // No edits are chosen, so the whole 2000 ms should remain, within 60 ms.
    QVERIFY2(std::abs(result->durationMs() - 2000) <= 60, qPrintable(QString::number(result->durationMs())));
    if (!magic.isEmpty()) {
        QFile file(project(output));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(4), magic);
    }
    // The original goes to Raw_Files whatever the output format.
    QVERIFY(QFile::exists(raw("take.wav")));
}

void tst_frmBatchProcessor::damagedTakeStopsTheRun()
{
    writeTake("a.wav");
    QFile damaged(project("b.wav"));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    // A file that starts like a WAV but holds no chunk that can be read.
    damaged.write("RIFF\x10\0\0\0WAVEjunkjunkjunk");
    damaged.close();
    writeTake("c.wav");
    m_window->showWindow();
    process();
    waitForTheEnd();
    // Exactly one message is shown, for b.wav. c.wav produces none, so the run stopped at b.wav.
    QCOMPARE(m_answerer->seen().size(), size_t(1));
    // The message names the copy in Raw_Files, so b.wav had already been moved there when loading
    // failed.
    QVERIFY2(m_answerer->seen()[0].text.startsWith("Cannot load file " + raw("b.wav") + " with error "),
             qPrintable(m_answerer->seen()[0].text));
    // The file before it was written; it and the rest are kept under their own names.
    QVERIFY(orv::audio::readSoundFile(project("a.wav").toStdString()).ok());
    QCOMPARE(QDir(raw()).entryList(QDir::Files, QDir::Name), (QStringList{"a.wav", "b.wav", "c.wav"}));
    QVERIFY(!QFile::exists(project("b.wav")));
    QVERIFY(!QFile::exists(project("c.wav")));
    QVERIFY(control<QPushButton>("cbClose")->isEnabled());
    // After the failure the output choices are enabled again, as is Close.
    QVERIFY(control<QWidget>("frOutputSpecs")->isEnabled());
    QVERIFY(control<QLabel>("lbConversion")->text() != "3 Files Have Been Processed!");
}

void tst_frmBatchProcessor::refusalsAndTheDebugView()
{
    writeTake("a.wav");
    m_window->showWindow();
    // A level outside the accepted range: refused after the settings are written, nothing moves.
    type("txbSilencedB", "-19.9");
    // 10^(-19.9/20) ≈ 0.101, shown as 10.1 percent.
    QCOMPARE(control<QLineEdit>("txbSilencePerc")->text(), QString("10.1"));
    process();
    QCOMPARE(m_answerer->seen().back().text, QString("Silence Threshold is too high. Typical values are -26 dB to -40 dB."));
    // The refused level is stored anyway, while a.wav stays in the project folder and no run
    // starts.
    QCOMPARE(adminField(12, 7), QString("-19.9"));
    QVERIFY(QFile::exists(project("a.wav")));
    QVERIFY(!m_window->isRunning());

    // MP3 without its encoder: refused before anything is written.
    type("txbSilencedB", "-26");
    control<QRadioButton>("opFormat_1")->setChecked(true);
    // The encoder check is injected. Here it reports no encoder.
    m_window->setMp3Available([] { return false; });
    process();
    QCOMPARE(m_answerer->seen().back().title, QString("MP3 Encoder Not Installed!"));
    // Still -19.9: the -26 typed before this refusal was not stored.
    QCOMPARE(adminField(12, 7), QString("-19.9"));
    m_window->setMp3Available([] { return true; });

    // The step log opens only for the exact code.
    auto *log = control<QPlainTextEdit>("txbDebug");
    const QPoint hidden = log->pos();
    // The leading space makes the answer differ from the stored "3172", so the log stays where it
    // was.
    m_answerer->queue(QDialogButtonBox::Ok, " 3172");
    QTest::mouseClick(control<QLabel>("Label15"), Qt::LeftButton);
    QCOMPARE(log->pos(), hidden);
    m_answerer->queue(QDialogButtonBox::Ok, "3172");
    QTest::mouseClick(control<QLabel>("Label15"), Qt::LeftButton);
    // The exact code moves the log to 8760 by 1320 twips, converted to pixels for each axis.
    QCOMPARE(log->pos(), QPoint(orv::shell::Twips_To_Pixels(8760, false), orv::shell::Twips_To_Pixels(1320, true)));
    QCOMPARE(m_answerer->seen().back().text, QString("Password:"));

    // Opened again, the folder has the empty Raw_Files of the first opening: used as it is.
    const size_t seen = m_answerer->seen().size();
    control<QPushButton>("cbClose")->click();
    QVERIFY(!m_window->isLoaded());
    // Lets the close finish before the window is shown again.
    QApplication::processEvents();
    m_window->showWindow();
    QCOMPARE(m_answerer->seen().size(), seen);
    QVERIFY(!control<QPushButton>("cbProcess")->isHidden());
    // No run took place, so a.wav is still the one take in the project folder.
    QCOMPARE(control<QLineEdit>("txbProjectFiles")->text(), QString("1"));

    // Raw_Files holding the originals of an earlier run: refused, and Process cannot be pressed.
    control<QPushButton>("cbClose")->click();
    QApplication::processEvents();
    // An empty file is enough to make Raw_Files count as holding originals.
    QFile earlier(raw("earlier.wav"));
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.close();
    m_window->showWindow();
    QVERIFY(m_answerer->seen().back().text.startsWith("The Project folder cannot contain a 'Raw_Files' folder"));
    // overShownWindow records that the message box had the shown batch window as its parent.
    QVERIFY2(m_answerer->seen().back().overShownWindow, "the refusal is told over the batch window");
    QVERIFY(control<QPushButton>("cbProcess")->isHidden());
    QCOMPARE(adminField(12, 7), QString("-19.9"));
    QVERIFY(QFile::exists(project("a.wav")));
}

void tst_frmBatchProcessor::handOffToTheEditorPage()
{
    writeTake("take.wav");
    writeTake("other.wav");
    // loadSoundFromFile returns 0 on success.
    orv::audio::SoundEditor mainEditor;
    QCOMPARE(mainEditor.loadSoundFromFile(project("take.wav")), 0);
    m_window->setMainEditor(&mainEditor);
    // Opened for the editor on one file: no Raw_Files is made and the other takes are not counted.
    m_window->showForEditor({project("take.wav"), {}});
    QVERIFY(!QDir(raw()).exists());
    control<QCheckBox>("chCutEnd")->setChecked(true);
    type("txbCutStart", "100");
    // Trace: 100 ms cut from the start and nothing from the end leaves 2000 - 100 = 1900 ms in the
    // main editor.
    type("txbCutEnd", "0");
    process();
    // In this mode the window unloads itself once the result is handed over, so the wait is on
    // isLoaded.
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isLoaded(), kRunTimeoutMs);
    QCOMPARE(mainEditor.getDuration(), qint64(1900));
    // The project's takes stay where they were; nothing was written.
    QCOMPARE(QDir(project()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{"other.wav", "take.wav"}));
    QVERIFY(m_answerer->seen().empty());
}

void tst_frmBatchProcessor::browseTakesAnotherFolderAndType()
{
    writeTake("a.wav");
    // The sub folder is there to show that folders are not counted as takes.
    QVERIFY(QDir(m_tmp->path()).mkpath("other.dir/sub"));
    const QString other = m_tmp->filePath("other.dir");
    // Both extension cases are counted, giving 2 takes.
    for (const char *name : {"x.aiff", "y.AIFF"})
        QVERIFY(orv::audio::writeAiffFile((other + "/" + name).toStdString(), take(), {}).ok());
    QString chosen = other + "/x.aiff";
    // The chooser is injected and returns whatever chosen holds at the time of the click, so the
    // later reassignment takes effect.
    m_window->setFileChooser([&chosen](QWidget *, const QString &) { return chosen; });
    m_window->showWindow();
    control<QPushButton>("cbBrowse")->click();
    // Choosing a file makes its folder the project folder.
    QCOMPARE(m_line->projectFolder(), other);
    QCOMPARE(control<QLineEdit>("txbProjectFolder")->text(), other);
    QCOMPARE(control<QLineEdit>("txbProjectFiles")->text(), QString("2"));
    QVERIFY(QDir(raw()).exists()); // the first folder keeps the Raw_Files its opening made
    process();
    waitForTheEnd();
    QCOMPARE(control<QLabel>("lbConversion")->text(), QString("2 Files Have Been Processed!"));
    QVERIFY(orv::audio::readSoundFile((other + "/x..wav").toStdString()).ok());
    QVERIFY(orv::audio::readSoundFile((other + "/y..wav").toStdString()).ok());
    QVERIFY(QFile::exists(project("a.wav")));

    // Browse on a folder whose Raw_Files holds files: refused, and Process cannot be pressed.
    chosen = project("a.wav");
    QVERIFY(QDir(raw()).exists());
    QFile earlier(raw("earlier.wav"));
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.close();
    control<QPushButton>("cbBrowse")->click();
    QVERIFY(m_answerer->seen().back().text.startsWith("The Project folder cannot contain"));
    QVERIFY(control<QPushButton>("cbProcess")->isHidden());
    QVERIFY(!m_window->isRunning());
    QVERIFY(QFile::exists(project("a.wav")));
}

// The folder Browse chooses is written by the current script's one writer, which reads
// the shown line's take and tag from the new folder.
void tst_frmBatchProcessor::browseMakesTheShownLineReadAnew()
{
    // A script of one line, Line_1, with no take yet in the project folder.
    orv::shell::ScriptLine row;
    row.sort = 1;
    row.fileName = "Line_1";
    QVERIFY(m_db->replaceScript({row}).ok());
    QVERIFY(m_cursor->show("Line_1").value());
    QVERIFY(!m_line->takeExists() && !m_line->tagged());
    QVERIFY(QDir(m_tmp->path()).mkpath("other"));
    const QString other = m_tmp->filePath("other");
    // The TAG_ prefix on the file name is what makes the line read as tagged below.
    QVERIFY(orv::audio::writeWavFile((other + "/TAG_Line_1.wav").toStdString(), take(), {}).ok());
    m_window->setFileChooser([&other](QWidget *, const QString &) { return other + "/TAG_Line_1.wav"; });
    m_window->showWindow();
    // The spy is attached before the click, so it counts only what Browse emits: exactly one
    // lineChanged.
    QSignalSpy published(&*m_line, &orv::session::LineSession::lineChanged);
    control<QPushButton>("cbBrowse")->click();
    QCOMPARE(m_line->projectFolder(), other);
    QCOMPARE(published.count(), 1);
    QVERIFY(m_line->takeExists());
    QVERIFY(m_line->tagged());
    QCOMPARE(m_line->fileName(), QString("Line_1"));
}

// Browse's open-file dialog opens in the project folder.
void tst_frmBatchProcessor::browseOpensInTheProjectFolder()
{
    writeTake("a.wav");
    m_window->showWindow();
    // The open-file dialog is answered with Cancel. The answerer records its title, and its text
    // holds the folder it opened in.
    m_answerer->queue(QDialogButtonBox::Cancel);
    control<QPushButton>("cbBrowse")->click();
    QCOMPARE(m_answerer->seen().size(), size_t(1));
    QCOMPARE(m_answerer->seen()[0].title, QString("Select an audio file"));
    QCOMPARE(m_answerer->seen()[0].text, project());
    // Cancel leaves the project folder as it was.
    QCOMPARE(m_line->projectFolder(), project());
}

void tst_frmBatchProcessor::processedTakesStoreTheirLengths_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("extension");
    QTest::newRow("WAV") << "opFormat_0" << ".wav";
    QTest::newRow("MP3") << "opFormat_1" << ".mp3";
    QTest::newRow("AIFF") << "opFormat_3" << ".aiff";
}

// After a run every line whose take was processed holds the length of the file the run
// wrote, in the format it wrote; a line whose file the run did not write keeps its
// Duration, and a file that is no line's take changes no line.
void tst_frmBatchProcessor::processedTakesStoreTheirLengths()
{
    QFETCH(QString, format);
    QFETCH(QString, extension);
    // execSql returns an empty string on success. Line two carries a tag, so its take is
    // TAG_two.wav. Line three has no file in the folder.
    QCOMPARE(orv::test::execSql(m_db->path(),
                                "INSERT INTO Script VALUES (1, 'one', 'One', '', '', '00:02.000', '');"
                                "INSERT INTO Script VALUES (2, 'two', 'Two', '', '', '00:02.000', 'Tag');"
                                "INSERT INTO Script VALUES (3, 'three', 'Three', '', '', '00:09.999', '');"),
             QString());
    writeTake("one.wav");
    writeTake("TAG_two.wav");
    // other.wav is no line's take; it is processed but must change no line.
    writeTake("other.wav");
    m_window->showWindow();
    control<QRadioButton>(format)->setChecked(true);
    if (extension == ".mp3") {
        auto *rates = control<QComboBox>("cbxOutputCBR");
        rates->setCurrentIndex(rates->findText("128 kbps"));
    }
    control<QCheckBox>("chCutEnd")->setChecked(true);
    type("txbCutStart", "100");
    // Trace: 2000 - 100 - 300 leaves 1600 ms, so the WAV row stores "00:01.600". The other formats
    // are compared with the length read back from their files.
    type("txbCutEnd", "300");
    process();
    waitForTheEnd();
    QCOMPARE(control<QLabel>("lbConversion")->text(), QString("3 Files Have Been Processed!"));
    // Read back from the settings file itself.
    const orv::shell::SettingsDb stored(m_db->path());
    const auto duration = [&stored](const char *name) { return stored.findLine(name).value().value().duration; };
    const auto writtenLength = [&](const QString &name) {
        const auto sound = orv::audio::readSoundFile(project(name + extension).toStdString());
        // If the file cannot be read, its reason is returned instead, so the failed comparison
        // prints it.
        return sound ? QString::fromStdString(orv::audio::formatTime(sound->durationMs())) : sound.reason();
    };
    QCOMPARE(duration("one"), writtenLength("one"));
    QCOMPARE(duration("two"), writtenLength("TAG_two"));
    if (extension == ".wav")
        QCOMPARE(duration("one"), QString("00:01.600"));
    QVERIFY2(duration("one") != "00:02.000", "the length of the take before the run");
    // Line three had no file in the folder, so its Duration stays as inserted.
    QCOMPARE(duration("three"), QString("00:09.999"));
    QVERIFY(m_answerer->seen().empty());
}

// Keeping the batch settings for next time is refused by a read-only database: a
// message names the file and the cause, and the run goes on with the values shown.
void tst_frmBatchProcessor::aDatabaseThatRefusesTheSettingsIsNamedAndTheRunGoesOn()
{
    writeTake("a.wav");
    m_window->showWindow();
    // The owner can only read the database, so storing the batch settings fails.
    QVERIFY(QFile::setPermissions(m_db->path(), QFileDevice::ReadOwner));
    {
        const orv::test::WithoutPermissionOverride asAUser;
        process();
        waitForTheEnd();
    }
    // Write access is given back so later steps can open the file again.
    QVERIFY(QFile::setPermissions(m_db->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QCOMPARE(m_answerer->seen().size(), size_t(1));
    const QString said = m_answerer->seen()[0].text;
    QVERIFY2(said.contains(m_db->path() + " is read-only"), qPrintable(said));
    QVERIFY2(said.contains("The batch runs with the values shown"), qPrintable(said));
    QCOMPARE(control<QLabel>("lbConversion")->text(), QString("1 Files Have Been Processed!"));
    // Despite the refusal the run went on: the original sits in Raw_Files and the result in the
    // project folder.
    QVERIFY(QFile::exists(raw("a.wav")) && QFile::exists(project("a.wav")));
}

void tst_frmBatchProcessor::aKeptWindowLoadsAsAFreshOne_data()
{
    QTest::addColumn<bool>("run");
    QTest::newRow("after a run") << true;
    QTest::newRow("after choices closed unsaved") << false;
}

// The window is made once and shown again after Close: each opening reads as a window
// made afresh on the same settings and folder.
void tst_frmBatchProcessor::aKeptWindowLoadsAsAFreshOne()
{
    QFETCH(bool, run);
    for (const char *name : {"a.wav", "b.wav"})
        writeTake(name);
    m_window->showWindow();
    control<QCheckBox>("chCutEnd")->setChecked(true);
    type("txbCutEnd", "300");
    control<QRadioButton>("opFormat_0")->setChecked(true);
    control<QRadioButton>("opChannel_1")->setChecked(true);
    if (run) {
        process();
        waitForTheEnd();
        QVERIFY(control<QPushButton>("cbProcess")->isHidden());
        // The user keeps the originals elsewhere, so that the folder can be run again.
        QVERIFY(QDir(project()).rename("Raw_Files", "Originals"));
    }
    control<QPushButton>("cbClose")->click();
    QVERIFY(!m_window->isVisible());
    m_window->showWindow();

    // Built on the same database and session, it shows what a first opening loads. Its load state
    // must match the kept window's.
    frmBatchProcessor fresh(*m_db, *m_line);
    fresh.showWindow();
    const QStringList differences = orv::test::loadStateDifferences(orv::test::loadState(&*m_window),
                                                                    orv::test::loadState(&fresh));
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join('\n')));
    QVERIFY(!control("cbProcess")->isHidden());
    // Only a run stores the choices. Choices closed without a run are not kept by either window.
    QCOMPARE(control<QCheckBox>("chCutEnd")->isChecked(), run);
    fresh.close();
}

// QTEST_MAIN makes the application object and runs every test slot in order.
QTEST_MAIN(tst_frmBatchProcessor)
#include "tst_frmBatchProcessor.moc"
