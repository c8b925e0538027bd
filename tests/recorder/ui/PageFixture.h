#pragma once
// A main window over a real settings database and project folder, with its audio
// half on the JACK server's devices: 48 kHz, 16 bits, mono takes.

#include "JackTestServer.h"
#include "Controls.h"
#include "EventDeadline.h"
#include "QueuedSteps.h"
#include "StudioFixture.h"
#include "audio/codec/SoundFile.h"
#include "recorder/ui/RecorderPage.h"
#include "shell/core/ErrorLog.h"
#include "studio/ui/frmMain.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

namespace orv::audio::test {

// How long a recording may take to capture what a test asks for: a busy machine may
// start the device late, never this late.
constexpr int kRecordingDeadlineMs = 30000;

// A take's length on disk, or -1 where it cannot be read.
inline qint64 takeLengthMs(const QString &path)
{
    auto sound = readSoundFile(path.toStdString());
    return sound ? sound->durationMs() : -1;
}

// Waits until the running recording has captured `ms` of sound, as the recorder counts
// it (added to the held sound when the recording appends or inserts), however late the
// capture started.
inline void waitRecorded(Recorder &recorder, qint64 ms)
{
    // An earlier recording's closing events, still on their way, count for nothing here.
    QVERIFY(orv::test::waitForQueuedSteps(1));
    const qint64 held = recorder.recordingMode() == 0 ? 0 : recorder.getDuration();
    qint64 recorded = 0;
    const QMetaObject::Connection counting =
        QObject::connect(&recorder, &Recorder::RecordingDuration, [&](qint64 total) { recorded = total - held; });
    const bool reached = QTest::qWaitFor([&] { return recorded >= ms; }, int(ms) + kRecordingDeadlineMs);
    QObject::disconnect(counting);
    QVERIFY2(reached, qPrintable(QStringLiteral("the recording captured %1 of %2 ms").arg(recorded).arg(ms)));
}

struct PageFixture {
    studio::test::StudioFixture files;
    orv::session::LineSession line;
    std::unique_ptr<RecorderPage> page;
    std::unique_ptr<studio::frmMain> window;

    explicit PageFixture(int lineCount)
    {
        shell::setLogFolder(files.dir.path());
        files.setScript(studio::test::numberedLines(lineCount));
        files.sql(QStringLiteral("UPDATE Admin SET F3 = '%1', F4 = 's.docx', F5 = 'Line_00001' WHERE F1 = 3")
                      .arg(files.projectFolder));
        page = std::make_unique<RecorderPage>(files.db, line, 1.0);
        window = std::make_unique<studio::frmMain>(files.db, line, *page, 1.0);
        window->resize(1000, 700);
        window->Form_Load();
        chooseJack(orv::test::control<QComboBox>(&*window, "cbxInputDevices"), &RecorderPage::cbxInputDevices_Click);
        chooseJack(orv::test::control<QComboBox>(&*window, "cbxOutputDevices"), &RecorderPage::cbxOutputDevices_Click);
        orv::test::control<QRadioButton>(&*window, "opFrequency_5")->setChecked(true);
        orv::test::control<QRadioButton>(&*window, "opRate_1")->setChecked(true);
        orv::test::control<QRadioButton>(&*window, "opChannel_0")->setChecked(true);
        window->show();
    }

    void chooseJack(QComboBox *list, void (RecorderPage::*click)())
    {
        const int entry = list->findText(QStringLiteral("[ASIO] "), Qt::MatchStartsWith);
        QVERIFY2(entry >= 0, "the JACK server offers the device");
        list->setCurrentIndex(entry);
        (page.get()->*click)();
    }

    QString take(const QString &name) const { return files.projectFolder + "/" + name + ".wav"; }
    QString currentLine() const { return orv::test::control<QLineEdit>(&*window, "txbFileName_3")->text(); }
    bool idle() const { return !orv::test::control<QPushButton>(&*window, "cbStartRecord")->isHidden() && orv::test::control<QPushButton>(&*window, "cbStopRecord")->isHidden(); }

    QStringList backUps() const
    {
        return QDir(files.projectFolder + "/BU_Takes").entryList(QDir::Files, QDir::Name);
    }

    QString storedDuration(const QString &name) const
    {
        auto line = files.db.findLine(name);
        return line && *line ? (*line)->duration : QString();
    }

    // Clicks Record: the recording runs from now on.
    void startRecording()
    {
        orv::test::control<QPushButton>(&*window, "cbStartRecord")->click();
        QVERIFY(!orv::test::control<QPushButton>(&*window, "cbStopRecord")->isHidden());
    }

    void waitRecorded(qint64 ms) { test::waitRecorded(page->recorder(), ms); }

    // Records until the take holds `ms` of sound and stops; returns once the page is
    // idle again (a recording of a line: once its save has ended).
    void record(int ms)
    {
        startRecording();
        waitRecorded(ms);
        orv::test::control<QPushButton>(&*window, "cbStopRecord")->click();
        QTRY_VERIFY_WITH_TIMEOUT(idle(), kRecordingDeadlineMs);
    }

    // The current line's take, opened in the built-in editor; returns once the editor shows it.
    void openEditor(qint64 expectedMs)
    {
        QString current = currentLine();
        window->Populate_Cells(current);
        orv::test::control<QRadioButton>(&*window, "opWAVEditor_0")->setChecked(true);
        orv::test::control<QPushButton>(&*window, "cbEdit")->click();
        QVERIFY(!orv::test::control<QFrame>(&*window, "frEditor")->isHidden());
        QTRY_COMPARE_WITH_TIMEOUT(page->editor().getDuration(), expectedMs, orv::test::kEventDeadlineMs);
        QTRY_COMPARE_WITH_TIMEOUT(orv::test::control<QLineEdit>(&*window, "txbDuration_7")->text(),
                                  SoundEditor::formatTime(expectedMs), orv::test::kEventDeadlineMs);
        QTRY_COMPARE_WITH_TIMEOUT(orv::test::control<QLabel>(&*window, "lbStatus")->text(),
                                  QStringLiteral("Status: Idle"), orv::test::kEventDeadlineMs);
    }

    // A short take of a line written directly, as an earlier session left it.
    void writeTake(const QString &name, int ms = 200) const
    {
        Sound sound{48000, 1, std::vector<float>(size_t(48 * ms), 0.25f)};
        QVERIFY(writeWavFile(take(name).toStdString(), sound, WavSpec{}).ok());
    }
};

} // namespace orv::audio::test
