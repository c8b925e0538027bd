/*
 * Cleans file names taken from a document, bounds their length and keeps them unique within one
 * batch. cleanFileName replaces illegal characters and leading dots. cutFileName cuts to a
 * character limit and to kMaxFileNameBytes of UTF-8. NameRegistry::unique calls cutFileName again
 * when it appends "_X" numbers, so each name it builds stays within both limits. LineMarks gathers
 * the mark letters of one line.
 */
#include "import/core/LineChecks.h"

namespace orv::import {

void LineMarks::add(QChar letter) { m_text.prepend(letter); }

namespace {

bool isIllegal(QChar c)
{
    if (c.unicode() < 32)   // control characters, CR, LF and TAB among them
        return true;
    switch (c.unicode()) {
    case u'/': case u'\\': case u':': case u'*': case u'?': case u'"':
    case u'<': case u'>': case u'|':
    case 0x2028: case 0x2029:   // line and paragraph breaks of rich text
        return true;
    default:
        return false;
    }
}

QString upper(const QString &s) { return s.toUpper(); }

} // namespace

CleanedName cleanFileName(const QString &source, const QString &replacement)
{
    CleanedName out;
    out.name.reserve(source.size());
    for (QChar c : source) {
        if (c == u'\'') {
            // An apostrophe becomes U+2019 without setting changed, so it never counts as a
            // correction.
            out.name += QChar(0x2019);
        } else if (isIllegal(c)) {
            out.name += replacement;
            out.changed = true;
        } else {
            out.name += c;
        }
    }
    out.name = out.name.trimmed();
    // A name that starts with a dot is hidden ("." and ".." name folders): its leading
    // dots go as other characters a name cannot hold do.
    while (out.name.startsWith(u'.')) {
        qsizetype dots = 0;
        while (dots < out.name.size() && out.name[dots] == u'.')
            ++dots;
        out.name = (QString(replacement).repeated(dots) + out.name.sliced(dots)).trimmed();
        out.changed = true;
    }
    return out;
}

QString cutFileName(const QString &name, int maxChars, bool *cutToFit)
{
    const auto wholeCharacters = [](QString &s) {
        if (!s.isEmpty() && s.back().isHighSurrogate())
            s.chop(1);
    };
    // A negative maxChars means no character limit; only the byte limit applies then.
    QString cut = maxChars >= 0 && name.size() > maxChars ? name.left(maxChars) : name;
    wholeCharacters(cut);
    // wanted is taken after the character cut, so cutToFit is set only when the byte limit
    // shortens the name further.
    const qsizetype wanted = cut.size();
    // Characters are chopped one at a time until the UTF-8 form fits. A high surrogate left at the
    // end is then dropped by wholeCharacters.
    while (cut.toUtf8().size() > kMaxFileNameBytes)
        cut.chop(1);
    wholeCharacters(cut);
    if (cutToFit)
        *cutToFit = cut.size() < wanted;
    return cut;
}

QString NameRegistry::unique(const QString &name, int maxChars, bool *duplicate)
{
    const QString key = upper(name);
    // A name repeats when it was received before or handed out before, compared in upper case. So
    // "Take" followed by "take" gives "take_X2".
    const bool repeated = m_given.contains(key) || m_used.contains(key);
    m_given.insert(key);
    *duplicate = repeated;
    if (!repeated) {
        m_used.insert(key);
        return name;
    }
    QString candidate;
    do {
        const QString tail = QStringLiteral("_X") + QString::number(++m_duplicateCounter);
        // The base is first cut in characters to leave room for the tail, then chopped until base
        // plus tail fits the byte limit. The tail itself is never cut.
        candidate = cutFileName(name, maxChars >= 0 ? maxChars - int(tail.size()) : -1);
        while (!candidate.isEmpty() && (candidate + tail).toUtf8().size() > kMaxFileNameBytes)
            candidate.chop(1);
        candidate += tail;
    } while (m_used.contains(upper(candidate)));
    m_used.insert(upper(candidate));
    return candidate;
}

bool NameRegistry::reserve(const QString &name)
{
    const QString key = upper(name);
    m_given.insert(key);
    // Returns false when the name was already handed out; it is still recorded as received.
    if (m_used.contains(key))
        return false;
    m_used.insert(key);
    return true;
}

} // namespace orv::import
