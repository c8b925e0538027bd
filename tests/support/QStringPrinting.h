#pragma once
// GoogleTest shows QString values and streamed reasons as their text (UTF-8) rather than
// as a list of characters.

#include <QString>

#include <ostream>

inline std::ostream &operator<<(std::ostream &out, const QString &text) { return out << text.toUtf8().constData(); }

inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text << '"'; }
