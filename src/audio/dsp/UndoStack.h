#pragma once
// What it takes to undo an edit, and a bounded stack of such records.
// A record keeps only the frames an edit replaced, not a copy of the whole sound;
// samples that are exact 16-bit values (every take recorded or loaded at 16 bits)
// are kept at half the size. A long copy (an edit over a whole take) can go to an
// undo store outside memory instead, so editing never holds a take twice.

#include "audio/base/Sound.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace orv::audio {

// One copy kept by an undo store; what it holds goes when it is destroyed.
class UndoPiece {
public:
    virtual ~UndoPiece() = default;
    // Adds bytes at the end; false when they could not be kept.
    virtual bool append(const void *data, size_t bytes) = 0;
    // Called once after the last append; false when the copy is not safely kept.
    virtual bool finish() = 0;
    virtual bool read(size_t offset, void *data, size_t bytes) const = 0;
};

// Where copies from a size on go (the sound editor's: files in a scratch folder).
class UndoStore {
public:
    virtual ~UndoStore() = default;
    // Copies of at least this many bytes, as kept, go to the store.
    virtual size_t keepsFrom() const = 0;
    // A new, empty piece; null when the store cannot make one.
    virtual std::unique_ptr<UndoPiece> newPiece() = 0;
};

// The largest |sample| and whether every sample is an exact 16-bit value, in one pass.
struct SampleScan {
    float peak = 0.0f;
    bool exact16 = true;
};
SampleScan scanSamples(std::span<const float> samples);

class CompactSamples {
public:
    CompactSamples() = default;
    explicit CompactSamples(std::span<const float> samples);
    CompactSamples(std::span<const float> samples, bool exact16);
    // The samples in memory, or in `store` (when given) if they are long; nothing
    // when the store failed to take them. `exact16`, when known (scanSamples), saves
    // a pass over them.
    static std::optional<CompactSamples> keep(std::span<const float> samples, UndoStore *store,
                                              std::optional<bool> exact16 = std::nullopt);
    size_t size() const { return m_count; }
    // Bytes held in memory, and in a store.
    size_t bytes() const { return (m_short ? m_count * sizeof(int16_t) : 0) + m_float.size() * sizeof(float); }
    size_t storedBytes() const { return m_piece ? m_count * (m_pieceShort ? sizeof(int16_t) : sizeof(float)) : 0; }
    // False when a store could not give the samples back.
    bool copyTo(float *out) const;

private:
    size_t m_count = 0;
    std::unique_ptr<int16_t[]> m_short;
    std::vector<float> m_float;
    std::unique_ptr<UndoPiece> m_piece;
    bool m_pieceShort = false;
};

// Undoing a splice puts `restore` in place of the `frames` frames at `at`.
struct Splice {
    int64_t at = 0;
    int64_t frames = 0;
    CompactSamples restore;
};

// The splices of one edit, in the order the edit made them, and the format before it.
// `refused` says the undo copy could not be kept, so the edit left the sound as it was.
struct EditRecord {
    std::vector<Splice> splices;
    int sampleRate = 0;
    int channels = 0;
    bool refused = false;
    size_t bytes() const;
    size_t storedBytes() const;
};

// Puts `count` frames in place of the `frames` frames at `at`: from `samples`, or
// silence when it is null. Growth is sized to the need, never doubled: takes can be long.
void spliceFrames(Sound &sound, int64_t at, int64_t frames, const float *samples, int64_t count);

// Reverts one edit on the sound it was made on; false when a stored copy could not
// be read back.
bool revert(Sound &sound, const EditRecord &record);

class UndoStack {
public:
    // At most `maxSteps` edits, at most `maxBytes` kept in memory and `maxStoredBytes`
    // in a store at a time (the newest edit is always kept, so the last change can be
    // undone).
    explicit UndoStack(size_t maxSteps = 32, size_t maxBytes = size_t(256) << 20,
                       size_t maxStoredBytes = size_t(4) << 30);
    void push(EditRecord record);
    bool canUndo() const { return !m_records.empty(); }
    // False when there is nothing to undo or its stored copy could not be read back
    // (the record is dropped either way).
    bool undo(Sound &sound);
    void clear();
    size_t size() const { return m_records.size(); }
    size_t bytes() const { return m_bytes; }
    size_t storedBytes() const { return m_storedBytes; }

private:
    void dropOldest();
    size_t m_maxSteps;
    size_t m_maxBytes;
    size_t m_maxStoredBytes;
    size_t m_bytes = 0;
    size_t m_storedBytes = 0;
    std::deque<EditRecord> m_records;
};

} // namespace orv::audio
