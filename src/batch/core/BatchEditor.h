#pragma once
// What a batch run needs of a sound editor: load one sound, edit it one operation at a
// time, export it. Every call returns 0 when it started (else an error code, with
// lastErrorText() saying why); its event follows after the call has returned, never
// inside it, so the run can always start its next step from a fresh turn of the loop.

#include "batch/core/OutputPlan.h"

#include <QObject>
#include <QString>

namespace orv::batch {

class BatchEditor : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~BatchEditor() override = default;

    // Replaces the sound; loadingDone(1) follows, or loadingDone(0) when it failed late.
    virtual int loadFromFile(const QString &path) = 0;
    // Takes the sound of the editor the run works for, in place of a file.
    virtual int loadHandedSound() = 0;
    // Gives the sound back to that editor; 0 when it was taken.
    virtual int handBack() = 0;

    virtual qint64 durationMs() const = 0;
    // Each ends in editDone(operation, result) with the codes of EditCode.
    virtual int deleteRange(qint64 beginMs, qint64 endMs) = 0; // an end of -1: to the end
    virtual int insertSilence(qint64 positionMs, qint64 lengthMs) = 0;
    virtual int removeSilence(qint64 fromMs, qint64 toMs, int threshold) = 0;
    virtual int normalize(double levelPercent) = 0;
    // Ends in audibleRangeDetected.
    virtual int detectAudibleRange(int threshold) = 0;
    // Writes the sound as `output` says; exportDone(1 written, 0 failed) follows. A peak
    // above 0 is where the written sound's peak lands, after any rate or channel change.
    virtual int exportToFile(const OutputPlan &output, double peakPercent, const QString &path) = 0;

    virtual int lastErrorCode() const = 0;
    virtual QString lastErrorText() const = 0;

signals:
    void loadingDone(int result);
    void editDone(int operation, int result);
    void audibleRangeDetected(qint64 beginMs, qint64 endMs);
    void exportDone(int result);
};

} // namespace orv::batch
