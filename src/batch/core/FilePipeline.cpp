/*
 * Decides the next step for one file of a batch run, one call at a time. first starts the chain.
 * The window carries out each returned Step and then calls afterEdit with the edit's code and the
 * new length, or afterAudibleRange after detection. m_marker records which cut or silence step is
 * in flight, so that a DeleteDone or a silence code can be routed: a cut marker during cuts,
 * kSetSilenceEnd while the end silence is adjusted, and empty once the start silence has been
 * handled. m_duration, m_audibleStart and m_audibleEnd carry lengths between calls.
 */
#include "batch/core/FilePipeline.h"

#include "batch/core/Levels.h"

namespace orv::batch {

namespace {

// Marker values, compared against m_marker in afterEdit.
const QString kCutFileStart = QStringLiteral("CutFileStart");
const QString kCutFileEnd = QStringLiteral("CutFileEnd");
const QString kSetSilenceEnd = QStringLiteral("Set Silence End");
const QString kAllFiltersDone = QStringLiteral("All Filters Done");

// entry("x = ", 250) gives "x = 250".
QString entry(const QString &label, qint64 value) { return label + QString::number(value); }

Step makeStep(Step::Action action, qint64 begin = 0, qint64 end = 0)
{
    Step step;
    step.action = action;
    step.begin = begin;
    step.end = end;
    return step;
}

Step exportStep() { return makeStep(Step::Export); }

Step continueAs(int editCode)
{
    Step step = makeStep(Step::ContinueAsEdit);
    step.editCode = editCode;
    return step;
}

} // namespace

// With no box ticked the file is exported at once. A cut begins with the start cut only when
// cutStartMs is above 0; otherwise it goes straight to the end cut, even when cutEndMs is 0.
Step FilePipeline::first(qint64 durationMs)
{
    m_duration = durationMs;
    if (!m_boxes.any())
        return exportStep();
    if (m_boxes.cut) {
        if (m_values.cutStartMs > 0) {
            m_marker = kCutFileStart;
            return cutStart(durationMs);
        }
        m_marker = kCutFileEnd;
        return cutEnd(durationMs);
    }
    if (m_boxes.silence)
        return detect(true);
    if (m_boxes.hiss)
        return hiss();
    // Reached only when normalize is the sole ticked box, because any() was true.
    m_marker = kAllFiltersDone;
    return normalize();
}

Step FilePipeline::cutStart(qint64 durationMs)
{
    m_duration = durationMs;
    // Deletes from the file's start up to the rounded cut length.
    Step step = makeStep(Step::DeleteRange, 0, roundHalfEven(m_values.cutStartMs));
    step.log << entry(QStringLiteral("vlDuration BEFORE Cut_File_Start = "), durationMs);
    step.resultLabel = QStringLiteral("nResult for Cut_File_Start = ");
    return step;
}

Step FilePipeline::cutEnd(qint64 durationMs)
{
    m_duration = durationMs;
    // For example, a duration of 10000 and cutEndMs of 1500 give DeleteRange(8500, -1).
    Step step = makeStep(Step::DeleteRange, roundHalfEven(double(durationMs) - m_values.cutEndMs), -1);
    step.resultLabel = QStringLiteral("nResult for Cut_File_End = ");
    return step;
}

// After the cuts the order is detection (its result not logged), then hiss, then normalisation,
// then export.
Step FilePipeline::afterCut()
{
    if (m_boxes.silence)
        return detect(false);
    if (m_boxes.hiss)
        return hiss();
    if (m_boxes.normalize)
        return normalize();
    return exportStep();
}

// Only the call from first asks for the result to be logged.
Step FilePipeline::detect(bool logged)
{
    Step step = makeStep(Step::DetectAudibleRange);
    if (logged)
        step.resultLabel = QStringLiteral("nResult for SilencePositionsDetect: ");
    return step;
}

Step FilePipeline::afterAudibleRange(qint64 beginMs, qint64 endMs, qint64 durationMs)
{
    m_audibleStart = beginMs;
    m_audibleEnd = endMs;
    m_duration = durationMs;
    m_marker = kSetSilenceEnd;
    Step step = silenceEnd();
    // Prepended so that it comes before the silence-end adjustment entry.
    step.log.prepend(QStringLiteral("GetSoundDuration done in AudibleRangeDetected"));
    return step;
}

Step FilePipeline::silenceEnd()
{
    // The trailing silence is compared with the wanted length. For example, duration 10000,
    // audible end 9000 and wanted 500 give RemoveSilence(9500, 10000); with wanted 1500 the result
    // is InsertSilence at 10000 of length 500. When they are equal, the step goes on as
    // InsertSilenceDone.
    const qint64 trailing = m_duration - m_audibleEnd;
    const qint64 wanted = m_values.silenceEndMs;
    if (trailing > wanted) {
        const qint64 adjustment = trailing - wanted;
        Step step = makeStep(Step::RemoveSilence, m_duration - adjustment, m_duration);
        step.log << entry(QStringLiteral("vlSilenceAdjustment at Remove_End = "), adjustment);
        return step;
    }
    if (trailing < wanted) {
        const qint64 adjustment = wanted - trailing;
        Step step = makeStep(Step::InsertSilence, m_duration, adjustment);
        step.log << entry(QStringLiteral("vlSilenceAdjustment at Add_End = "), adjustment);
        return step;
    }
    return continueAs(InsertSilenceDone);
}

// Edits at position 0. For example, an audible start of 800 with 300 wanted gives RemoveSilence(0,
// 500). When the two are equal, the step goes on under the same code.
Step FilePipeline::silenceStart(int editCode)
{
    const qint64 wanted = m_values.silenceStartMs;
    Step step = continueAs(editCode);
    if (m_audibleStart > wanted) {
        const qint64 adjustment = m_audibleStart - wanted;
        step = makeStep(Step::RemoveSilence, 0, adjustment);
        step.log << entry(QStringLiteral("vlSilenceAdjustment at Remove_Start = "), adjustment);
    } else if (m_audibleStart < wanted) {
        const qint64 adjustment = wanted - m_audibleStart;
        step = makeStep(Step::InsertSilence, 0, adjustment);
        step.log << entry(QStringLiteral("vlSilenceAdjustment at Add_Start = "), adjustment);
    }
    // With the marker cleared, the next silence code goes to afterSilences instead of coming back
    // here.
    m_marker.clear();
    return step;
}

Step FilePipeline::afterSilences()
{
    if (m_boxes.hiss)
        return hiss();
    return normalizeOrExport();
}

// The hiss step does no processing: the file goes on as after an edit.
Step FilePipeline::hiss() { return continueAs(HissDone); }

Step FilePipeline::normalizeOrExport() { return m_boxes.normalize ? normalize() : exportStep(); }

Step FilePipeline::normalize()
{
    Step step = makeStep(Step::Normalize);
    step.log << QStringLiteral("Enter Normalization");
    step.resultLabel = QStringLiteral("nResult for Normalization: ");
    return step;
}

Step FilePipeline::afterEdit(int editCode, qint64 durationMs)
{
    switch (editCode) {
    case DeleteDone: {
        m_duration = durationMs;
        // After the start cut, the end cut follows only when cutEndMs is above 0. In that case the
        // afterCut step is computed but replaced.
        if (m_marker == kCutFileStart) {
            Step next = afterCut();
            if (m_values.cutEndMs > 0) {
                m_marker = kCutFileEnd;
                next = cutEnd(durationMs);
            }
            next.log.prepend(entry(QStringLiteral("vlDuration AFTER Cut_File_Start = "), durationMs));
            return next;
        }
        Step next = afterCut();
        next.log.prepend(entry(QStringLiteral("vlDuration AFTER Cut_File_End = "), durationMs));
        return next;
    }
    case InsertSilenceDone:
    case RemoveSilenceDone:
        // Under kSetSilenceEnd the end silence is done, so the start silence comes next. An empty
        // marker means both silences are done. Any other marker, such as a cut marker, halts the
        // file.
        if (m_marker == kSetSilenceEnd)
            return silenceStart(editCode);
        if (m_marker.isEmpty())
            return afterSilences();
        {
        Step halt = makeStep(Step::Halt);
        halt.message = QStringLiteral("Error 1");
        return halt;
    }
    case HissDone:
        return normalizeOrExport();
    case NormalizeDone:
        return exportStep();
    default:
        // Codes with no step behind them produce Wait.
        return makeStep(Step::Wait);
    }
}

} // namespace orv::batch
