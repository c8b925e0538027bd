// Opening the editor page (or an outside editor), saving the edited take, closing
// the page, and the page's button states.
#include "recorder/ui/EditorPage.h"

#include "recorder/ui/LoadFailure.h"
#include "audio/controls/ButtonPatterns.h"
#include "audio/controls/Player.h"
#include "audio/controls/Recorder.h"
#include "audio/controls/SoundEditor.h"
#include "recorder/ui/MeterPanel.h"
#include "recorder/ui/OperatingModes.h"
#include "recorder/ui/TakeRecorder.h"
#include "recorder/core/TakeSession.h"
#include "shell/ui/FrameQuestions.h"
#include "shell/ui/ScreenFit.h"
#include "widgets/Controls.h"
#include "widgets/OptionGroups.h"
#include "widgets/Pixels.h"
#include "recorder/controls/AudioControls.h"
#include "widgets/RichCell.h"
#include "studio/ui/ScriptSide.h"
#include "take/files/TakeBackUps.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace orv::audio {

bool EditorPage::shown() const
{
    return m_line.pageOnShow(session::Page::Editor);
}

bool EditorPage::hasUnsavedEdit() const
{
    return shown() && m_edits.unsaved();
}

bool EditorPage::offerSave(const QString &question)
{
    shell::UnsavedEditLink edit;
    edit.unsaved = [this] { return m_edits.unsaved(); };
    edit.save = [this] { cbEditorSave_Click(); };
    return shell::settleUnsavedEdit(&m_tools.window(), edit, question);
}

void EditorPage::cbEdit_Click()
{
    if (m_script.options().editor != studio::TakeEditor::BuiltIn) {
        m_session.setWithOutsideEditor(true);
        Custom_WAV_Editor();
        return;
    }
    // Cleared before the page opens: the box's own step returns to record mode.
    ui.chAutoRecord->setChecked(false);
    m_takes.setEditorLoading(true);
    if (!loadTakeForEditing()) {
        // The recorder page stays as it was, its next take saved as before.
        m_takes.setEditorLoading(false);
        return;
    }
    m_session.openEditor(m_asr.heldSound());
    m_blContentEdited = false;
    m_blCommentsEdited = false;
    // The comments open hidden, so their toggle starts closed as well.
    m_blEditorCommentsOpen = false;
    copyCurrentCell();
    ui.txbEditorComments->hide();
    cbEditorComments->setText(QStringLiteral("Open Comments"));

    m_session.showPage(session::Page::Recorder, false);
    m_session.showPage(session::Page::Setup, false);
    QWidget &page = ui.pageFrame(session::Page::Editor);
    if (auto *frame = qobject_cast<QFrame *>(&page))
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    const QWidget &window = m_tools.window();
    page.move(std::max(0, (window.width() - page.width()) / 2), std::max(0, (window.height() - page.height()) / 2));
    placeRecordButtonsOnPage();
    Buttons_frEditor(patterns::EditorIdle);
    m_meters.frVUMeter_Show(QStringLiteral("Recorder"), QStringLiteral("Editor"));
    frEditor_Edited(false);
    m_session.showPage(session::Page::Editor, true);
    page.raise();
    for (QPushButton *record : {ui.cbStartRecord, ui.cbPauseRecord, ui.cbResumeRecord, ui.cbStopRecord})
        record->raise();
    ui.frVUMeterRecorder->raise();
    ui.frVUMeterPlayer->raise();
    showFromItsTop();
}

void EditorPage::showFromItsTop()
{
    // On a small screen the window scrolls: the page opens at its own top, the waveform
    // in view, wherever the recorder page had been scrolled to.
    shell::bringIntoView(&ui.pageFrame(session::Page::Editor));
}

bool EditorPage::loadTakeForEditing()
{
    const auto existing = m_session.existingTake();
    const auto paths = m_session.paths();
    const QString take = existing ? *existing : paths ? paths->wav : m_line.fileName();
    // A file is never the editor's own sound coming back: a hand-over whose analysis
    // never ran (the page closed meanwhile) must not keep the file from the editor.
    m_takes.soundFromEditor(nullptr);
    m_asr.prepareForLoad();
    m_takeNotLoaded.clear();
    const bool loaded = existing && m_asr.loadSoundFromFile(take) == 0;
    if (!loaded) {
        m_takeNotLoaded = cannotLoadFile(take, existing ? m_asr.lastError() : kNoSuchFile);
        m_tools.message(m_takeNotLoaded);
        return false;
    }
    m_session.editChanged(m_asr.heldSound());
    return true;
}

void EditorPage::copyCurrentCell()
{
    ui.txbEditorFileName->setText(m_line.fileName());
    const studio::LineText line = m_script.lineText();
    ui.txbEditorContent->loadStored(line.content);
    ui.txbEditorComments->loadStored(line.comments);
}

void EditorPage::placeRecordButtonsOnPage()
{
    const QWidget &page = ui.pageFrame(session::Page::Editor);
    const int top = page.y() + 490;
    const int width = widgets::Twips_To_Pixels(700, false);
    for (QPushButton *record : {ui.cbStartRecord, ui.cbPauseRecord, ui.cbResumeRecord, ui.cbStopRecord}) {
        const int left = page.x() + (record == ui.cbStopRecord ? 150 : 60);
        record->setGeometry(left, top, width, record->height());
    }
}

void EditorPage::Custom_WAV_Editor()
{
    const auto paths = m_session.paths();
    const auto existing = m_session.existingTake();
    if (!paths || !existing) {
        m_tools.message(paths ? QStringLiteral("Cannot load file ") + paths->wav : paths.reason());
        return;
    }
    QStringList backUps;
    const studio::ScriptOptions options = m_script.options();
    if (options.backUpBeforeOutsideEdit) {
        m_djs.closeSound(0);
        for (const QString &take : {paths->wav, paths->tag}) {
            if (!QFileInfo::exists(take))
                continue;
            // The outside editor works on the only copy: without its back-up it is not started.
            auto copied = take::copyToBackUps(*paths, take);
            if (!copied) {
                m_tools.message(copied.reason());
                return;
            }
            backUps << *copied;
        }
    }
    const QString take = *existing;
    if (options.editor == studio::TakeEditor::Associated) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(take));
    } else if (options.editor == studio::TakeEditor::Program) {
        QProcess editor;
        editor.setProgram(options.editorProgram);
        editor.setArguments({take});
        if (!editor.startDetached()) {
            // Nothing touched the take: copies of it in BU_Takes would pass for the
            // back-ups of an edit that never happened.
            for (const QString &copy : std::as_const(backUps))
                QFile::remove(copy);
            m_tools.message(QStringLiteral("The editor \"%1\" could not be started: %2")
                                .arg(editor.program(), editor.errorString()));
        }
    }
}

bool EditorPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress)
        for (int cell = 0; cell < 7; ++cell)
            if (watched == ui.txbDurations[cell])
                emit durationClicked(cell);
    return QObject::eventFilter(watched, event);
}

void EditorPage::cbEditorSave_Click()
{
    // An edit whose hand-over to the recorder is still waiting goes over first, so the
    // save writes what the editor shows.
    if (m_tmrEDTSoundEditDone.isActive())
        tmrEDTSoundEditDone_Timer();
    // After a failed load the editor still holds the previous line's sound, which is
    // not this line's take.
    if (!m_takeNotLoaded.isEmpty()) {
        m_tools.message(m_takeNotLoaded + QStringLiteral("\nNothing was saved."));
        return;
    }
    // The editor's own sound is saved: a test recording on the setup page meanwhile
    // went into the recorder only.
    if (!m_takes.saveEdit())
        return;
    frEditor_Edited(false);
    m_script.writeBack(studio::LineText{ui.txbEditorContent->storedText(), ui.txbEditorComments->storedText()});
    m_blContentEdited = false;
    m_blCommentsEdited = false;
}

void EditorPage::cbEditorClose_Click()
{
    leave(QStringLiteral("Do you want to Save before Closing?"));
}

bool EditorPage::leave(const QString &question)
{
    if (!shown())
        return true;
    if (!offerSave(question))
        return false;
    m_session.showPage(session::Page::Editor, false);
    m_modes.placeRecordButtons(false);
    for (QPushButton *record : {ui.cbStartRecord, ui.cbPauseRecord, ui.cbResumeRecord, ui.cbStopRecord})
        record->resize(widgets::Twips_To_Pixels(1500, false), record->height());
    ui.cbRecorderStartPlay->show();
    m_meters.frVUMeter_Show(QStringLiteral("Recorder"), QStringLiteral("Recorder"));
    m_session.closeEditor();
    m_session.showPage(session::Page::Recorder, true);
    ui.cbRecorderStartPlay->setFocus();
    return true;
}

void EditorPage::cbEditorSaveClose_Click()
{
    cbEditorSave_Click();
    cbEditorClose_Click();
}

void EditorPage::Buttons_frEditor(std::string_view pattern)
{
    applyDecisions(m_tools.window(), decideEditorPattern(pattern));
}

void EditorPage::frEditor_Edited(bool edited)
{
    m_edits.setUnsaved(edited);
}

void EditorPage::showEdited(bool edited)
{
    // Through the page's own controls: a small screen keeps some of them outside the window.
    QWidget *const controls[] = {cbEditorSave, cbEditorSaveClose, chEditorTAGOnly, cbApplyBP};
    for (const ControlDecision &decision : decideEditorEdited(edited))
        for (QWidget *control : controls)
            if (decision.enabled && control->objectName().toStdString() == decision.control)
                control->setEnabled(*decision.enabled);
}

void EditorPage::setRecordingMode()
{
    int mode = -1;
    if (opNew->isChecked()) {
        mode = 0;
    } else if (opAppend->isChecked()) {
        mode = 1;
    } else if (opInsert->isChecked()) {
        m_asr.setInsertPosition(m_nSelectionBegin);
        mode = 3;
    } else if (opOverwrite->isChecked()) {
        m_asr.setOverwritePosition(m_nSelectionBegin);
        mode = 4;
    }
    if (mode >= 0)
        m_asr.setRecordingMode(mode);
}

} // namespace orv::audio
