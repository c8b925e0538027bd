#pragma once
// A batch run's editor that edits each file where it lies (EditedTake): cuts and pads
// are notes on the take, the audible range and the peak come from the blocks that
// matter, and the export reads, converts and writes the result block by block, so a
// run never loads a take whole nor keeps an undo copy no one can use. Its events, codes
// and files are those of the sound editor control doing the same steps. A run on a
// handed-over sound goes to `whole`, the control's own adapter.

#include "audio/codec/EditedTake.h"
#include "batch/core/BatchEditor.h"

#include <QThreadPool>

#include <optional>

namespace orv::batch {

class EditedTakeAdapter : public BatchEditor {
    Q_OBJECT
public:
    explicit EditedTakeAdapter(BatchEditor &whole, QObject *parent = nullptr);
    ~EditedTakeAdapter() override;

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
    int report(int code, const QString &text = {});
    // One edit of the take, ending in editDone(operation, 1), or 0 when it failed.
    int edit(int operation, const std::function<Status(audio::EditedTake &)> &change);

    BatchEditor &m_whole;
    bool m_handed = false; // the current sound is the handed-over one, in `whole`
    std::optional<audio::EditedTake> m_take;
    int m_errorCode = 0;
    QString m_errorText;
    QThreadPool m_workers; // the export, off the caller's thread
};

} // namespace orv::batch
