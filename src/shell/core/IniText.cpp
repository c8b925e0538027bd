/*
 * Turns the raw bytes of a settings file into text, then into lines. iniText picks a decoder from
 * a leading byte-order mark and otherwise tries strict UTF-8. If that fails, it maps each byte
 * through Windows-1252 using kWindows1252High. iniLines then splits the decoded text at any of the
 * three line ends.
 */
#include "IniText.h"

#include <QStringDecoder>

#include <array>

namespace orv::shell {

namespace {

// Windows-1252 from 0x80 to 0x9F; the five codes it leaves free keep their own value,
// as Windows reads them.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString fromWindows1252(QByteArrayView bytes)
{
    // There is one character per byte, so the string is sized up front and the loop writes every
    // slot.
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Only 0x80..0x9F go through the table, indexed from 0; every other byte keeps its value.
        // Example: 0x41 stays 'A', and 0x85 reads entry 5.
        text[i] = QChar(b >= 0x80 && b < 0xA0 ? kWindows1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

QString decoded(QStringConverter::Encoding encoding, QByteArrayView bytes, bool *valid = nullptr)
{
    // Stateless makes each call a fresh decode, so hasError reports only on these bytes.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (valid)
        *valid = !decoder.hasError();
    return text;
}

} // namespace

QString iniText(const QByteArray &bytes)
{
    QByteArrayView rest(bytes);
    // A UTF-16 mark is trusted and stripped, and the text comes back even if the decoder met an
    // error.
    if (rest.startsWith("\xFF\xFE"))
        return decoded(QStringConverter::Utf16LE, rest.sliced(2));
    if (rest.startsWith("\xFE\xFF"))
        return decoded(QStringConverter::Utf16BE, rest.sliced(2));
    // The UTF-8 mark is dropped, but the rest must still pass the UTF-8 check; the fallback also
    // starts after the mark.
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    bool valid = false;
    const QString text = decoded(QStringConverter::Utf8, rest, &valid);
    // One invalid sequence sends the whole text to Windows-1252, not just the bad bytes.
    return valid ? text : fromWindows1252(rest);
}

QStringList iniLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines << text.sliced(start, i - start);
        // Skipping the LF of a CR LF pair keeps it from making an extra empty line. Example:
        // "a\r\nb" gives "a","b", but "a\r\rb" gives "a","","b".
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // A trailing line end adds no empty last line, and an empty text gives no lines.
    if (start < text.size())
        lines << text.sliced(start);
    return lines;
}

} // namespace orv::shell
