// The editor page's edit commands and its script cell with the next and previous steps.
#include "recorder/ui/EditorPage.h"

#include "base/Numbers.h"

#include "audio/controls/SoundEditor.h"
#include "recorder/ui/TakeRecorder.h"
#include "recorder/core/TakeSession.h"
#include "recorder/controls/AudioControls.h"
#include "widgets/RichCell.h"
#include "studio/ui/ScriptSide.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>


namespace orv::audio {

// Reads the number at the start of the text through leadingNumber and rounds it to a whole value
// with roundHalfEven; the insert-silence command uses it for the length typed in txbInsertSilence.
qint64 leadingWholeNumber(const QString &text)
{
    return roundHalfEven(leadingNumber(text));
}

// Each button's clicked signal runs its handler with this page as the connection's context, so Qt
// drops the connection when the page goes. The zoom buttons call the waveform model directly
// through a captured reference, which must stay valid for as long as those connections live. The
// batch button only emits applyBatchClicked.
void EditorPage::wireCommands()
{
    // A generic lambda, so each handler lambda keeps its own type and connect receives it
    // unchanged.
    const auto onClick = [this](QPushButton *control, auto step) { connect(control, &QPushButton::clicked, this, step); };
    WaveformModel &analyzer = m_edt.waveformAnalyzer();
    onClick(cbCopy, [this] { cbCopy_Click(); });
    onClick(cbCut, [this] { cbCut_Click(); });
    onClick(cbInsertLocation, [this] { cbInsertLocation_Click(); });
    onClick(cbDeleteSelection, [this] { cbDeleteSelection_Click(); });
    onClick(cbFlattenSelection, [this] { cbFlattenSelection_Click(); });
    onClick(cbCroptoSelection, [this] { cbCroptoSelection_Click(); });
    onClick(cbInsertSilence, [this] { cbInsertSilence_Click(); });
    onClick(cbUndo, [this] { cbUndo_Click(); });
    onClick(cbSelectAll, [this] { cbSelectAll_Click(); });
    onClick(cbApplyBP, [this] { emit applyBatchClicked(); });
    onClick(cbZoomIn, [&analyzer] { analyzer.zoomIn(); });
    onClick(cbZoomOut, [&analyzer] { analyzer.zoomOut(); });
    onClick(cbZoomFull, [&analyzer] { analyzer.zoomFull(); });
    onClick(cbZoomSelection, [&analyzer] { analyzer.zoomToSelection(1); });
    // Moving the amplitude slider recomputes the waveform's amplitude zoom.
    connect(sdrWaveAmp, &QSlider::valueChanged, this, [this] { sdrWaveAmp_Scroll(); });
}

// Nothing is copied when the editor reports no selection or when the selection is empty (begin
// equals end). After a copy the clipboard holds sound, so the paste (insert) button is enabled.
void EditorPage::cbCopy_Click()
{
    const WaveformSelection s = m_edt.waveformAnalyzer().getSelection();
    if (s.available == 0 || s.begin == s.end)
        return;
    m_edt.copyToClipboard(s.begin, s.end);
    cbInsertLocation->setEnabled(true);
}

// The guard matches the one in copy. Copy must run first, because the delete step clears the
// selection that copy reads.
void EditorPage::cbCut_Click()
{
    const WaveformSelection s = m_edt.waveformAnalyzer().getSelection();
    if (s.available == 0 || s.begin == s.end)
        return;
    cbCopy_Click();
    cbDeleteSelection_Click();
    startEditDone();
    cbInsertLocation->setEnabled(true);
}

// Pastes at the selection's begin when a selection is available, otherwise at position 0. Insert
// load mode is set before the paste. Any nonzero return from pasteFromClipboard counts as failure:
// the user gets a message and the edit is not handed on.
void EditorPage::cbInsertLocation_Click()
{
    const WaveformSelection s = m_edt.waveformAnalyzer().getSelection();
    m_edt.setInsertPosition(s.available == 1 ? s.begin : 0);
    m_edt.setLoadMode(SoundEditor::Insert);
    if (m_edt.pasteFromClipboard() != 0) {
        m_tools.message(QStringLiteral("Cannot paste from system clipboard"));
        return;
    }
    startEditDone();
}

// Only the availability flag is checked, so an empty range still reaches deleteRange. The
// selection is cleared afterwards because its old positions no longer match the shortened sound.
void EditorPage::cbDeleteSelection_Click()
{
    WaveformModel &analyzer = m_edt.waveformAnalyzer();
    const WaveformSelection s = analyzer.getSelection();
    if (s.available == 0)
        return;
    m_edt.deleteRange(s.begin, s.end);
    analyzer.setSelection(0, 0, 0);
    startEditDone();
}

// Unlike delete and crop, this leaves the selection in place, because flattening keeps the sound's
// length.
void EditorPage::cbFlattenSelection_Click()
{
    const WaveformSelection s = m_edt.waveformAnalyzer().getSelection();
    if (s.available == 0)
        return;
    m_edt.flattenRange(s.begin, s.end);
    startEditDone();
}

// Here the selection is cleared before the crop, which is the reverse of the order used by delete.
void EditorPage::cbCroptoSelection_Click()
{
    WaveformModel &analyzer = m_edt.waveformAnalyzer();
    const WaveformSelection s = analyzer.getSelection();
    if (s.available == 0)
        return;
    analyzer.setSelection(0, 0, 0);
    m_edt.cropToRange(s.begin, s.end);
    startEditDone();
}

// Works without a selection too, inserting at position 0. The length comes from the text box. For
// example, "250" inserts a length of 250 at the selection's begin.
void EditorPage::cbInsertSilence_Click()
{
    WaveformModel &analyzer = m_edt.waveformAnalyzer();
    const WaveformSelection s = analyzer.getSelection();
    analyzer.setSelection(0, 0, 0);
    m_edt.insertSilence(s.available == 1 ? s.begin : 0, leadingWholeNumber(txbInsertSilence->text()));
    startEditDone();
}

// The undone sound goes through startEditDone, the same as any other edit.
void EditorPage::cbUndo_Click()
{
    m_edt.undo();
    startEditDone();
}

// Toggles by flag rather than by reading the model: the selection is cleared first, then the range
// 0 to -1 is set only when the flag is now on. The caption names what the next click will do.
void EditorPage::cbSelectAll_Click()
{
    WaveformModel &analyzer = m_edt.waveformAnalyzer();
    analyzer.setSelection(0, 0, 0);
    m_blAllSelected = !m_blAllSelected;
    if (m_blAllSelected)
        analyzer.setSelection(1, 0, -1);
    cbSelectAll->setText(m_blAllSelected ? QStringLiteral("De-Select All") : QStringLiteral("Select All"));
}

// The slider is inverted around 550 and the result is divided by 100. For example, slider 450
// gives 100, a zoom of 1.0; slider 50 gives 500, a zoom of 5.0. The settings are read, changed and
// written back so their other fields keep their values.
void EditorPage::sdrWaveAmp_Scroll()
{
    WaveformModel &analyzer = m_edt.waveformAnalyzer();
    WaveformSettings settings = analyzer.getSettings();
    m_nWaveAmplitude = 550 - sdrWaveAmp->value();
    sdrWaveAmp->setToolTip(QString::number(m_nWaveAmplitude));
    settings.amplitudeZoom = float(m_nWaveAmplitude) / 100.0f;
    analyzer.setSettings(settings);
}

// Closing hides the box and resets the comments-edited flag, so the next open can mark the frame
// edited again.
void EditorPage::cbEditorComments_Click()
{
    if (m_blEditorCommentsOpen) {
        ui.txbEditorComments->hide();
        cbEditorComments->setText(QStringLiteral("Open Comments"));
        m_blEditorCommentsOpen = false;
        m_blCommentsEdited = false;
        return;
    }
    // Closed while the stored comments load, so loading them is not an edit.
    ui.txbEditorComments->loadStored(m_script.lineText().comments);
    ui.txbEditorComments->show();
    cbEditorComments->setText(QStringLiteral("Close Comments"));
    // The open flag is set only after the load, which is what makes txbComments_Change ignore the
    // load.
    m_blEditorCommentsOpen = true;
}

// Changes made while a take is loading are ignored. A real change marks the frame edited only
// once, until m_blContentEdited is reset.
void EditorPage::txbContent_Change()
{
    if (m_takes.editorLoading() || m_blContentEdited)
        return;
    m_blContentEdited = true;
    frEditor_Edited(true);
}

// Only the first change while the box is open marks the frame edited.
void EditorPage::txbComments_Change()
{
    if (!m_blEditorCommentsOpen || m_blCommentsEdited)
        return;
    m_blCommentsEdited = true;
    frEditor_Edited(true);
}

// When the save offer returns false, the line does not move. The boundary message is only
// informational and stepping goes on.
void EditorPage::step(bool forward)
{
    // Both directions ask the same question.
    if (!offerSave(QStringLiteral("Do you want to Save before loading the next file?")))
        return;
    forward ? m_line.next() : m_line.previous();
    const QString boundary = forward ? QStringLiteral("<Bottom of Script>") : QStringLiteral("<Top of Script>");
    if (m_line.takeBoundaryMarker() == boundary)
        m_tools.message(forward ? QStringLiteral("Bottom of Script!") : QStringLiteral("Top of Script!"));
    if (!m_session.takeExists()) {
        m_tools.message(forward ? QStringLiteral("Next file has not been recorded yet!")
                        : QStringLiteral("Previous file has not been recorded yet!"));
        // Steps back the other way, so the line stays on the take that is loaded.
        forward ? m_line.previous() : m_line.next();
        return;
    }
    // The new take starts unedited. The loading flag makes txbContent_Change ignore the text set
    // while the cell is copied and the take loads.
    frEditor_Edited(false);
    m_takes.setEditorLoading(true);
    copyCurrentCell();
    loadTakeForEditing();
    // The main window brought the new line's cell, under the page, into view.
    showFromItsTop();
}

} // namespace orv::audio
