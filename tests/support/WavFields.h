#pragma once
// A WAV file's header read field by field, as the format defines it, for checking what a
// writer left without asking a WAV library (which may be the writer itself): the RIFF
// size against the file's, the format chunk against the sound's, the fact chunk's frame
// count (which a file of float samples must have) and the data chunk's size.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <cstdint>

namespace orv::test {

// What a file's header should say.
struct WavExpected {
    int sampleRate = 0;
    int channels = 0;
    int bits = 0;       // 8, 16, 24 or 32
    bool isFloat = false;
    int64_t frames = 0;
};

// Every header field that disagrees with `expected` or with the file's own size, one a
// line; empty when the header is right.
inline QString wavHeaderFaults(const QByteArray &bytes, const WavExpected &expected)
{
    const auto u16 = [&](qsizetype at) { return qint64(qFromLittleEndian<quint16>(bytes.constData() + at)); };
    const auto u32 = [&](qsizetype at) { return qint64(qFromLittleEndian<quint32>(bytes.constData() + at)); };
    QStringList faults;
    const auto check = [&](const char *field, qint64 seen, qint64 wanted) {
        if (seen != wanted)
            faults << QStringLiteral("%1 is %2, not %3").arg(QLatin1String(field)).arg(seen).arg(wanted);
    };
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return QStringLiteral("no RIFF WAVE header");
    check("the RIFF size", u32(4), bytes.size() - 8);
    const qint64 blockAlign = qint64(expected.channels) * (expected.bits / 8);
    qint64 factFrames = -1;
    bool format = false;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const qint64 size = u32(at + 4);
        const qsizetype body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > bytes.size())
                return QStringLiteral("a format chunk of %1 bytes").arg(size);
            format = true;
            check("the format tag", u16(body), expected.isFloat ? 3 : 1);
            check("the channel count", u16(body + 2), expected.channels);
            check("the sample rate", u32(body + 4), expected.sampleRate);
            check("the byte rate", u32(body + 8), expected.sampleRate * blockAlign);
            check("the block align", u16(body + 12), blockAlign);
            check("the bits per sample", u16(body + 14), expected.bits);
        } else if (id == "fact") {
            if (size < 4 || body + 4 > bytes.size())
                return QStringLiteral("a fact chunk of %1 bytes").arg(size);
            factFrames = u32(body);
        } else if (id == "data") {
            if (!format)
                faults << QStringLiteral("the data chunk comes before the format chunk");
            check("the data size", size, expected.frames * blockAlign);
            check("the end of the data chunk", body + size + (size % 2), bytes.size());
            if (expected.isFloat && factFrames < 0)
                faults << QStringLiteral("a file of float samples has no fact chunk before its data");
            if (factFrames >= 0)
                check("the fact chunk's frame count", factFrames, expected.frames);
            return faults.join(QLatin1Char('\n'));
        }
        at = body + size + (size % 2);
    }
    faults << QStringLiteral("no data chunk");
    return faults.join(QLatin1Char('\n'));
}

} // namespace orv::test
