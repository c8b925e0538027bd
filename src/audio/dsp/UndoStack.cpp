/*
 * Keeps what is needed to undo an edit on a sound, and reverts edits from it. scanSamples and
 * allExact16Bit split the samples across threads to find whether every sample is an exact 16-bit
 * value; CompactSamples then holds a copy as 16-bit shorts or as floats, in memory or in an
 * UndoStore piece written and read in kChunk-sample steps. An EditRecord lists the splices of one
 * edit, and revert undoes them last first through makeRoom. UndoStack keeps running byte totals in
 * step with its records and drops the oldest records while any limit is passed.
 */
#include "audio/dsp/UndoStack.h"

#include "audio/dsp/Parallel.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <cmath>

namespace orv::audio {

namespace {

// Samples converted and written or read at a time when a copy goes through a store.
constexpr size_t kChunk = size_t(1) << 20;

int16_t toShort(float v) { return int16_t(v * 32768.0f); }
// The inverse of toShort: 16384 gives 0.5f.
float toFloat(int16_t v) { return float(v) * (1.0f / 32768.0f); }

// Nonzero when a sample is not an exact 16-bit value (a loop the compiler vectorises).
uint32_t offTheGrid(const float *samples, size_t count)
{
    uint32_t off = 0;
    for (size_t i = 0; i < count; ++i) {
        const float x = samples[i] * 32768.0f;
        const float c = std::min(std::max(x, -32768.0f), 32767.0f);
        // The first test catches values out of range (1.0f scales to 32768 and clamps to 32767),
        // the second catches fractions (100.5 truncates to 100).
        off |= uint32_t(c != x) | uint32_t(float(int32_t(c)) != c);
    }
    return off;
}

bool allExact16Bit(std::span<const float> samples)
{
    // Shared by every part: once one part clears it, the others stop at their next 4096-sample
    // block.
    std::atomic<bool> all = true;
    inParts(samples.size(), 1, [&](size_t from, size_t to) {
        // Chunk by chunk, so a sound that is not exact is known early.
        for (size_t at = from; at < to && all; at += 4096)
            if (offTheGrid(samples.data() + at, std::min<size_t>(to - at, 4096)))
                all = false;
    });
    return all;
}

} // namespace

SampleScan scanSamples(std::span<const float> samples)
{
    // Merges each part's peak and flag; taken once per part, not once per sample.
    std::mutex lock;
    SampleScan scan;
    inParts(samples.size(), 1, [&](size_t from, size_t to) {
        // In lanes, so the loop vectorises; the lanes together give the same answers.
        constexpr size_t kLanes = 16;
        float peaks[kLanes] = {};
        uint32_t offs[kLanes] = {};
        auto look = [&](size_t i, float &peak, uint32_t &off) {
            const float v = samples[i];
            const float a = std::fabs(v);
            peak = a > peak ? a : peak;
            const float x = v * 32768.0f;
            const float c = std::min(std::max(x, -32768.0f), 32767.0f);
            off |= uint32_t(c != x) | uint32_t(float(int32_t(c)) != c);
        };
        // The end of the part rounded down to whole lanes: from 0 to 100 gives 96, so samples 0 to
        // 95 go through the lanes and 96 to 99 through the tail loop.
        const size_t whole = from + (to - from) / kLanes * kLanes;
        for (size_t i = from; i < whole; i += kLanes)
            for (size_t j = 0; j < kLanes; ++j)
                look(i + j, peaks[j], offs[j]);
        float peak = 0.0f;
        uint32_t off = 0;
        for (size_t i = whole; i < to; ++i)
            look(i, peak, off);
        for (size_t j = 0; j < kLanes; ++j) {
            peak = peaks[j] > peak ? peaks[j] : peak;
            off |= offs[j];
        }
        std::lock_guard hold(lock);
        scan.peak = std::max(scan.peak, peak);
        // One sample off the grid in any part makes the whole scan inexact.
        scan.exact16 = scan.exact16 && !off;
    });
    return scan;
}

namespace {

// Each sample as its 16-bit value (exact ones only).
void toShorts(std::span<const float> samples, int16_t *out)
{
    inParts(samples.size(), 1, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            out[i] = toShort(samples[i]);
    });
}

// Opens or closes a gap so that `count` frames take the place of `frames` frames at
// `at`; returns where the new frames go.
float *makeRoom(Sound &sound, int64_t at, int64_t frames, int64_t count)
{
    auto &v = sound.samples;
    const size_t ch = size_t(sound.channels);
    // Positions count samples, not frames: frame 10 of a stereo sound starts at sample 20.
    const size_t pos = size_t(at) * ch;
    // Stereo, at 10, frames 5, count 3: samples 26 to 29 are erased and the first 3 frames stay to
    // be overwritten.
    if (count < frames) {
        v.erase(v.begin() + std::ptrdiff_t(pos + size_t(count) * ch),
                v.begin() + std::ptrdiff_t(pos + size_t(frames) * ch));
    } else if (count > frames) {
        const size_t grow = size_t(count - frames) * ch;
        // Reserves exactly what is needed, so a long take is not doubled in memory.
        if (v.size() + grow > v.capacity())
            v.reserve(v.size() + grow);
        v.insert(v.begin() + std::ptrdiff_t(pos + size_t(frames) * ch), grow, 0.0f);
    }
    // Taken after the erase or insert, since either may move the data.
    return v.data() + pos;
}

} // namespace

CompactSamples::CompactSamples(std::span<const float> samples) : CompactSamples(samples, allExact16Bit(samples)) {}

CompactSamples::CompactSamples(std::span<const float> samples, bool exact16) : m_count(samples.size())
{
    if (exact16) {
        // Not zeroed first: the threads that fill it fault its pages in.
        m_short.reset(new int16_t[samples.size()]);
        toShorts(samples, m_short.get());
    } else {
        m_float.assign(samples.begin(), samples.end());
    }
}

std::optional<CompactSamples> CompactSamples::keep(std::span<const float> samples, UndoStore *store,
                                                   std::optional<bool> exact16)
{
    // Scans only when the caller did not already know.
    const bool exact = exact16 ? *exact16 : allExact16Bit(samples);
    const size_t bytes = samples.size() * (exact ? sizeof(int16_t) : sizeof(float));
    // Small or empty copies, or those without a store, stay in memory.
    if (!store || samples.empty() || bytes < store->keepsFrom())
        return CompactSamples(samples, exact);
    CompactSamples kept;
    kept.m_count = samples.size();
    kept.m_pieceShort = exact;
    kept.m_piece = store->newPiece();
    if (!kept.m_piece)
        return std::nullopt;
    // One buffer reused for every chunk; floats are appended as they are, so they need none.
    std::vector<int16_t> shorts(exact ? std::min(samples.size(), kChunk) : 0);
    for (size_t at = 0; at < samples.size(); at += kChunk) {
        const auto part = samples.subspan(at, std::min(kChunk, samples.size() - at));
        bool appended = false;
        if (exact) {
            std::transform(part.begin(), part.end(), shorts.begin(), toShort);
            appended = kept.m_piece->append(shorts.data(), part.size() * sizeof(int16_t));
        } else {
            appended = kept.m_piece->append(part.data(), part.size_bytes());
        }
        // Returning drops kept, and with it the piece and what it had taken.
        if (!appended)
            return std::nullopt;
    }
    if (!kept.m_piece->finish())
        return std::nullopt;
    return kept;
}

bool CompactSamples::copyTo(float *out) const
{
    if (m_piece) {
        if (!m_pieceShort)
            return m_piece->read(0, out, m_count * sizeof(float));
        // Reads back in the same kChunk steps it was written in, converting each chunk.
        std::vector<int16_t> shorts(std::min(m_count, kChunk));
        for (size_t at = 0; at < m_count; at += kChunk) {
            const size_t n = std::min(kChunk, m_count - at);
            if (!m_piece->read(at * sizeof(int16_t), shorts.data(), n * sizeof(int16_t)))
                return false;
            std::transform(shorts.begin(), shorts.begin() + std::ptrdiff_t(n), out + at, toFloat);
        }
        return true;
    }
    if (!m_float.empty()) {
        std::copy(m_float.begin(), m_float.end(), out);
        return true;
    }
    std::transform(m_short.get(), m_short.get() + m_count, out, toFloat);
    return true;
}

size_t EditRecord::bytes() const
{
    // Counts the record itself and the in-memory copies; stored copies are counted by storedBytes.
    size_t total = sizeof(EditRecord);
    for (const Splice &s : splices)
        total += sizeof(Splice) + s.restore.bytes();
    return total;
}

size_t EditRecord::storedBytes() const
{
    size_t total = 0;
    for (const Splice &s : splices)
        total += s.restore.storedBytes();
    return total;
}

void spliceFrames(Sound &sound, int64_t at, int64_t frames, const float *samples, int64_t count)
{
    float *into = makeRoom(sound, at, frames, count);
    const size_t n = size_t(count) * size_t(sound.channels);
    if (samples)
        std::copy(samples, samples + n, into);
    else
        std::fill(into, into + n, 0.0f);
}

bool revert(Sound &sound, const EditRecord &record)
{
    // A different channel count makes the present frames meaningless; the splices then rebuild the
    // sound from nothing.
    if (record.channels > 0 && record.channels != sound.channels) {
        sound.samples.clear();
        sound.channels = record.channels;
    }
    if (record.sampleRate > 0)
        sound.sampleRate = record.sampleRate;
    bool restored = true;
    // Last splice first: each splice's positions refer to the sound as the earlier splices left
    // it.
    for (auto it = record.splices.rbegin(); it != record.splices.rend(); ++it) {
        // Samples to frames: 2048 samples in stereo give 1024 frames.
        const int64_t count = int64_t(it->restore.size()) / sound.channels;
        const int64_t at = std::min(it->at, sound.frames());
        // Clamped to the present length, so on a shorter sound the copy goes at the end instead of
        // reaching past it.
        const int64_t frames = std::min(it->frames, sound.frames() - at);
        // &= so every splice is still put back after one fails to read.
        restored &= it->restore.copyTo(makeRoom(sound, at, frames, count));
    }
    return restored;
}

UndoStack::UndoStack(size_t maxSteps, size_t maxBytes, size_t maxStoredBytes)
    : m_maxSteps(std::max<size_t>(maxSteps, 1)), m_maxBytes(maxBytes), m_maxStoredBytes(maxStoredBytes)
{
}

void UndoStack::dropOldest()
{
    // Totals are taken off before the record goes.
    m_bytes -= m_records.front().bytes();
    m_storedBytes -= m_records.front().storedBytes();
    m_records.pop_front();
}

void UndoStack::push(EditRecord record)
{
    m_bytes += record.bytes();
    m_storedBytes += record.storedBytes();
    m_records.push_back(std::move(record));
    // size() > 1 keeps the newest record even when it alone passes a limit.
    while (m_records.size() > 1 &&
           (m_records.size() > m_maxSteps || m_bytes > m_maxBytes || m_storedBytes > m_maxStoredBytes))
        dropOldest();
}

bool UndoStack::undo(Sound &sound)
{
    if (m_records.empty())
        return false;
    // Reverted before the record and its totals are dropped; a failed read drops it as well.
    const bool restored = revert(sound, m_records.back());
    m_bytes -= m_records.back().bytes();
    m_storedBytes -= m_records.back().storedBytes();
    m_records.pop_back();
    return restored;
}

void UndoStack::clear()
{
    m_records.clear();
    m_bytes = 0;
    m_storedBytes = 0;
}

} // namespace orv::audio
