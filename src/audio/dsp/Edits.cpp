/*
 * Edits a sound in place and builds the EditRecord that undoes it. Each record starts with the
 * sound's format from recordFor. Every change that overwrites or removes samples first saves the
 * old frames through keepUndo, which asks CompactSamples to keep them, possibly in `store`. A
 * failed keep sets `refused` and stops the edit before the sound is touched. Edits made of several
 * cuts call refuse to take back the earlier ones. Insertions save nothing, since undoing them only
 * has to remove frames.
 */
#include "audio/dsp/Edits.h"

#include "audio/dsp/Levels.h"
#include "audio/dsp/Parallel.h"
#include "audio/dsp/Silence.h"

#include <algorithm>
#include <optional>

namespace orv::audio {

namespace {

FrameRange clamp(const Sound &sound, FrameRange r)
{
    const int64_t frames = sound.frames();
    // The end is clamped to at least the clamped begin, so a reversed range becomes empty instead
    // of being swapped.
    r.begin = std::clamp<int64_t>(r.begin, 0, frames);
    r.end = std::clamp<int64_t>(r.end, r.begin, frames);
    return r;
}

std::span<const float> framesOf(const Sound &sound, FrameRange r)
{
    // Interleaved layout: frame f begins at sample f × channels.
    return {sound.samples.data() + r.begin * sound.channels, size_t(r.length() * sound.channels)};
}

EditRecord recordFor(const Sound &sound)
{
    EditRecord record;
    record.sampleRate = sound.sampleRate;
    record.channels = sound.channels;
    return record;
}

// Notes how to put back the `frames` frames at `at` once the range has been replaced;
// false (the record refused) when the copy could not be kept.
bool keepUndo(const Sound &sound, FrameRange r, int64_t frames, UndoStore *store, EditRecord &record,
              std::optional<bool> exact16 = std::nullopt)
{
    auto kept = CompactSamples::keep(framesOf(sound, r), store, exact16);
    if (!kept) {
        record.refused = true;
        return false;
    }
    // Each splice notes the position, how many frames the edit leaves there (0 for a cut, the same
    // length for an overwrite), and the old frames to restore.
    record.splices.push_back({r.begin, frames, std::move(*kept)});
    return true;
}

// Removes the range and notes how to put it back.
bool cut(Sound &sound, FrameRange r, UndoStore *store, EditRecord &record)
{
    if (!keepUndo(sound, r, 0, store, record))
        return false;
    // The samples are removed only after the copy is kept, so a refused cut leaves the sound
    // untouched.
    spliceFrames(sound, r.begin, r.length(), nullptr, 0);
    return true;
}

// Takes back the part of an edit already made, once a later copy could not be kept.
EditRecord refuse(Sound &sound, EditRecord record)
{
    // The splices made so far are undone, then dropped, so the refused record has nothing left to
    // undo.
    revert(sound, record);
    record.splices.clear();
    record.refused = true;
    return record;
}

} // namespace

EditRecord deleteFrames(Sound &sound, FrameRange range, UndoStore *store)
{
    EditRecord record = recordFor(sound);
    const FrameRange r = clamp(sound, range);
    // A refused cut is reported through the record's `refused` flag, set by keepUndo.
    if (!r.empty())
        cut(sound, r, store, record);
    return record;
}

EditRecord cropToFrames(Sound &sound, FrameRange keep, UndoStore *store)
{
    EditRecord record = recordFor(sound);
    const FrameRange r = clamp(sound, keep);
    const int64_t frames = sound.frames();
    // The tail is cut first so the head cut's positions stay valid. For example, 1000 frames
    // keeping {200, 700} cuts {700, 1000} and then {0, 200}, leaving 500 frames. If the first cut
    // fails, nothing has changed yet.
    if (r.end < frames && !cut(sound, {r.end, frames}, store, record))
        return record;
    // The tail is already gone here, so a failed head cut must be reverted.
    if (r.begin > 0 && !cut(sound, {0, r.begin}, store, record))
        return refuse(sound, std::move(record));
    return record;
}

EditRecord insertSilence(Sound &sound, int64_t at, int64_t frames)
{
    EditRecord record = recordFor(sound);
    at = std::clamp<int64_t>(at, 0, sound.frames());
    if (frames > 0) {
        spliceFrames(sound, at, 0, nullptr, frames);
        // Nothing is kept, because undoing an insertion only removes `frames` frames at `at`.
        record.splices.push_back({at, frames, {}});
    }
    return record;
}

EditRecord flattenFrames(Sound &sound, FrameRange range, UndoStore *store)
{
    EditRecord record = recordFor(sound);
    const FrameRange r = clamp(sound, range);
    if (!r.empty() && keepUndo(sound, r, r.length(), store, record))
        spliceFrames(sound, r.begin, r.length(), nullptr, r.length());
    return record;
}

EditRecord insertSound(Sound &sound, int64_t at, const Sound &clip)
{
    EditRecord record = recordFor(sound);
    at = std::clamp<int64_t>(at, 0, sound.frames());
    const int64_t frames = clip.frames();
    // A clip with a different channel count is ignored, and an empty record is returned.
    if (frames > 0 && clip.channels == sound.channels) {
        spliceFrames(sound, at, 0, clip.samples.data(), frames);
        record.splices.push_back({at, frames, {}});
    }
    return record;
}

EditRecord replaceSound(Sound &sound, const Sound &clip, UndoStore *store)
{
    EditRecord record = recordFor(sound);
    // The whole sound is kept, and the clip's length is noted as the frames now there. The record
    // keeps the old rate and channels from recordFor.
    if (!keepUndo(sound, {0, sound.frames()}, clip.frames(), store, record))
        return record;
    sound.samples.assign(clip.samples.begin(), clip.samples.end());
    sound.sampleRate = clip.sampleRate;
    sound.channels = clip.channels;
    return record;
}

Sound copyFrames(const Sound &sound, FrameRange range)
{
    Sound copy;
    copy.sampleRate = sound.sampleRate;
    copy.channels = sound.channels;
    const auto frames = framesOf(sound, clamp(sound, range));
    copy.samples.assign(frames.begin(), frames.end());
    return copy;
}

EditRecord normalizeFrames(Sound &sound, FrameRange range, double levelPercent, UndoStore *store)
{
    EditRecord record = recordFor(sound);
    const FrameRange r = clamp(sound, range);
    // One pass finds the peak and how the undo copy can be kept.
    const SampleScan scan = scanSamples(framesOf(sound, r));
    const double target = std::clamp(levelPercent, 0.0, 100.0) / 100.0;
    if (r.empty() || scan.peak <= 0.0f || target <= 0.0)
        return record;
    // Example: a peak of 0.5 with a 100 % target gives a gain of 2.0. A gain of exactly 1 would
    // change nothing, so no copy is kept.
    const float gain = float(target / double(scan.peak));
    if (gain == 1.0f)
        return record;
    // The scan's exact16 finding is passed on, so the copy need not rescan the samples.
    if (!keepUndo(sound, r, r.length(), store, record, scan.exact16))
        return record;
    float *data = sound.samples.data() + r.begin * sound.channels;
    inParts(size_t(r.length() * sound.channels), 1,
            [&](size_t from, size_t to) { scaleClipped({data + from, to - from}, gain); });
    return record;
}

EditRecord removeSilence(Sound &sound, FrameRange range, int threshold, int64_t minFrames, UndoStore *store)
{
    EditRecord record = recordFor(sound);
    const FrameRange r = clamp(sound, range);
    if (r.empty())
        return record;
    // A range shorter than the minimum run still goes when all of it is silent.
    const auto runs = silentRuns(sound, r, threshold, std::min(minFrames, r.length()));
    // From the last run back, so earlier positions stay valid.
    for (auto it = runs.rbegin(); it != runs.rend(); ++it)
        if (!cut(sound, *it, store, record))
            return refuse(sound, std::move(record));
    return record;
}

} // namespace orv::audio
