// Opening the editor page (or an outside editor), saving the edited take, closing
// the page, and the page's button states.
#include "recorder/ui/EditorPage.h"

#include "recorder/ui/LoadFailure.h"
#include "audio/controls/ButtonPatterns.h"
#include "audio/controls/Player.h"
#include "audio/controls/Recorder.h"
#include "audio/controls/SoundEditor.h"
#include "recorder/ui/OperatingModes.h"
#include "recorder/ui/RecorderPage.h"
#include "recorder/ui/TakeRecorder.h"
#include "shell/ui/FrameQuestions.h"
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
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace orv::audio {

bool EditorPage::shown() const
{
    return m_script.pageShown(studio::Page::Editor);
}

bool EditorPage::hasUnsavedEdit() const
{
    return shown() && m_edits.unsaved();
}

void EditorPage::message(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Orvane"), text, QMessageBox::Ok, &w);
    box.exec();
}

bool EditorPage::offerSave(const QString &question)
{
    shell::UnsavedEditLink edit;
    edit.unsaved = [this] { return m_edits.unsaved(); };
    edit.save = [this] { cbEditorSave_Click(); };
    return shell::settleUnsavedEdit(&w, edit, question);
}

void EditorPage::setCaption(studio::CaptionMode mode)
{
    m_page.setCaption(mode);
}

void EditorPage::cbEdit_Click()
{
    if (m_script.options().editor != studio::TakeEditor::BuiltIn) {
        m_page.session().setWithOutsideEditor(true);
        Custom_WAV_Editor();
        return;
    }
    // Cleared before the caption is set: the box's own step sets the recorder's caption.
    ui.chAutoRecord->setChecked(false);
    setCaption(studio::CaptionMode::Editing);
    m_page.takes().setEditorLoading(true);
    if (!loadTakeForEditing()) {
        // The recorder page stays as it was, its next take saved as before.
        m_page.takes().setEditorLoading(false);
        setCaption(studio::CaptionMode::Recording);
        return;
    }
    m_page.session().openEditor(m_asr.currentSound());
    m_blContentEdited = false;
    m_blCommentsEdited = false;
    // The comments open hidden, so their toggle starts closed as well.
    m_blEditorCommentsOpen = false;
    copyCurrentCell();
    ui.txbEditorComments->hide();
    cbEditorComments->setText(QStringLiteral("Open Comments"));

    m_script.showPage(studio::Page::Recorder, false);
    m_script.showPage(studio::Page::Setup, false);
    QWidget &page = m_script.pageFrame(studio::Page::Editor);
    if (auto *frame = qobject_cast<QFrame *>(&page))
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    page.move(std::max(0, (w.width() - page.width()) / 2), std::max(0, (w.height() - page.height()) / 2));
    placeRecordButtonsOnPage();
    Buttons_frEditor(patterns::EditorIdle);
    m_page.frVUMeter_Show(QStringLiteral("Recorder"), QStringLiteral("Editor"));
    frEditor_Edited(false);
    page.show();
    page.raise();
    for (QPushButton *record : {ui.cbStartRecord, ui.cbPauseRecord, ui.cbResumeRecord, ui.cbStopRecord})
        record->raise();
    ui.frVUMeterRecorder->raise();
    ui.frVUMeterPlayer->raise();
}

bool EditorPage::loadTakeForEditing()
{
    take::TakeSession &session = m_page.session();
    const auto existing = session.existingTake();
    const auto paths = session.paths();
    const QString take = existing ? *existing : paths ? paths->wav : session.fileName();
    // A file is never the editor's own sound coming back: a hand-over whose analysis
    // never ran (the page closed meanwhile) must not keep the file from the editor.
    m_page.takes().soundFromEditor(nullptr);
    m_asr.prepareForLoad();
    m_takeNotLoaded.clear();
    const bool loaded = existing && m_asr.loadSoundFromFile(take) == 0;
    if (!loaded) {
        m_takeNotLoaded = cannotLoadFile(take, existing ? m_asr.lastError() : kNoSuchFile);
        message(m_takeNotLoaded);
        return false;
    }
    session.editChanged(m_asr.currentSound());
    return true;
}

void EditorPage::copyCurrentCell()
{
    ui.txbEditorFileName->setText(m_line.fileName());
    const studio::LineText line = m_script.currentLineText();
    ui.txbEditorContent->loadStored(line.content);
    ui.txbEditorComments->loadStored(line.comments);
}

void EditorPage::placeRecordButtonsOnPage()
{
    const QWidget &page = m_script.pageFrame(studio::Page::Editor);
    const int top = page.y() + 490;
    const int width = widgets::Twips_To_Pixels(700, false);
    for (QPushButton *record : {ui.cbStartRecord, ui.cbPauseRecord, ui.cbResumeRecord, ui.cbStopRecord}) {
        const int left = page.x() + (record == ui.cbStopRecord ? 150 : 60);
        record->setGeometry(left, top, width, record->height());
    }
}

void EditorPage::Custom_WAV_Editor()
{
    const auto paths = m_page.session().paths();
    const auto existing = m_page.session().existingTake();
    if (!paths || !existing) {
        message(paths ? QStringLiteral("Cannot load file ") + paths->wav : paths.reason());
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
                message(copied.reason());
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
            message(QStringLiteral("The editor \"%1\" could not be started: %2")
                        .arg(editor.program(), editor.errorString()));
        }
    }
}

void EditorPage::cbBrowse_Click()
{
    // Programs here carry no extension, so every file is offered.
    const QString program = QFileDialog::getOpenFileName(&w, QStringLiteral("Select a Script"));
    if (!program.isEmpty())
        m_script.setEditorProgram(program);
}

bool EditorPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress)
        for (int cell = 0; cell < 7; ++cell)
            if (watched == ui.txbDurations[cell])
                m_page.txbDuration_Click(cell);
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
        message(m_takeNotLoaded + QStringLiteral("\nNothing was saved."));
        return;
    }
    // The editor's own sound is saved: a test recording on the setup page meanwhile
    // went into the recorder only.
    if (!m_page.takes().saveEdit())
        return;
    frEditor_Edited(false);
    m_script.setCurrentLineText({ui.txbEditorContent->storedText(), ui.txbEditorComments->storedText()});
    m_script.writeBack();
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
    m_script.showPage(studio::Page::Editor, false);
    m_page.modes().placeRecordButtons(false);
    for (QPushButton *record : {ui.cbStartRecord, ui.cbPauseRecord, ui.cbResumeRecord, ui.cbStopRecord})
        record->resize(widgets::Twips_To_Pixels(1500, false), record->height());
    ui.cbRecorderStartPlay->show();
    m_page.frVUMeter_Show(QStringLiteral("Recorder"), QStringLiteral("Recorder"));
    m_page.session().closeEditor();
    setCaption(studio::CaptionMode::Recording);
    m_script.showPage(studio::Page::Recorder, true);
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
    applyDecisions(w, decideEditorPattern(pattern));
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
