#pragma once
// What it takes to undo an edit, and a bounded stack of such records.
// A record keeps only the frames an edit replaced, not a copy of the whole sound;
// samples that are exact 16-bit values (every take recorded or loaded at 16 bits)
// are kept at half the size.

#include "audio/base/Sound.h"

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace orv::audio {

class CompactSamples {
public:
    CompactSamples() = default;
    explicit CompactSamples(std::span<const float> samples);
    size_t size() const { return m_count; }
    size_t bytes() const { return m_short.size() * sizeof(int16_t) + m_float.size() * sizeof(float); }
    void copyTo(float *out) const;

private:
    size_t m_count = 0;
    std::vector<int16_t> m_short;
    std::vector<float> m_float;
};

// Undoing a splice puts `restore` in place of the `frames` frames at `at`.
struct Splice {
    int64_t at = 0;
    int64_t frames = 0;
    CompactSamples restore;
};

// The splices of one edit, in the order the edit made them, and the format before it.
struct EditRecord {
    std::vector<Splice> splices;
    int sampleRate = 0;
    int channels = 0;
    size_t bytes() const;
};

// Puts `count` frames in place of the `frames` frames at `at`: from `samples`, or
// silence when it is null. Growth is sized to the need, never doubled: takes can be long.
void spliceFrames(Sound &sound, int64_t at, int64_t frames, const float *samples, int64_t count);

// Reverts one edit on the sound it was made on.
void revert(Sound &sound, const EditRecord &record);

class UndoStack {
public:
    // At most `maxSteps` edits, and at most `maxBytes` kept at a time (the newest edit
    // is always kept, so the last change can be undone).
    explicit UndoStack(size_t maxSteps = 32, size_t maxBytes = size_t(256) << 20);
    void push(EditRecord record);
    bool canUndo() const { return !m_records.empty(); }
    bool undo(Sound &sound);
    void clear();
    size_t size() const { return m_records.size(); }
    size_t bytes() const { return m_bytes; }

private:
    size_t m_maxSteps;
    size_t m_maxBytes;
    size_t m_bytes = 0;
    std::deque<EditRecord> m_records;
};

} // namespace orv::audio
