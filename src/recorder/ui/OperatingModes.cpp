/*
 * Switches the recorder page between manual recording, automatic recording and review, on both the
 * session and the controls. The auto-record box changes the session mode, except during review,
 * and moves the record buttons. The record/review options change the mode, swap the progress
 * widgets for the review widgets, move the play buttons and set player 0's tempo. lineShown keeps
 * review valid as lines change, falling back to recording when a line has no take. wire must run
 * before any of these controls are used.
 */
#include "recorder/ui/OperatingModes.h"

#include "recorder/ui/TakeRecorder.h"

#include "audio/controls/ButtonPatterns.h"
#include "audio/controls/Player.h"
#include "recorder/core/RecordProgress.h"
#include "recorder/core/TakeSession.h"
#include "widgets/Pixels.h"
#include "recorder/controls/AudioControls.h"
#include "studio/ui/ScriptSide.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace orv::audio {

namespace {

using widgets::Twips_To_Pixels;

// Takes top then left, in that order, and truncates each to whole twips before converting.
void placeButton(QPushButton *button, double topTwips, double leftTwips)
{
    button->move(Twips_To_Pixels(int(leftTwips), false), Twips_To_Pixels(int(topTwips), true));
}

} // namespace

OperatingModes::OperatingModes(const AudioControls &controls, studio::ScriptSide &script, session::LineSession &line,
                               take::TakeSession &session, PlayerBank &players, TakeRecorder &takes, PageTools tools)
    : ui(controls), m_script(script), m_line(line), m_session(session), m_players(players), m_takes(takes),
      m_tools(tools)
{
}

void OperatingModes::wire()
{
    connect(ui.cbAutoReRecord, &QPushButton::clicked, this, &OperatingModes::cbAutoReRecord_Click);
    connect(ui.chAutoRecord, &QCheckBox::toggled, this, [this] { chAutoRecord_Click(); });
    // A radio button's toggled signal also fires for the option being turned off, so only the
    // chosen one runs its step.
    for (int index = 0; index < 2; ++index)
        connect(ui.opRecordReview[index], &QRadioButton::toggled, this, [this, index](bool chosen) {
            if (chosen)
                opRecordReview_Click(index);
        });
    connect(ui.sdrAutoDelay, &QSlider::valueChanged, this, [this] { sdrAutoDelay_Scroll(); });
}

void OperatingModes::placeRecordButtons(bool automatic)
{
    const double s = ui.scale;
    // At scale 1 the automatic column sits at 11400 twips and the manual one at 11700. Start and
    // stop share a spot, and so do pause and resume, 720 twips lower.
    const double left = automatic ? 11400 * s : int(12450 * s) - 750;
    for (QPushButton *button : {ui.cbStartRecord, ui.cbStopRecord})
        placeButton(button, (automatic ? 4040 : 3500) * s, left);
    for (QPushButton *button : {ui.cbPauseRecord, ui.cbResumeRecord})
        placeButton(button, (automatic ? 4760 : 4220) * s, left);
}

void OperatingModes::placePlayButtons(bool review)
{
    const double s = ui.scale;
    // In review the play buttons take the record buttons' automatic spots (start, pause and resume
    // at 4040, stop at 4760). Outside review they sit lower: start and stop at 4740, pause and
    // resume at 5460.
    const double left = review ? 11400 * s : int(12450 * s) - 750;
    placeButton(ui.cbRecorderStartPlay, (review ? 4040 : 4740) * s, left);
    placeButton(ui.cbRecorderPausePlay, (review ? 4040 : 5460) * s, left);
    placeButton(ui.cbRecorderResumePlay, (review ? 4040 : 5460) * s, left);
    placeButton(ui.cbRecorderStopPlay, (review ? 4760 : 4740) * s, left);
}

void OperatingModes::chAutoRecord_Click()
{
    const bool automatic = ui.chAutoRecord->isChecked();
    // During review the mode stays as it is, but the layout and the button pattern still follow
    // the box.
    if (m_session.mode() != session::OperatingMode::Review)
        m_session.setMode(automatic ? session::OperatingMode::Automatic : session::OperatingMode::Record);
    placeRecordButtons(automatic);
    m_tools.Buttons_frRecorder(automatic ? patterns::RecorderAutoIdle : patterns::RecorderManualChosen);
    if (!automatic)
        ui.cbRecorderStartPlay->setVisible(m_session.takeExists());
    ui.cbStartRecord->setFocus();
}

void OperatingModes::cbAutoReRecord_Click()
{
    // Re-recording moves back to the previous line.
    m_line.previous();
    ui.cbStartRecord->setFocus();
}

void OperatingModes::sdrAutoDelay_Scroll()
{
    ui.lbAutoDelay->setText(take::autoDelayCaption(ui.sdrAutoDelay->value()));
}

void OperatingModes::selectRecordMode()
{
    // Choosing the option that is already chosen still runs its step.
    if (ui.opRecordReview[0]->isChecked())
        opRecordReview_Click(0);
    else
        ui.opRecordReview[0]->setChecked(true);
}

void OperatingModes::opRecordReview_Click(int)
{
    const bool review = ui.opRecordReview[1]->isChecked();
    // Review needs a recorded take. selectRecordMode turns the record option back on, which runs
    // this handler again, now in record mode.
    if (review && !m_session.takeExists()) {
        m_tools.message(QStringLiteral("Need to start Review at an already recorded file!"));
        selectRecordMode();
        return;
    }
    m_session.setMode(review ? session::OperatingMode::Review : session::OperatingMode::Record);
    ui.txbRecordProgress->setVisible(!review);
    ui.pbRecordProgress->setVisible(!review);
    ui.lbFileReviewed->setVisible(review);
    ui.txbReviewProgress->setVisible(review);
    if (!review) {
        showRecordProgress(ui, m_line.projectFolder());
        ui.chAutoRecord->show();
        // Unchecking the box fires its toggled signal when it was checked, which runs
        // chAutoRecord_Click and sets the manual layout. Tempo 0 is then set on player 0.
        ui.chAutoRecord->setChecked(false);
        m_tools.Buttons_frRecorder(patterns::RecorderManualChosen);
        placePlayButtons(false);
        const bool take = m_session.takeExists();
        ui.cbRecorderStartPlay->setVisible(take);
        ui.cbEdit->setEnabled(take);
        m_players.setTempo(0, 0.0f);
        return;
    }
    ui.chAutoRecord->hide();
    m_tools.Buttons_frRecorder(patterns::RecorderReviewIdle);
    ui.frAutoPlayDelay->move(Twips_To_Pixels(11160, false), ui.frAutoPlayDelay->y());
    sdrAutoDelay_Scroll();
    ui.lbPlayTempo->setText(take::playTempoCaption(ui.sdrPlayTempo->value()));
    // The script cell is written back and any pending take is saved before review starts.
    m_script.writeBack(std::nullopt);
    m_takes.savePendingTake();
    placePlayButtons(true);
    m_players.setTempo(0, float(ui.sdrPlayTempo->value()));
    ui.txbReviewProgress->setText(take::progressText(m_line.sortText(), ui.pbRecordProgress->maximum()));
}

// Acts only during review. A line without a take drops the page back to recording; a line with a
// take shows play instead of record and updates the review count.
void OperatingModes::lineShown(bool takeExists)
{
    if (m_session.mode() != session::OperatingMode::Review)
        return;
    if (!takeExists) {
        selectRecordMode();
        return;
    }
    ui.cbStartRecord->hide();
    ui.cbRecorderStartPlay->show();
    ui.txbReviewProgress->setText(take::progressText(m_line.sortText(), ui.pbRecordProgress->maximum()));
}

} // namespace orv::audio
