/*
 * Builds the recorder's and the player's meter frames, each with a left and a right VU meter and a
 * peak lamp above each meter. The recorder's level signal feeds the recorder pair, and the player
 * bank's signal feeds the player pair. Clicking any lamp resets all four lamps. frVUMeter_Show
 * makes one frame visible and moves both frames to the chosen page's spot. The constructor builds
 * the frames before connecting the signals, because showLevels indexes arrays that stay null until
 * build runs.
 */
#include "recorder/ui/MeterPanel.h"

#include "audio/controls/Player.h"
#include "audio/controls/Recorder.h"
#include "audio/ui/PeakLamp.h"
#include "audio/ui/VuMeter.h"
#include "widgets/Pixels.h"
#include "recorder/controls/AudioControls.h"

#include <QFrame>

namespace orv::audio {

namespace {

using widgets::Twips_To_Pixels;

// Places a child from twips inside its frame.
void placeInFrame(QWidget *widget, double left, double top, double width, double height)
{
    // Horizontal values are converted with false and vertical values with true, the same
    // convention as the other placements.
    widget->setGeometry(Twips_To_Pixels(left, false), Twips_To_Pixels(top, true), Twips_To_Pixels(width, false),
                        Twips_To_Pixels(height, true));
}

// The frame's lamps and meters as designed; the suffix names the side ("Rec", "Player").
void buildMeterFrame(QFrame *frame, const QString &side, std::array<VuMeter *, 2> &meters,
                     std::array<PeakLamp *, 2> &lamps, double scale)
{
    frame->setFrameShape(QFrame::NoFrame);
    // The frame is 430 twips wide, and its height of 3200 twips is scaled like the meters.
    frame->resize(Twips_To_Pixels(430, false), widgets::scaledPixels(3200, scale, true));
    const char *channels[] = {"Left", "Right"};
    // Channel 0 sits at 0 and channel 1 at 200 twips, each 195 twips wide, which leaves a 5-twip
    // gap. The lamps take 150 to 250 and the meters start at 300, with a height of 2800 scaled.
    // The object names come out as, for example, "ptVULeftPeakedRec" or
    // "PictureVuMeterRightPlayer".
    for (int channel = 0; channel < 2; ++channel) {
        const double left = channel == 0 ? 0 : 200;
        lamps[channel] = new PeakLamp(frame);
        lamps[channel]->setObjectName(QStringLiteral("ptVU%1Peaked%2").arg(QLatin1String(channels[channel]), side));
        placeInFrame(lamps[channel], left, 150, 195, 100);
        meters[channel] = new VuMeter(frame);
        meters[channel]->setObjectName(QStringLiteral("PictureVuMeter%1%2").arg(QLatin1String(channels[channel]), side));
        placeInFrame(meters[channel], left, 300, 195, 2800 * scale);
        meters[channel]->setMeterRange(0, 32767);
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

// The controls are held by reference and must outlive the panel. The player bank's first argument
// is ignored, so every player drives the same player meters.
MeterPanel::MeterPanel(const AudioControls &controls, Recorder &recorder, PlayerBank &players)
    : ui(controls)
{
    build();
    connect(&recorder, &Recorder::VUMeterValueChange, this,
            [this](int left, int right) { showLevels(m_recorderMeters, m_recorderLamps, left, right); });
    connect(&players, &PlayerBank::VUMeterValueChange, this,
            [this](int, int left, int right) { showLevels(m_playerMeters, m_playerLamps, left, right); });
}

void MeterPanel::build()
{
    const double scale = ui.scale;
    buildMeterFrame(ui.frVUMeterRecorder, QStringLiteral("Rec"), m_recorderMeters, m_recorderLamps, scale);
    buildMeterFrame(ui.frVUMeterPlayer, QStringLiteral("Player"), m_playerMeters, m_playerLamps, scale);
    for (auto *lamps : {&m_recorderLamps, &m_playerLamps})
        for (PeakLamp *lamp : *lamps)
            connect(lamp, &PeakLamp::clicked, this, [this] { resetPeakLamps(); });
}

// Any value other than "Recorder" shows the player frame. Both frames move together, so switching
// between them later keeps the place. With an unknown location the visibility still changes but
// the geometry does not. The recorder spot is in twips: at scale 1 it is 10920 - 215 = 10705
// across. The editor and setup spots are pixel offsets from the page frame, with the height fixed
// at 220 and the width kept.
void MeterPanel::frVUMeter_Show(const QString &vsVUMeter, const QString &vsLocation)
{
    const bool recorder = vsVUMeter == QLatin1String("Recorder");
    ui.frVUMeterRecorder->setVisible(recorder);
    ui.frVUMeterPlayer->setVisible(!recorder);

    const double scale = ui.scale;
    for (QFrame *frame : {ui.frVUMeterRecorder, ui.frVUMeterPlayer}) {
        QRect place = frame->geometry();
        if (vsLocation == QLatin1String("Recorder")) {
            place.moveTo(Twips_To_Pixels(int(10920 * scale) - 215, false), widgets::scaledPixels(70, scale, true));
        } else if (vsLocation == QLatin1String("Editor")) {
            const QWidget &page = ui.pageFrame(session::Page::Editor);
            place = QRect(page.x() + 8, page.y() + 420, place.width(), 220);
        } else if (vsLocation == QLatin1String("Setup")) {
            const QWidget &page = ui.pageFrame(session::Page::Setup);
            place = QRect(page.x() + 845, page.y() + 40, place.width(), 220);
        } else {
            continue;
        }
        frame->setGeometry(place);
        frame->raise();
    }
}

void MeterPanel::resetPeakLamps()
{
    for (auto *lamps : {&m_recorderLamps, &m_playerLamps})
        for (PeakLamp *lamp : *lamps)
            lamp->reset();
}

void MeterPanel::showLevels(std::array<VuMeter *, 2> &meters, std::array<PeakLamp *, 2> &lamps, int left, int right)
{
    meters[0]->setMeterValue(left);
    meters[1]->setMeterValue(right);
    lamps[0]->showLevel(left);
    lamps[1]->showLevel(right);
}

// Only the meters are zeroed; the lamps keep their peak until resetPeakLamps.
void MeterPanel::clearRecorderMeters()
{
    m_recorderMeters[0]->setMeterValue(0);
    m_recorderMeters[1]->setMeterValue(0);
}

void MeterPanel::clearPlayerMeters()
{
    m_playerMeters[0]->setMeterValue(0);
    m_playerMeters[1]->setMeterValue(0);
}

} // namespace orv::audio
