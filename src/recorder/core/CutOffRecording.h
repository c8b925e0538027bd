#pragma once
// A recording that was cut off before its Stop (a kill, a crash, a power cut) left its
// growing draft beside the take. It is never the line's take: its header is made to
// tell every whole frame it holds, and it is kept, visible, beside the take as
// "<FileName>_Recovered_<yyyyMMdd-HHmmss>.wav" (the time its last frames were written).
// A draft with nothing to keep (empty, cut in its header, not a WAV, not one whole
// frame) goes. A draft with another name too (a hard link) is never written nor moved,
// and a RIFF draft past what its sizes can tell (4 GiB) is kept as it is: its header
// would wrap. An RF64 draft gets its true length.

#include "base/DraftFile.h"
#include "base/RegularFile.h"
#include "base/Result.h"

#include <QString>

#include <cstdint>

namespace orv::take {

struct KeptRecording {
    QString path;   // the visible WAV, or the draft where nothing could be made of it
    int64_t frames; // 0: there was no sound in it, and the draft is gone
};

// Keeps the recording of `left`, opened read-write and locked as `file`, beside its take.
Result<KeptRecording> keepCutOffRecording(const files::LeftDraft &left, files::RegularFile &file);

// Makes the header of the WAV open as `file` tell the whole frames after its data
// chunk's start, whatever its sizes said; the file is cut to them and flushed. The
// frames it holds (0 when it holds nothing to keep: no WAV header with a format and a
// data chunk, or not one whole frame), or why it is left as it is.
Result<int64_t> sealCutOffWav(files::RegularFile &file);

// A stopped recording's draft the disk refused part of, where the folder took no name
// that says so: its header is made to tell the `recorded` frames the recording holds,
// more than the file does (a writer's header never tells more than it wrote), so the
// next start keeps it beside the take rather than over it. Neither needs room on the
// disk nor a change in the folder.
Status markCutShort(files::RegularFile &file, int64_t recorded);
// Whether the header of `file` tells more whole frames than the file holds (markCutShort).
bool isCutShort(files::RegularFile &file);

} // namespace orv::take
