/*
 * Carries out the helpers the audio parts share: message boxes over the window, lost-device and
 * refused-start messages chosen by error code, button patterns applied through the window's
 * resolved target table, and the recording progress display. A PageTools holds nothing but a
 * window pointer, so every copy handed to a part speaks over the same window. Its members only
 * forward to the free functions below, which also serve callers that have no PageTools.
 */
#include "recorder/ui/PageTools.h"

#include "audio/controls/ButtonPatterns.h"
#include "audio/io/LastError.h"
#include "recorder/controls/AudioControls.h"
#include "recorder/controls/PatternTargets.h"
#include "recorder/core/RecordProgress.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>

namespace orv::audio {

void PageTools::message(const QString &text, const QString &title, bool critical) const
{
    showMessage(m_window, text, title, critical);
}

void PageTools::deviceLost(const QString &reason) const
{
    showMessage(m_window, reason, QStringLiteral("Sound Device Lost"), true);
}

// Only the DeviceLost code gets the titled critical box; every other code, zero included, falls to
// a plain message with the program's title.
void PageTools::refused(int errorCode, const QString &reason) const
{
    if (errorCode == int(io::ErrorCode::DeviceLost))
        deviceLost(reason);
    else
        message(reason);
}

void PageTools::Buttons_frRecorder(std::string_view pattern) const
{
    applyDecisions(*m_window, decideRecorderPattern(pattern));
}

void showMessage(QWidget *parent, const QString &text, const QString &title, bool critical)
{
    QMessageBox box(critical ? QMessageBox::Critical : QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

void applyDecisions(QWidget &window, const std::vector<ControlDecision> &decisions)
{
    PatternTargets::of(window).apply(decisions);
}

void showRecordProgress(const AudioControls &ui, const QString &projectFolder)
{
    // The progress is worked out against the bar's own maximum, so the bar's range sets the scale;
    // an overfull count turns the text box red, anything else sets it back to white.
    const take::RecordProgress progress = take::recordProgress(projectFolder, ui.pbRecordProgress->maximum());
    ui.pbRecordProgress->setValue(progress.value);
    ui.txbRecordProgress->setText(progress.text);
    ui.txbRecordProgress->setStyleSheet(progress.overfull ? QStringLiteral("background-color: #FF0000;")
                                                         : QStringLiteral("background-color: #FFFFFF;"));
}

} // namespace orv::audio
