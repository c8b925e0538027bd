#pragma once
// A main window over a real settings database and project folder, with its audio
// half on the JACK server's devices: 48 kHz, 16 bits, mono takes.

#include "JackTestServer.h"
#include "Controls.h"
#include "StudioFixture.h"
#include "audio/codec/SoundFile.h"
#include "recorder/ui/RecorderPage.h"
#include "shell/core/AppState.h"
#include "shell/core/ErrorLog.h"
#include "studio/ui/frmMain.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

namespace orv::audio::test {

struct PageFixture {
    studio::test::StudioFixture files;
    std::unique_ptr<RecorderPage> page;
    std::unique_ptr<studio::frmMain> window;

    explicit PageFixture(int lineCount)
    {
        shell::appState() = shell::AppState();
        shell::setLogFolder(files.dir.path());
        files.setScript(studio::test::numberedLines(lineCount));
        files.sql(QStringLiteral("UPDATE Admin SET F3 = '%1', F4 = 's.docx', F5 = 'Line_00001' WHERE F1 = 3")
                      .arg(files.projectFolder));
        page = std::make_unique<RecorderPage>(files.db);
        window = std::make_unique<studio::frmMain>(files.db, *page);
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

    // Records for about `ms` and stops; returns once the page is idle again.
    void record(int ms)
    {
        orv::test::control<QPushButton>(&*window, "cbStartRecord")->click();
        QVERIFY(!orv::test::control<QPushButton>(&*window, "cbStopRecord")->isHidden());
        QTest::qWait(ms);
        orv::test::control<QPushButton>(&*window, "cbStopRecord")->click();
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 5000);
    }

    // A short take of a line written directly, as an earlier session left it.
    void writeTake(const QString &name, int ms = 200) const
    {
        Sound sound{48000, 1, std::vector<float>(size_t(48 * ms), 0.25f)};
        QVERIFY(writeWavFile(take(name).toStdString(), sound, WavSpec{}).ok());
    }
};

} // namespace orv::audio::test
