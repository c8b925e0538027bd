// The recorder's and the player's VU meters with their peak lamps, where the two
// meter frames sit on each page, and the button-state patterns of the recorder panel.
#include "recorder/ui/RecorderPage.h"

#include "audio/controls/ButtonPatterns.h"
#include "audio/ui/PeakLamp.h"
#include "audio/ui/VuMeter.h"
#include "shell/core/AppState.h"
#include "studio/ui/Pixels.h"
#include "studio/ui/frmMain.h"

#include <QFrame>

namespace orv::audio {

namespace {

using studio::Twips_To_Pixels;

// Places a child from twips inside its frame.
void placeInFrame(QWidget *widget, double left, double top, double width, double height)
{
    // Left and width are converted with the flag false, top and height with it true, so each axis
    // goes through its own conversion; all four arguments are in twips.
    widget->setGeometry(Twips_To_Pixels(left, false), Twips_To_Pixels(top, true), Twips_To_Pixels(width, false),
                        Twips_To_Pixels(height, true));
}

// The frame's lamps and meters as designed; the suffix names the side ("Rec", "Player").
void buildMeterFrame(QFrame *frame, const QString &side, std::array<VuMeter *, 2> &meters,
                     std::array<PeakLamp *, 2> &lamps, double scale)
{
    frame->setFrameShape(QFrame::NoFrame);
    // The width is a fixed 430 twips, but the height goes through scaledPixels with the page's
    // scale, so a taller window gets a taller frame; the meters below grow with it (2800 * scale
    // twips, starting 300 twips down).
    frame->resize(Twips_To_Pixels(430, false), studio::scaledPixels(3200, scale, true));
    const char *channels[] = {"Left", "Right"};
    // Channel 0 is the left lamp and meter at 0 twips, channel 1 the right at 200 twips; each is
    // 195 twips wide, leaving a 5-twip gap between the columns.
    for (int channel = 0; channel < 2; ++channel) {
        const double left = channel == 0 ? 0 : 200;
        lamps[channel] = new PeakLamp(frame);
        // Channel and side are built into the names, giving for example ptVULeftPeakedRec and
        // PictureVuMeterRightPlayer, so all eight children of the two frames get distinct object
        // names.
        lamps[channel]->setObjectName(QStringLiteral("ptVU%1Peaked%2").arg(QLatin1String(channels[channel]), side));
        placeInFrame(lamps[channel], left, 150, 195, 100);
        meters[channel] = new VuMeter(frame);
        meters[channel]->setObjectName(QStringLiteral("PictureVuMeter%1%2").arg(QLatin1String(channels[channel]), side));
        placeInFrame(meters[channel], left, 300, 195, 2800 * scale);
        // showLevels hands the reported levels to the meter unchanged, so they are read against
        // this range.
        meters[channel]->setMeterRange(0, 32767);
        // The settings are read, changed and written back, so every field not set here keeps the
        // meter's own value.
        VuMeterSettings settings = meters[channel]->getMeterSettings();
        settings.mode = 0;
        settings.showPeak = true;
        // The meter's trough stands out from the window, so an idle meter is still seen.
        settings.background = frame->palette().color(QPalette::Dark);
        meters[channel]->setMeterSettings(settings);
        meters[channel]->setMeterColour(QColor(QStringLiteral("#D8BFD8")));
    }
}

} // namespace

// The scale comes from the application state at call time. m_window must already be set, because
// both frames are its children.
void RecorderPage::buildMeters()
{
    studio::frmMain &w = *m_window;
    const double scale = shell::appState().vScaleFactor;
    buildMeterFrame(w.frVUMeterRecorder, QStringLiteral("Rec"), m_recorderMeters, m_recorderLamps, scale);
    buildMeterFrame(w.frVUMeterPlayer, QStringLiteral("Player"), m_playerMeters, m_playerLamps, scale);
    // A click on any one of the four lamps clears all four, on both frames.
    for (auto *lamps : {&m_recorderLamps, &m_playerLamps})
        for (PeakLamp *lamp : *lamps)
            connect(lamp, &PeakLamp::clicked, this, [this] { resetPeakLamps(); });
    // Each frame shows one source: the recorder's levels feed the recorder frame, and the player
    // bank's levels feed the player frame.
    connect(&m_recorder, &Recorder::VUMeterValueChange, this, &RecorderPage::ASR_VUMeterValueChange);
    connect(&m_players, &PlayerBank::VUMeterValueChange, this, &RecorderPage::DJS_VUMeterValueChange);
}

// Exactly one frame is visible afterwards: the recorder frame when vsVUMeter is "Recorder",
// otherwise the player frame. Both frames move to the same place, so a later swap of visibility
// shows the other frame on the same spot.
void RecorderPage::frVUMeter_Show(const QString &vsVUMeter, const QString &vsLocation)
{
    studio::frmMain &w = *m_window;
    const bool recorder = vsVUMeter == QLatin1String("Recorder");
    w.frVUMeterRecorder->setVisible(recorder);
    w.frVUMeterPlayer->setVisible(!recorder);

    const double scale = shell::appState().vScaleFactor;
    for (QFrame *frame : {w.frVUMeterRecorder, w.frVUMeterPlayer}) {
        QRect place = frame->geometry();
        if (vsLocation == QLatin1String("Recorder")) {
            // At scale 1.0 the left edge is 10920 - 215 = 10705 twips. int() truncates the scaled
            // value before the 215 is taken off.
            place.moveTo(Twips_To_Pixels(int(10920 * scale) - 215, false), studio::scaledPixels(70, scale, true));
        } else if (vsLocation == QLatin1String("Editor")) {
            // The Editor and Setup places are pixel offsets from the page frame, not twips. The
            // frame keeps its width, and its height is fixed at 220 pixels.
            place = QRect(w.frEditor->x() + 8, w.frEditor->y() + 420, place.width(), 220);
        } else if (vsLocation == QLatin1String("Setup")) {
            place = QRect(w.frSetup->x() + 845, w.frSetup->y() + 40, place.width(), 220);
        } else {
            // An unknown location leaves both frames where they are, unmoved and not raised,
            // though their visibility has already changed.
            continue;
        }
        frame->setGeometry(place);
        // Raising keeps the frame above the page's other children at its new place.
        frame->raise();
    }
}

void RecorderPage::resetPeakLamps()
{
    for (auto *lamps : {&m_recorderLamps, &m_playerLamps})
        for (PeakLamp *lamp : *lamps)
            lamp->reset();
}

// Index 0 is left and index 1 is right. Meter and lamp get the same value, so the lamp judges its
// peak from the level the meter shows.
void RecorderPage::showLevels(std::array<VuMeter *, 2> &meters, std::array<PeakLamp *, 2> &lamps, int left, int right)
{
    meters[0]->setMeterValue(left);
    meters[1]->setMeterValue(right);
    lamps[0]->showLevel(left);
    lamps[1]->showLevel(right);
}

void RecorderPage::ASR_VUMeterValueChange(int left, int right)
{
    showLevels(m_recorderMeters, m_recorderLamps, left, right);
}

// The first argument is ignored, so levels from every player in the bank land on the same two
// meters.
void RecorderPage::DJS_VUMeterValueChange(int, int left, int right)
{
    showLevels(m_playerMeters, m_playerLamps, left, right);
}

void RecorderPage::Buttons_frRecorder(std::string_view pattern)
{
    // The decisions are applied across the whole window, not only inside frRecorder.
    applyDecisions(*m_window, decideRecorderPattern(pattern));
}

// Each control is looked up by object name among all of the window's descendants, and a name with
// no match is skipped silently. Visibility and enabled state are each optional, so a decision may
// change one, both or neither. When the same control appears twice, the later decision wins.
void applyDecisions(QWidget &window, const std::vector<ControlDecision> &decisions)
{
    for (const ControlDecision &decision : decisions) {
        auto *control = window.findChild<QWidget *>(QString::fromStdString(decision.control));
        if (!control)
            continue;
        if (decision.visible)
            control->setVisible(*decision.visible);
        if (decision.enabled)
            control->setEnabled(*decision.enabled);
    }
}

} // namespace orv::audio
