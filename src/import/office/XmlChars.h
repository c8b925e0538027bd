#pragma once
// The characters an XML 1.0 document may hold. A document that names or holds any other
// (a NUL, a control character, a lone surrogate, U+FFFE or U+FFFF) is read with U+FFFD
// in its place, so none of them reaches a cell's text or a file name made from it.

#include <QString>

namespace orv::office {

// Tab, line feed, carriage return, U+0020-U+D7FF, U+E000-U+FFFD, U+10000-U+10FFFF.
bool isXmlChar(char32_t c);

// Every character of text[from...] that XML does not allow becomes U+FFFD; a surrogate
// pair stays.
void replaceNonXmlChars(QString &text, qsizetype from = 0);

} // namespace orv::office
