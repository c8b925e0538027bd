/*
 * Reads and writes WAV data held in a string, through libsndfile's virtual I/O, whose callbacks
 * work on one byte buffer and a cursor.
 */
#include "audio/codec/SoundBytes.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace orv::audio {

namespace {

struct Memory {
    std::string bytes;
    sf_count_t at = 0;
};

sf_count_t length(void *m) { return sf_count_t(static_cast<Memory *>(m)->bytes.size()); }
sf_count_t tell(void *m) { return static_cast<Memory *>(m)->at; }

sf_count_t seek(sf_count_t offset, int whence, void *m)
{
    auto *mem = static_cast<Memory *>(m);
    const sf_count_t base = whence == SEEK_CUR ? mem->at
                            : whence == SEEK_END ? sf_count_t(mem->bytes.size())
                                                 : 0;
    // Offsets before the start clamp to 0; past the end is allowed, and a later write fills the
    // gap with zero bytes.
    mem->at = std::max<sf_count_t>(0, base + offset);
    return mem->at;
}

sf_count_t read(void *to, sf_count_t count, void *m)
{
    auto *mem = static_cast<Memory *>(m);
    // At most what remains after the cursor, and 0 when the cursor sits at or past the end.
    const sf_count_t n =
        std::clamp<sf_count_t>(sf_count_t(mem->bytes.size()) - mem->at, 0, count);
    std::memcpy(to, mem->bytes.data() + mem->at, size_t(n));
    mem->at += n;
    return n;
}

sf_count_t write(const void *from, sf_count_t count, void *m)
{
    auto *mem = static_cast<Memory *>(m);
    const size_t end = size_t(mem->at + count);
    if (mem->bytes.size() < end)
        mem->bytes.resize(end);
    std::memcpy(mem->bytes.data() + mem->at, from, size_t(count));
    mem->at += count;
    return count;
}

// The order follows SF_VIRTUAL_IO's fields: length, seek, read, write, tell.
SF_VIRTUAL_IO memoryIo() { return {length, seek, read, write, tell}; }

} // namespace

std::string wavBytes(const Sound &sound)
{
    Memory mem;
    SF_VIRTUAL_IO io = memoryIo();
    SF_INFO info{};
    info.samplerate = sound.sampleRate;
    info.channels = sound.channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE *file = sf_open_virtual(&io, SFM_WRITE, &info, &mem);
    if (!file)
        return {};
    sf_writef_float(file, sound.samples.data(), sound.frames());
    // Closing first lets libsndfile finish the header's sizes before the bytes are taken.
    sf_close(file);
    return std::move(mem.bytes);
}

Result<Sound> soundFromBytes(const std::string &bytes)
{
    // The reader works on its own copy of the bytes.
    Memory mem{bytes, 0};
    SF_VIRTUAL_IO io = memoryIo();
    SF_INFO info{};
    SNDFILE *file = sf_open_virtual(&io, SFM_READ, &info, &mem);
    if (!file)
        return fail(QStringLiteral("The data is not a sound: ") + QString::fromUtf8(sf_strerror(nullptr)));
    Sound sound;
    sound.sampleRate = info.samplerate;
    sound.channels = info.channels;
    // Block by block: the header's length is not trusted with an allocation.
    const sf_count_t block = 1 << 16;
    sf_count_t got = 0;
    for (;;) {
        // Room for one more block on each pass, trimmed after the loop: 100,000 stereo frames come
        // as 65,536 then 34,464, a third read gives 0, and the buffer is cut to 200,000 samples.
        sound.samples.resize(size_t((got + block) * info.channels));
        const sf_count_t n = sf_readf_float(file, sound.samples.data() + got * info.channels, block);
        if (n <= 0)
            break;
        got += n;
    }
    sf_close(file);
    sound.samples.resize(size_t(got * info.channels));
    if (sound.empty())
        return fail("The data holds no sound.");
    return sound;
}

} // namespace orv::audio
