#pragma once
// The steps one file of a batch run goes through, in this order, each only when its
// box is ticked: cut start, cut end, audible-range detection, end silence, start
// silence, hiss step, normalisation, export. The window carries out each step on its
// editor and feeds the editor's answer back; this class decides what comes next.

#include <QString>
#include <QStringList>

namespace orv::batch {

// A box counts as ticked only when its value is 1.
struct StepBoxes {
    bool cut = false;
    bool silence = false;
    bool hiss = false;
    bool normalize = false;
    bool any() const { return cut || silence || hiss || normalize; }
};

// The values read from the window's boxes when a file starts.
struct StepValues {
    double cutStartMs = 0;      // leading number of txbCutStart
    double cutEndMs = 0;        // leading number of txbCutEnd
    qint64 silenceStartMs = 0;  // rounded leading number of txbSetSilenceStart
    qint64 silenceEndMs = 0;    // rounded leading number of txbSetSilenceEnd
    int threshold = 0;          // 0..32767
    double normalizePercent = 100;
};

// Editor operation codes the steps end with.
enum EditCode { DeleteDone = 1, InsertSilenceDone = 2, RemoveSilenceDone = 14, HissDone = 16, NormalizeDone = 19 };

struct Step {
    enum Action {
        DeleteRange,        // deleteRange(begin, end)
        InsertSilence,      // insertSilence(begin, length = end)
        RemoveSilence,      // removeSilence(begin, end, threshold)
        DetectAudibleRange, // detectAudibleRange(threshold)
        Normalize,          // normalize(0, -1, percent)
        Export,
        ContinueAsEdit,     // no edit: go on as if an edit with `editCode` had ended
        Halt,               // the file cannot go on; `message` says why
        Wait,               // an operation code no step follows: nothing happens
    };
    Action action = Wait;
    qint64 begin = 0;
    qint64 end = 0;
    int editCode = 0;
    QStringList log;        // step-log entries before the call
    QString resultLabel;    // step-log label for the call's result, when it is logged
    QString message;
};

class FilePipeline {
public:
    FilePipeline(StepBoxes boxes, StepValues values) : m_boxes(boxes), m_values(values) {}

    const StepValues &values() const { return m_values; }
    const QString &marker() const { return m_marker; }

    // Once the file has loaded, with the sound's length.
    Step first(qint64 durationMs);
    // When an edit has ended (or a step went on without one).
    Step afterEdit(int editCode, qint64 durationMs);
    // When the audible part has been found.
    Step afterAudibleRange(qint64 beginMs, qint64 endMs, qint64 durationMs);

private:
    Step cutStart(qint64 durationMs);
    Step cutEnd(qint64 durationMs);
    Step afterCut();
    Step detect(bool logged);
    Step silenceEnd();
    Step silenceStart(int editCode);
    Step afterSilences();
    Step hiss();
    Step normalizeOrExport();
    Step normalize();

    StepBoxes m_boxes;
    StepValues m_values;
    QString m_marker; // where the file stands among the cut and silence steps
    qint64 m_duration = 0;
    qint64 m_audibleStart = 0;
    qint64 m_audibleEnd = 0;
};

} // namespace orv::batch
