// The recorder page's operating modes: manual and automatic recording, review.
#include "recorder/ui/RecorderPage.h"

#include "audio/controls/ButtonPatterns.h"
#include "shell/core/AppState.h"
#include "studio/ui/Pixels.h"
#include "studio/ui/frmMain.h"
#include "recorder/core/RecordProgress.h"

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

using studio::Twips_To_Pixels;

// Top comes before left here, the reverse of move's order. Both values are truncated to whole
// twips before they are converted.
void placeButton(QPushButton *button, double topTwips, double leftTwips)
{
    button->move(Twips_To_Pixels(int(leftTwips), false), Twips_To_Pixels(int(topTwips), true));
}

// A missing label changes nothing and raises no error.
void setLabel(const QWidget *window, const char *name, const QString &text)
{
    if (auto *label = window->findChild<QLabel *>(QString::fromLatin1(name)))
        label->setText(text);
}

} // namespace

// For example, folder P, script S.txt and batch B under "Recording Mode - Script: " give the title
// "Recording Mode - Script: P/S.txt - B".
void RecorderPage::setCaption(const QString &modeText)
{
    const shell::AppState &state = shell::appState();
    m_window->setWindowTitle(modeText + state.stgProjectFolder + QLatin1Char('/') + state.stgScriptName
                             + QStringLiteral(" - ") + state.stgBatchLabel);
}

bool RecorderPage::currentTakeExists() const
{
    return m_session.takeExists();
}

// Start and Stop share one place, and Pause and Resume share another. At scale 1.0, manual mode
// puts them at left 12450 - 750 = 11700 twips, tops 3500 and 4220; automatic mode puts them at
// left 11400, tops 4040 and 4760.
void RecorderPage::placeRecordButtons(bool automatic)
{
    studio::frmMain &w = *m_window;
    const double s = shell::appState().vScaleFactor;
    const double left = automatic ? 11400 * s : int(12450 * s) - 750;
    for (QPushButton *button : {w.cbStartRecord, w.cbStopRecord})
        placeButton(button, (automatic ? 4040 : 3500) * s, left);
    for (QPushButton *button : {w.cbPauseRecord, w.cbResumeRecord})
        placeButton(button, (automatic ? 4760 : 4220) * s, left);
}

// In review, Start, Pause and Resume share top 4040 and Stop sits at 4760, all at left 11400 * s.
// In record mode, Start and Stop share 4740 and Pause/Resume sit at 5460. At s = 1.25 the left
// edge is int(15562.5) - 750 = 14812 twips.
void RecorderPage::placePlayButtons(bool review)
{
    studio::frmMain &w = *m_window;
    const double s = shell::appState().vScaleFactor;
    const double left = review ? 11400 * s : int(12450 * s) - 750;
    placeButton(w.cbRecorderStartPlay, (review ? 4040 : 4740) * s, left);
    placeButton(w.cbRecorderPausePlay, (review ? 4040 : 5460) * s, left);
    placeButton(w.cbRecorderResumePlay, (review ? 4040 : 5460) * s, left);
    placeButton(w.cbRecorderStopPlay, (review ? 4760 : 4740) * s, left);
}

void RecorderPage::chAutoRecord_Click()
{
    studio::frmMain &w = *m_window;
    const bool automatic = w.chAutoRecord->isChecked();
    // Review mode keeps its mode: the box only switches between Automatic and Record, yet the
    // caption, button places and pattern below change in every mode.
    if (m_session.mode() != take::Mode::Review)
        m_session.setMode(automatic ? take::Mode::Automatic : take::Mode::Record);
    setCaption(automatic ? QStringLiteral("Auto Recording Mode - Script: ") : QStringLiteral("Recording Mode - Script: "));
    placeRecordButtons(automatic);
    Buttons_frRecorder(automatic ? patterns::RecorderAutoIdle : patterns::RecorderManualChosen);
    // In manual mode Play is shown only when the line's take exists; in automatic mode the pattern
    // alone decides.
    if (!automatic)
        w.cbRecorderStartPlay->setVisible(currentTakeExists());
    w.cbStartRecord->setFocus();
}

void RecorderPage::cbAutoReRecord_Click()
{
    // This steps back through the window's own Previous step, then puts the focus on Start.
    m_window->cbPrevious_Click();
    m_window->cbStartRecord->setFocus();
}

void RecorderPage::sdrAutoDelay_Scroll()
{
    setLabel(m_window, "lbAutoDelay", take::autoDelayCaption(m_window->sdrAutoDelay->value()));
}

void RecorderPage::selectRecordMode()
{
    // Choosing the option that is already chosen still runs its step.
    if (m_window->opRecordReview[0]->isChecked())
        opRecordReview_Click(0);
    else
        m_window->opRecordReview[0]->setChecked(true);
}

// The argument is ignored; only whether option 1 is checked decides. Review without an existing
// take is refused, and selectRecordMode either calls this method again or checks option 0.
void RecorderPage::opRecordReview_Click(int)
{
    studio::frmMain &w = *m_window;
    const bool review = w.opRecordReview[1]->isChecked();
    if (review && !currentTakeExists()) {
        message(QStringLiteral("Need to start Review at an already recorded file!"));
        selectRecordMode();
        return;
    }
    m_session.setMode(review ? take::Mode::Review : take::Mode::Record);
    // The record progress widgets and the review progress widgets are never shown together.
    w.txbRecordProgress->setVisible(!review);
    w.pbRecordProgress->setVisible(!review);
    w.lbFileReviewed->setVisible(review);
    w.txbReviewProgress->setVisible(review);
    if (!review) {
        Record_Progress();
        w.chAutoRecord->show();
        // The box is shown but unchecked, so leaving review always lands in manual recording.
        w.chAutoRecord->setChecked(false);
        Buttons_frRecorder(patterns::RecorderManualChosen);
        setCaption(QStringLiteral("Recording Mode - Script: "));
        w.frCurrentFile->setTitle(QStringLiteral("File Ready to Record"));
        // The current-file frame is 2195 twips high in record mode and 735 in review;
        // showCurrentFileButtons goes with each height.
        w.frCurrentFile->resize(w.frCurrentFile->width(), Twips_To_Pixels(2195, true));
        showCurrentFileButtons(true);
        placePlayButtons(false);
        const bool take = currentTakeExists();
        w.cbRecorderStartPlay->setVisible(take);
        w.cbEdit->setEnabled(take);
        // Player 0's tempo is set to 0 here, while review sets it from sdrPlayTempo.
        m_players.setTempo(0, 0.0f);
        return;
    }
    w.chAutoRecord->hide();
    Buttons_frRecorder(patterns::RecorderReviewIdle);
    setCaption(QStringLiteral("Reviewing Mode - Script: "));
    w.frCurrentFile->setTitle(QStringLiteral("File Currently Reviewed"));
    w.frCurrentFile->resize(w.frCurrentFile->width(), Twips_To_Pixels(735, true));
    showCurrentFileButtons(false);
    // Only the x position changes, to 11160 twips; the frame keeps its y.
    w.frAutoPlayDelay->move(Twips_To_Pixels(11160, false), w.frAutoPlayDelay->y());
    sdrAutoDelay_Scroll();
    setLabel(m_window, "lbPlayTempo", take::playTempoCaption(w.sdrPlayTempo->value()));
    w.Update_Script();
    // The script is updated and savePendingTake runs before the review's buttons are placed and
    // its tempo is set.
    savePendingTake();
    placePlayButtons(true);
    m_players.setTempo(0, float(w.sdrPlayTempo->value()));
    w.txbReviewProgress->setText(take::progressText(w.txbSort[studio::kCurrentCell]->text(), w.pbRecordProgress->maximum()));
}

// The short review frame has room for the file name only: its buttons would be cut
// to a sliver, yet still take the focus.
void RecorderPage::showCurrentFileButtons(bool shown)
{
    // The casts let three differently typed buttons share one initializer list.
    for (QWidget *button : {static_cast<QWidget *>(m_window->cbSingleCell), static_cast<QWidget *>(m_window->cbTagFile),
                            static_cast<QWidget *>(m_window->cbInsertAlternate)})
        button->setVisible(shown);
}

void RecorderPage::lineShown(bool takeExists)
{
    // This applies only in review; other modes return untouched. A line with no take ends the
    // review through selectRecordMode.
    if (m_session.mode() != take::Mode::Review)
        return;
    studio::frmMain &w = *m_window;
    if (!takeExists) {
        selectRecordMode();
        return;
    }
    w.cbStartRecord->hide();
    w.cbRecorderStartPlay->show();
    w.txbReviewProgress->setText(take::progressText(w.txbSort[studio::kCurrentCell]->text(), w.pbRecordProgress->maximum()));
}

} // namespace orv::audio
