/*
 * Looks up each audio control of the main window by its object name and keeps the pointers in one
 * AudioControls value. A missing control stops the program through ORV_FATAL with its name. Arrays
 * of controls are found under indexed names. A few members take names that differ from their own,
 * and one is a member of an array rather than a control found on its own.
 */
#include "recorder/ui/AudioControls.h"

#include "shell/core/ErrorLog.h"
#include "studio/ui/RichCell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace orv::audio {

namespace {

template <class Control>
void bind(QWidget &window, Control *&control, const QString &name)
{
    // findChild matches both the type and the object name, so a control with the right name but
    // another class counts as missing too.
    control = window.findChild<Control *>(name);
    if (!control)
        ORV_FATAL("AudioControls: ", QStringLiteral("the main window has no control %1").arg(name));
}

template <class Control, size_t N>
void bind(QWidget &window, std::array<Control *, N> &controls, const char *name)
{
    // Names run from "<name>_0" to "<name>_<N-1>". For two controls named "opRate" that gives
    // "opRate_0" and "opRate_1".
    for (size_t i = 0; i < N; ++i)
        bind(window, controls[i], QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i));
}

} // namespace

AudioControls AudioControls::find(QWidget &window)
{
    AudioControls c;
// #member turns the member's own name into the object name looked up, so each member here must be
// named exactly like its widget.
#define ORV_BIND(member) bind(window, c.member, QStringLiteral(#member))
    ORV_BIND(cbStartRecord);
    ORV_BIND(cbPauseRecord);
    ORV_BIND(cbResumeRecord);
    ORV_BIND(cbStopRecord);
    ORV_BIND(cbRecorderStartPlay);
    ORV_BIND(cbRecorderPausePlay);
    ORV_BIND(cbRecorderResumePlay);
    ORV_BIND(cbRecorderStopPlay);
    ORV_BIND(frVUMeterRecorder);
    ORV_BIND(frVUMeterPlayer);
    ORV_BIND(chAutoRecord);
    ORV_BIND(cbAutoReRecord);
    ORV_BIND(frAutoPlayDelay);
    ORV_BIND(sdrAutoDelay);
    ORV_BIND(sdrPlayTempo);
    ORV_BIND(pbRecordProgress);
    ORV_BIND(txbRecordProgress);
    ORV_BIND(txbReviewProgress);
    ORV_BIND(lbFileReviewed);
    ORV_BIND(txbRecPosition);
    ORV_BIND(cbxInputDevices);
    ORV_BIND(cbxInputChannels);
    ORV_BIND(cbxOutputDevices);
    ORV_BIND(cbxOutputChannels);
    ORV_BIND(cbInputControlPanel);
    ORV_BIND(sdrOutputVolume);
    ORV_BIND(txbInitialOutputVolume);
    ORV_BIND(cbSaveSetupData);
    ORV_BIND(cbCancelSetupData);
    ORV_BIND(cbEdit);
    ORV_BIND(cbBrowse);
#undef ORV_BIND
    bind(window, c.opRecordReview, "opRecordReview");
    bind(window, c.opInitialOutputVolume, "opInitialOutputVolume");
    bind(window, c.opFrequency, "opFrequency");
    bind(window, c.opRate, "opRate");
    bind(window, c.opChannel, "opChannel");
    bind(window, c.opAudioClip, "opAudioClip");
    // The array's objects are "txbDuration_0" and onward. txbDuration is then the fourth of them,
    // index 3, not a widget of its own.
    bind(window, c.txbDurations, "txbDuration");
    c.txbDuration = c.txbDurations[3];
    // The editor's fields are the objects with suffix 7 in the content, comments, file name and
    // duration sets.
    bind(window, c.txbEditorContent, QStringLiteral("txbContent_7"));
    bind(window, c.txbEditorComments, QStringLiteral("txbComments_7"));
    bind(window, c.txbEditorFileName, QStringLiteral("txbFileName_7"));
    bind(window, c.txbEditorDuration, QStringLiteral("txbDuration_7"));
    return c;
}

} // namespace orv::audio
