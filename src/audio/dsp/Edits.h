#pragma once
// Edits of a sound held in memory. Each changes the sound in place and returns what
// it takes to undo it (see UndoStack.h). Ranges are clamped to the sound; an empty
// range changes nothing and returns an empty record. With a `store`, long undo copies
// go there; when it cannot take one the edit leaves the sound as it was and its record
// says `refused`.

#include "audio/base/Sound.h"
#include "audio/dsp/FrameRange.h"
#include "audio/dsp/UndoStack.h"

namespace orv::audio {

EditRecord deleteFrames(Sound &sound, FrameRange range, UndoStore *store = nullptr);
EditRecord cropToFrames(Sound &sound, FrameRange keep, UndoStore *store = nullptr);
EditRecord insertSilence(Sound &sound, int64_t at, int64_t frames);
EditRecord flattenFrames(Sound &sound, FrameRange range, UndoStore *store = nullptr);

// Inserts `clip` (same rate and channels) at `at`.
EditRecord insertSound(Sound &sound, int64_t at, const Sound &clip);
// Replaces the whole sound, its format included.
EditRecord replaceSound(Sound &sound, const Sound &clip, UndoStore *store = nullptr);
// A copy of the frames in the range, in the sound's format.
Sound copyFrames(const Sound &sound, FrameRange range);

// Scales the range so that its peak reaches `levelPercent` % of full scale (at most
// 100 %, so a louder target cannot clip). A silent range is left as it is.
EditRecord normalizeFrames(Sound &sound, FrameRange range, double levelPercent,
                           UndoStore *store = nullptr);

// Removes the silent runs inside the range (threshold on the 0..32767 scale) that last
// at least `minFrames` frames, or the whole range when all of it is silent.
EditRecord removeSilence(Sound &sound, FrameRange range, int threshold, int64_t minFrames,
                         UndoStore *store = nullptr);

} // namespace orv::audio
