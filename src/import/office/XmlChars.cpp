/*
 * Tests code points against the XML 1.0 character ranges and rewrites, in place, every UTF-16 unit
 * a string may not hold as U+FFFD, keeping valid surrogate pairs.
 */
#include "import/office/XmlChars.h"

namespace orv::office {

bool isXmlChar(char32_t c)
{
    if (c < 0x20)
        return c == 0x09 || c == 0x0A || c == 0x0D;
    return c <= 0xD7FF || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

void replaceNonXmlChars(QString &text, qsizetype from)
{
    const qsizetype size = text.size();
    const char16_t *chars = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype i = from; i < size; ++i) {
        const char16_t c = chars[i];
        if (c >= 0x20 && c < 0xD800)
            continue; // nearly every character
        // A valid pair is skipped whole. A lone high or low surrogate falls through and is
        // replaced, because the next check excludes surrogates.
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(chars[i + 1])) {
            ++i;
            continue;
        }
        if (!QChar::isSurrogate(c) && isXmlChar(c))
            continue;
        text[i] = QChar(QChar::ReplacementCharacter);
        chars = reinterpret_cast<const char16_t *>(text.constData()); // the write may have detached
    }
}

} // namespace orv::office
