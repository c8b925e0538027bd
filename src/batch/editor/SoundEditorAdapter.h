#pragma once
// The sound editor control as a batch run's editor: the calls pass straight through and
// the control's events come back as the interface's. For a run on a handed-over sound,
// `handing` is the editor the sound comes from and goes back to.

#include "audio/codec/ExportFormat.h"
#include "batch/core/BatchEditor.h"

namespace orv::audio { class SoundEditor; }

namespace orv::batch {

// The editor's export settings for a run's output, the peak set after any change of
// rate or channels when above 0.
audio::ExportSettings exportSettingsOf(const OutputPlan &output, double peakPercent);

class SoundEditorAdapter : public BatchEditor {
    Q_OBJECT
public:
    explicit SoundEditorAdapter(audio::SoundEditor &editor, QObject *parent = nullptr);

    void setHandingEditor(audio::SoundEditor *handing) { m_handing = handing; }

    int loadFromFile(const QString &path) override;
    int loadHandedSound() override;
    int handBack() override;
    qint64 durationMs() const override;
    int deleteRange(qint64 beginMs, qint64 endMs) override;
    int insertSilence(qint64 positionMs, qint64 lengthMs) override;
    int removeSilence(qint64 fromMs, qint64 toMs, int threshold) override;
    int normalize(double levelPercent) override;
    int detectAudibleRange(int threshold) override;
    int exportToFile(const OutputPlan &output, double peakPercent, const QString &path) override;
    int lastErrorCode() const override;
    QString lastErrorText() const override;

private:
    audio::SoundEditor &m_editor;
    audio::SoundEditor *m_handing = nullptr;
};

} // namespace orv::batch
