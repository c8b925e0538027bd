// The controls' int-returning calls: the code each returns, and what getLastError()
// and lastError() say after it. The recorder and players keep their last failure
// across successes; the editor clears it. No audio device is needed.

#include "SoundFixtures.h"

#include "audio/controls/Player.h"
#include "audio/controls/Recorder.h"
#include "audio/controls/SoundEditor.h"

#include <QtTest>

using namespace orv::audio;

namespace {

// Always hands out the one pointer it was built with, null included. The load rows can then be fed
// a present or absent sound without a real editor or recorder.
class FixedSource : public SoundSource {
public:
    explicit FixedSource(SoundPtr sound) : m_sound(std::move(sound)) {}
    SoundPtr currentSound() const override { return m_sound; }

private:
    SoundPtr m_sound;
};

// Holds the return code plus both error queries read right after the call. The defaulted ==
// compares all three fields, so a row fails if any one differs.
struct Outcome {
    int returned;
    int lastCode;
    QString lastReason;
    bool operator==(const Outcome &) const = default;
};

template <class Control, class Call>
Outcome outcomeOf(const Control &control, Call call)
{
    // The call runs before the control is queried, so the two error fields reflect this call or a
    // failure kept from an earlier one.
    const int returned = call();
    return {returned, control.getLastError(), control.lastError()};
}

// An Outcome of {0, 8, "The editor holds no sound."} is rendered as 0 / 8 "The editor holds no
// sound.".
QString shown(const Outcome &o) { return QStringLiteral("%1 / %2 \"%3\"").arg(o.returned).arg(o.lastCode).arg(o.lastReason); }

} // namespace

// Its single slot shares one recorder, one player bank and one editor across all rows, so state
// carries from row to row.
class ControlCodesTest : public QObject {
    Q_OBJECT
private slots:
    void callsReturnTheirCodeAndLeaveTheirReason()
    {
        // Each control is default-constructed with no device opened and no sound loaded. Every
        // failure row depends on that start.
        Recorder recorder;
        PlayerBank players;
        SoundEditor editor;
        // nothing yields a null sound for the empty-load rows. tone yields a fixture sound for the
        // loads that must succeed.
        const FixedSource nothing{nullptr};
        const FixedSource tone{std::make_shared<const Sound>(test::countingSound(1000))};
        // This is the reason text expected for a rejected export argument, here a channel count of
        // 3.
        const QString exportRule = "The export needs a file name, a rate of 0 or more and 0, 1 or 2 channels.";

        // Rows run in order: a row after a success shows the failure kept before it.
        const struct {
            // call labels the row. got is filled while the array initializer runs, and braced
            // initializer elements are evaluated in order. That ordering is what lets a later
            // success row see the failure kept from the row before it.
            const char *call;
            Outcome got;
            Outcome want;
        } rows[] = {
            {"recorder stop while idle", outcomeOf(recorder, [&] { return recorder.stopRecording(); }),
             {5, 5, "No recording is running."}},
            {"recorder pause while idle", outcomeOf(recorder, [&] { return recorder.pauseRecording(); }),
             {5, 5, "No recording is running."}},
            {"recorder open missing device", outcomeOf(recorder, [&] { return recorder.openInputDevice(9999); }),
             {1, 1, "There is no input device 9999."}},
            {"recorder record missing channel",
             outcomeOf(recorder, [&] { return recorder.startRecordingFromDevice(9999, 0); }),
             {3, 3, "The input channel 0 does not exist."}},
            {"recorder record non-JACK entry",
             outcomeOf(recorder, [&] { return recorder.startRecordingFromAsioDevice(9999, 0, 1); }),
             {1, 1, "The chosen entry is not a JACK input."}},
            {"recorder export with no sound", outcomeOf(recorder, [&] { return recorder.exportToFile(0, 0, "x.wav"); }),
             {8, 8, "The recorder holds no sound to export."}},
            {"recorder load from empty editor", outcomeOf(recorder, [&] { return recorder.loadSoundFromEditor(nothing); }),
             {8, 8, "The editor holds no sound."}},
            {"recorder load keeps the failure", outcomeOf(recorder, [&] { return recorder.loadSoundFromEditor(tone); }),
             {0, 8, "The editor holds no sound."}},
            {"recorder export with 3 channels", outcomeOf(recorder, [&] { return recorder.exportToFile(0, 3, "x.wav"); }),
             {3, 3, exportRule}},

            {"player 7 does not exist", outcomeOf(players, [&] { return players.setOutputDevice(7, -1); }),
             {3, 3, "There is no player 7."}},
            {"player missing device", outcomeOf(players, [&] { return players.setOutputDevice(0, 9999); }),
             {1, 1, "There is no output device 9999."}},
            {"player play with no sound", outcomeOf(players, [&] { return players.play(0); }),
             {8, 8, "The player holds no sound."}},
            {"player pause while idle", outcomeOf(players, [&] { return players.pause(0); }),
             {5, 5, "The player is not playing."}},
            {"player negative seek step", outcomeOf(players, [&] { return players.setSeekStep(0, -1); }),
             {3, 3, "The seek step must be a player's and 0 ms or more."}},
            {"player load from empty recorder", outcomeOf(players, [&] { return players.loadSoundFromRecorder(0, nothing); }),
             {8, 8, "There is no sound to load."}},
            {"player tempo keeps the failure", outcomeOf(players, [&] { return players.setTempo(0, 20); }),
             {0, 8, "There is no sound to load."}},
            {"player stop missing player", outcomeOf(players, [&] { return players.stop(7); }),
             {3, 3, "There is no player 7."}},
            {"player volume of no device", outcomeOf(players, [&] { return players.setOutputDeviceChannelVolume(9999, 0, 50); }),
             {0, 3, "There is no player 7."}},

            {"editor undo with nothing", outcomeOf(editor, [&] { return editor.undo(); }),
             {6, 6, "There is no edit to undo."}},
            {"editor edit with no sound", outcomeOf(editor, [&] { return editor.deleteRange(0, -1); }),
             {1, 1, "No sound is loaded."}},
            {"editor success clears the failure", outcomeOf(editor, [&] { return editor.detectAudibleRange(100); }),
             {0, 0, ""}},
        };
        // Every call has already run at this point. QVERIFY2 leaves the slot at the first
        // mismatching row, so only that row is reported.
        for (const auto &row : rows)
            QVERIFY2(row.got == row.want, qPrintable(QStringLiteral("%1: got %2, want %3")
                                                         .arg(row.call, shown(row.got), shown(row.want))));
    }
};

// Runs the slot under a non-GUI Qt application. The class is declared in this .cpp, hence the moc
// include after it.
QTEST_GUILESS_MAIN(ControlCodesTest)
#include "tst_control_codes.moc"
