/*
 * Makes the sound editor control usable as a batch run's editor. Each call is handed to the
 * control and returns the control's own code. The constructor relays the control's four
 * done-signals as the interface's signals, so a run waits for the same events whichever adapter it
 * drives. The handing editor is the source for loadHandedSound and the target for handBack; while
 * it is unset, both return NoSound. exportToFile stores the plan in the control's encode settings
 * before exporting, because the control reads them from there.
 */
#include "batch/editor/SoundEditorAdapter.h"

#include "audio/controls/SoundEditor.h"

namespace orv::batch {

using audio::SoundEditor;

// Copies the plan's format fields one to one. The MP3 mode is always 1, with the plan's bitrate in
// the constant-rate field, and the peak is passed through unchanged.
audio::ExportSettings exportSettingsOf(const OutputPlan &output, double peakPercent)
{
    audio::ExportSettings settings;
    settings.exportFormat = output.exportFormat;
    settings.wavSampleFormat = output.wavSampleFormat;
    settings.aiffSampleFormat = output.aiffSampleFormat;
    settings.mp3EncodeMode = 1;
    settings.mp3CbrBitrate = output.mp3Bitrate;
    settings.codecIndex = output.codec;
    settings.codecFormatIndex = output.codecFormat;
    settings.peakPercent = peakPercent;
    return settings;
}

// Each control signal is connected straight to an interface signal, so the relayed events keep the
// control's arguments and order.
SoundEditorAdapter::SoundEditorAdapter(SoundEditor &editor, QObject *parent) : BatchEditor(parent), m_editor(editor)
{
    connect(&m_editor, &SoundEditor::SoundLoadingDone, this, &BatchEditor::loadingDone);
    connect(&m_editor, &SoundEditor::SoundEditDone, this, &BatchEditor::editDone);
    connect(&m_editor, &SoundEditor::AudibleRangeDetected, this, &BatchEditor::audibleRangeDetected);
    connect(&m_editor, &SoundEditor::SoundExportDone, this, &BatchEditor::exportDone);
}

int SoundEditorAdapter::loadFromFile(const QString &path)
{
    // Replace is set before every load, so a load mode left on the control by an earlier caller
    // cannot carry into the run.
    m_editor.setLoadMode(SoundEditor::Replace);
    return m_editor.loadSoundFromFile(path);
}

int SoundEditorAdapter::loadHandedSound()
{
    // Without a handing editor there is nothing to copy in.
    if (!m_handing)
        return SoundEditor::NoSound;
    m_editor.setLoadMode(SoundEditor::Replace);
    return m_editor.loadSoundFromEditor(*m_handing);
}

int SoundEditorAdapter::handBack()
{
    // Runs in the opposite direction to loadHandedSound: here the handing editor loads the sound
    // from this control.
    return m_handing ? m_handing->loadSoundFromEditor(m_editor) : int(SoundEditor::NoSound);
}

qint64 SoundEditorAdapter::durationMs() const { return m_editor.getDuration(); }

int SoundEditorAdapter::deleteRange(qint64 beginMs, qint64 endMs) { return m_editor.deleteRange(beginMs, endMs); }

int SoundEditorAdapter::insertSilence(qint64 positionMs, qint64 lengthMs)
{
    return m_editor.insertSilence(positionMs, lengthMs);
}

int SoundEditorAdapter::removeSilence(qint64 fromMs, qint64 toMs, int threshold)
{
    return m_editor.removeSilence(fromMs, toMs, threshold);
}

// The range arguments are always 0 and -1; only the level comes from the run.
int SoundEditorAdapter::normalize(double levelPercent) { return m_editor.normalize(0, -1, levelPercent); }

int SoundEditorAdapter::detectAudibleRange(int threshold) { return m_editor.detectAudibleRange(threshold); }

int SoundEditorAdapter::exportToFile(const OutputPlan &output, double peakPercent, const QString &path)
{
    // The settings are replaced in full for every export, so nothing from a previous file's export
    // remains. Rate and channels are not part of the settings and go to the export call instead.
    m_editor.encodeFormats() = exportSettingsOf(output, peakPercent);
    return m_editor.exportToFile(output.sampleRate, output.channels, path);
}

int SoundEditorAdapter::lastErrorCode() const { return m_editor.getLastError(); }

QString SoundEditorAdapter::lastErrorText() const { return m_editor.lastError(); }

} // namespace orv::batch
