#pragma once
// The checks every imported line goes through: cleaning a file name taken from the
// document, making it unique within the batch, and the import marks (N, E, I, D)
// with the count of corrections.

#include <QSet>
#include <QString>

namespace orv::import {

// Longest file name, in UTF-8 bytes, that still leaves room for the names a take
// gets later ("TAG_" in front, "_BU_<time>" behind, ".wav") within a Linux file name.
inline constexpr int kMaxFileNameBytes = 200;

// Marks of one line (ImportError), the newest letter first.
class LineMarks {
public:
    void add(QChar letter);
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

struct CleanedName {
    QString name;
    bool changed = false;   // an illegal character was dropped or replaced
};

// Replaces what a file name cannot hold (/ \ : * ? " < > |, control characters and the
// dots a name starts with, which would hide it) by `replacement` ("" or "+"), turns "'"
// into a right single quotation mark and trims blanks at both ends. Apostrophes and
// blanks are not corrections.
CleanedName cleanFileName(const QString &source, const QString &replacement);

// Cuts a name to at most `maxChars` characters and kMaxFileNameBytes UTF-8 bytes,
// never inside a surrogate pair. `cutToFit` tells whether the byte limit cut it: that
// drops characters the user never asked to lose, a correction like a cleaned one.
QString cutFileName(const QString &name, int maxChars, bool *cutToFit = nullptr);

// The names of one batch, compared without regard to case.
class NameRegistry {
public:
    // The name to use: the name itself, or the name with "_X" and the next duplicate
    // number (2 for the first duplicate of the batch), whose base is shortened so the
    // whole still fits `maxChars`. Every result of one registry is unique.
    QString unique(const QString &name, int maxChars, bool *duplicate);

    // Reserves a name produced elsewhere (a generated one) so later names avoid it.
    bool reserve(const QString &name);

private:
    QSet<QString> m_given;      // the names as received (upper case)
    QSet<QString> m_used;       // the names handed out (upper case)
    int m_duplicateCounter = 1;
};

} // namespace orv::import
