#pragma once
// A recording that was cut off before its Stop (a kill, a crash, a power cut) left its
// growing draft beside the take. It is never the line's take: its header is made to
// tell every whole frame it holds, and it is kept, visible, beside the take as
// "<FileName>_Recovered_<yyyyMMdd-HHmmss>.wav" (the time its last frames were written).

#include "base/DraftFile.h"
#include "base/Result.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace orv::take {

struct KeptRecording {
    QString path;   // the visible WAV, or the draft where nothing could be made of it
    int64_t frames; // 0: there was no sound in it, and the draft is gone
};

// Keeps the recording of `left` beside its take. A draft without a single frame goes.
Result<KeptRecording> keepCutOffRecording(const files::LeftDraft &left);

// Makes the header of the WAV at `path` tell the whole frames after its data chunk's
// start, whatever its sizes said; the file is cut to them and flushed. The frames it
// holds, or nothing when it has no WAV header with a format and a data chunk.
std::optional<int64_t> sealCutOffWav(const QString &path);

} // namespace orv::take
