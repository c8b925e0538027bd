// The setup load finds the stored devices in the lists the JACK server gives.
#include "JackAudioSide.h"
#include "Controls.h"
#include "JackTestServer.h"
#include "StudioFixture.h"

#include <QGroupBox>
#include <QtTest>

using namespace orv::studio;

// Each private slot is run by QtTest as one test function; load builds its own fixture and window
// on every call, so each stored set is judged apart from the one before.
class StudioDevices : public QObject {
    Q_OBJECT
private:
    // Loads the window over stored device texts and returns how many were found.
    int load(const QStringList &stored, bool *warningShown)
    {
        test::StudioFixture fixture;
        fixture.setScript(test::numberedLines(2));
        // Doubles every single quote so a device name keeps its place inside the SQL string
        // literal; for example Bob's becomes 'Bob''s'.
        const auto quoted = [](QString text) { return "'" + text.replace("'", "''") + "'"; };
        // Row 2 of Admin takes the four texts in the order the caller lists them: input device,
        // input channel, output device, output channel.
        fixture.sql(QStringLiteral("UPDATE Admin SET F3 = %1, F4 = %2, F8 = %3, F9 = %4 WHERE F1 = 2")
                        .arg(quoted(stored[0]), quoted(stored[1]), quoted(stored[2]), quoted(stored[3])));
        fixture.sql(QStringLiteral("UPDATE Admin SET F3 = '%1', F4 = 's.docx' WHERE F1 = 3").arg(fixture.projectFolder));
        test::JackAudioSide audio;
        frmMain window(fixture.db, audio.line, audio, 1.0);
        // Form_Load reads the stored rows; the warning frame's visibility and the matched count
        // are read straight after it.
        window.Form_Load();
        *warningShown = !orv::test::control<QGroupBox>(&window, "frAudioSetupNeeded")->isHidden();
        return window.devicesMatchedCount();
    }

private slots:
    void initTestCase() { orv::audio::test::requireJackOrSkip(); }

    void storedJackDevicesAreFound()
    {
        // A probe window over an empty SettingsDb only fills the device lists, so the test stores
        // names the JACK server really offers.
        test::JackAudioSide lists;
        const orv::shell::SettingsDb unused{QString()};
        frmMain probe(unused, lists.line, lists, 1.0);
        lists.initialise(probe, probe.scriptControls(), probe, {});
        // findText returns -1 when no entry starts with "[ASIO] ", which the QVERIFY2 below turns
        // into a failure.
        const int input = orv::test::control<QComboBox>(&probe, "cbxInputDevices")->findText(QStringLiteral("[ASIO] "), Qt::MatchStartsWith);
        const int output = orv::test::control<QComboBox>(&probe, "cbxOutputDevices")->findText(QStringLiteral("[ASIO] "), Qt::MatchStartsWith);
        QVERIFY2(input >= 0 && output >= 0, "the JACK server offers an input and an output");
        orv::test::control<QComboBox>(&probe, "cbxInputDevices")->setCurrentIndex(input);
        // Choosing a device and then calling its click handler fills the matching channel list,
        // and item 0 of that list is read below.
        lists.cbxInputDevices_Click();
        orv::test::control<QComboBox>(&probe, "cbxOutputDevices")->setCurrentIndex(output);
        lists.cbxOutputDevices_Click();
        QVERIFY(orv::test::control<QComboBox>(&probe, "cbxInputChannels")->count() > 0);
        QVERIFY(orv::test::control<QComboBox>(&probe, "cbxOutputChannels")->count() > 0);
        const QStringList present = {orv::test::control<QComboBox>(&probe, "cbxInputDevices")->itemText(input), orv::test::control<QComboBox>(&probe, "cbxInputChannels")->itemText(0),
                                     orv::test::control<QComboBox>(&probe, "cbxOutputDevices")->itemText(output), orv::test::control<QComboBox>(&probe, "cbxOutputChannels")->itemText(0)};

        // The flag starts true, so the next check proves that load cleared it.
        bool warning = true;
        QCOMPARE(load(present, &warning), 4);
        QVERIFY(!warning);

        // Only the output device is changed to a name no list holds, so fewer than four match and
        // the warning frame shows.
        QStringList gone = present;
        gone[2] = QStringLiteral("[ASIO] unplugged");
        QVERIFY(load(gone, &warning) < 4);
        QVERIFY(warning);
    }
};

QTEST_MAIN(StudioDevices)
#include "tst_studio_devices.moc"
