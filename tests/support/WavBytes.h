#pragma once
// A WAV file's bytes for comparing two writes of one sound: the PEAK chunk libsndfile
// puts in every float WAV notes the second the file was written, so that second is
// set to zero; every other byte stays.

#include <QByteArray>
#include <QtEndian>

namespace orv::test {

inline QByteArray withoutPeakTime(QByteArray bytes)
{
    constexpr qsizetype kTimeAt = 12; // id, size, version, then the time
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        if (bytes.mid(at, 4) == "PEAK" && at + kTimeAt + 4 <= bytes.size()) {
            bytes.replace(at + kTimeAt, 4, QByteArray(4, '\0'));
            break;
        }
        at += 8 + qsizetype(size) + qsizetype(size & 1);
    }
    return bytes;
}

} // namespace orv::test
