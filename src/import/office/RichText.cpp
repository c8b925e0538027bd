#include "import/office/RichText.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orv::office {

double fontSizeOrUnknown(double pt)
{
    constexpr double kLargestFontPt = 1638;
    return pt > 0 && pt <= kLargestFontPt ? pt : 0; // NaN fails both tests
}
namespace {

// The subset of what QTextDocument::toHtml writes that setHtml needs to read a cell
// back as it was: Qt's own marker, kept white space and paragraphs without margins.
const QString kHead = QStringLiteral(
    "<html><head><meta name=\"qrichtext\" content=\"1\" /><meta charset=\"utf-8\" />"
    "<style type=\"text/css\">\np, li { white-space: pre-wrap; }\n</style></head><body>\n");
const QString kTail = QStringLiteral("</body></html>");
const QString kParagraphOpen = QStringLiteral("<p style=\"margin-top:0px; margin-bottom:0px;\"");
// What a document of one paragraph and one span starts and ends with: copied whole.
const QString kHeadAndParagraph = kHead + kParagraphOpen;
const QString kSpanParagraphAndTail = QStringLiteral("</span></p>\n") + kTail;

QString cssFamily(const QString &family)
{
    QString quoted = family;
    quoted.remove(QLatin1Char('\'')).remove(QLatin1Char('"')).remove(QLatin1Char(';'));
    return QStringLiteral("'%1'").arg(quoted);
}

// "#rrggbb": a colour read from a document is written into the style only in that form,
// so no quote or control character it held can reach the cell's rich text.
bool isHexColor(const QString &color)
{
    return color.size() == 7 && color.front() == QLatin1Char('#') &&
           std::all_of(color.begin() + 1, color.end(), [](QChar c) {
               const char16_t u = c.unicode();
               return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
           });
}

QString buildSpanStyle(const RunFormat &f)
{
    QString style;
    if (!f.font.isEmpty())
        style += QStringLiteral(" font-family:%1;").arg(cssFamily(f.font));
    if (f.sizePt > 0)
        style += QStringLiteral(" font-size:%1pt;").arg(f.sizePt);
    if (f.bold)
        style += QStringLiteral(" font-weight:700;");
    if (f.italic)
        style += QStringLiteral(" font-style:italic;");
    if (f.underline || f.strike) {
        style += QStringLiteral(" text-decoration:");
        if (f.underline)
            style += QStringLiteral(" underline");
        if (f.strike)
            style += QStringLiteral(" line-through");
        style += QLatin1Char(';');
    }
    if (isHexColor(f.color))
        style += QStringLiteral(" color:%1;").arg(f.color);
    if (isHexColor(f.highlight))
        style += QStringLiteral(" background-color:%1;").arg(f.highlight);
    return style;
}

// The alignment attribute and the end of a paragraph's tag.
QStringView alignedTagEnd(Alignment a)
{
    switch (a) {
    case Alignment::Left: return u" align=\"left\">";
    case Alignment::Center: return u" align=\"center\">";
    case Alignment::Right: return u" align=\"right\">";
    case Alignment::Justify: return u" align=\"justify\">";
    case Alignment::Default: break;
    }
    return u">";
}

bool needsEntity(char16_t c) { return c == '<' || c == '>' || c == '&' || c == '"'; }

// The first character from `i` on that HTML writes as an entity (or, with `lineFeeds`,
// that is a line feed); `text.size()` when none. Every character of a document passes
// here: eight are looked at in one step where the processor allows.
template <bool lineFeeds = false>
qsizetype nextEntity(QStringView text, qsizetype i)
{
    const char16_t *chars = text.utf16();
#if defined(__SSE2__)
    const __m128i lt = _mm_set1_epi16('<'), gt = _mm_set1_epi16('>'), amp = _mm_set1_epi16('&'),
                  quot = _mm_set1_epi16('"'), lf = _mm_set1_epi16('\n');
    for (; i + 8 <= text.size(); i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + i));
        __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, lt), _mm_cmpeq_epi16(v, gt)),
                                   _mm_or_si128(_mm_cmpeq_epi16(v, amp), _mm_cmpeq_epi16(v, quot)));
        if constexpr (lineFeeds)
            hit = _mm_or_si128(hit, _mm_cmpeq_epi16(v, lf));
        if (const int bits = _mm_movemask_epi8(hit))
            return i + std::countr_zero(unsigned(bits)) / 2;
    }
#endif
    for (; i < text.size(); ++i)
        if (needsEntity(chars[i]) || (lineFeeds && chars[i] == u'\n'))
            return i;
    return text.size();
}

} // namespace

// The text is written through a pointer into a string kept at its capacity, and cut to
// length at the end: each cell takes dozens of pieces, and Qt's append costs a call and
// a check of sharing for each.
void HtmlBuilder::append(QStringView piece)
{
    if (piece.isEmpty())
        return; // an empty view may hold no pointer at all, which memcpy must not get
    if (m_length + piece.size() > m_body.size())
        grow(piece.size());
    std::memcpy(m_chars + m_length, piece.utf16(), std::size_t(piece.size()) * sizeof(char16_t));
    m_length += piece.size();
}

void HtmlBuilder::grow(qsizetype more)
{
    m_body.resize(std::max({m_length + more, 2 * m_body.size(), kHead.size() + 256}));
    m_chars = reinterpret_cast<char16_t *>(m_body.data());
}

void HtmlBuilder::reserveFor(qsizetype characters, int runs, int paragraphs)
{
    // A span's tag and its end take up to about 90 characters; a few in a hundred of
    // the characters become entities.
    const qsizetype size = kHead.size() + kTail.size() + paragraphs * (kParagraphOpen.size() + 40) + runs * 96 +
                           characters + characters / 16;
    if (size > m_body.size())
        grow(size - m_length);
}

void HtmlBuilder::appendEscaped(QStringView text)
{
    qsizetype start = 0;
    for (qsizetype i = nextEntity(text, 0); i < text.size(); i = nextEntity(text, i + 1)) {
        const char16_t c = text[i].unicode();
        append(text.mid(start, i - start));
        append(c == '<' ? QStringView(u"&lt;") : c == '>' ? QStringView(u"&gt;") : c == '&' ? QStringView(u"&amp;")
                                                                                         : QStringView(u"&quot;"));
        start = i + 1;
    }
    append(text.mid(start));
}

void HtmlBuilder::beginParagraph(Alignment alignment)
{
    if (m_paragraphOpen)
        endParagraph();
    if (m_length == 0)
        append(kHead);
    append(kParagraphOpen);
    append(alignedTagEnd(alignment));
    m_paragraphOpen = true;
    m_paragraphHasContent = false;
}

size_t qHash(const RunFormat &f, size_t seed) noexcept
{
    return qHashMulti(seed, f.bold, f.italic, f.underline, f.strike, f.color, f.highlight, f.sizePt, f.font);
}

SpanFormat::SpanFormat(RunFormat f) : format(std::move(f))
{
    const QString style = buildSpanStyle(format);
    openTag = style.isEmpty() ? QStringLiteral("<span>") : QStringLiteral("<span style=\"") + style + QStringLiteral("\">");
}

void HtmlBuilder::openSpan(const SpanFormat &format)
{
    if (m_spanFormat && (m_spanFormat == &format || m_spanFormat->format == format.format))
        return;
    closeSpan();
    append(format.openTag);
    m_spanFormat = &format;
}

void HtmlBuilder::closeSpan()
{
    if (m_spanFormat)
        append(u"</span>");
    m_spanFormat = nullptr;
}

void HtmlBuilder::addText(QStringView text, const SpanFormat &format)
{
    if (text.isEmpty())
        return;
    if (!m_paragraphOpen)
        beginParagraph();
    openSpan(format);
    appendEscaped(text);
    m_paragraphHasContent = m_hasContent = true;
}

void HtmlBuilder::addLineBreak(const SpanFormat &format)
{
    if (!m_paragraphOpen)
        beginParagraph();
    openSpan(format);
    append(u"<br />");
    m_paragraphHasContent = m_hasContent = true;
}

void HtmlBuilder::endParagraph()
{
    if (!m_paragraphOpen)
        return;
    closeSpan();
    if (!m_paragraphHasContent) {
        // Qt marks an empty paragraph this way, so it reads back as an empty line.
        constexpr QStringView mark = u"-qt-paragraph-type:empty; ";
        const qsizetype at = QStringView(m_chars, m_length).lastIndexOf(u"<p style=\"") + 10;
        append(mark); // room for it
        std::memmove(m_chars + at + mark.size(), m_chars + at, std::size_t(m_length - mark.size() - at) * sizeof(char16_t));
        std::memcpy(m_chars + at, mark.utf16(), std::size_t(mark.size()) * sizeof(char16_t));
        append(u"<br />");
    }
    append(u"</p>\n");
    m_paragraphOpen = false;
}

QString HtmlBuilder::singleSpan(QStringView text, const SpanFormat &format, Alignment alignment)
{
    return singleFormat(text, format, alignment);
}

namespace {

// One line of a text in one format: where it ends, its length without a carriage return
// before that end, and the characters its entities add.
struct Line {
    qsizetype end = 0;
    qsizetype length = 0;
    qsizetype entityChars = 0;
    bool plain = true; // no entity
};

Line lineFrom(QStringView text, qsizetype start)
{
    Line line;
    qsizetype i = nextEntity<true>(text, start);
    for (; i < text.size() && text[i] != u'\n'; i = nextEntity<true>(text, i + 1)) {
        const char16_t c = text[i].unicode();
        line.entityChars += c == '&' ? 4 : c == '"' ? 5 : 3;
        line.plain = false;
    }
    line.end = i;
    line.length = i - start;
    if (line.length > 0 && text[i - 1] == u'\r')
        --line.length; // the builder drops it
    return line;
}

} // namespace

QString HtmlBuilder::singleFormat(QStringView text, const SpanFormat &format, Alignment alignment)
{
    constexpr QStringView emptyMark = u"-qt-paragraph-type:empty; ", lineBreak = u"<br />", spanEnd = u"</span>",
                          paragraphEnd = u"</p>\n";
    constexpr qsizetype markAt = 10; // after `<p style="`
    const QStringView tagEnd = alignedTagEnd(alignment);
    // The size first, so that the document is allocated once at its size.
    qsizetype size = kHead.size() + kTail.size();
    bool hasContent = false;
    const Line first = lineFrom(text, 0);
    for (qsizetype start = 0;;) {
        const Line line = start == 0 ? first : lineFrom(text, start);
        size += kParagraphOpen.size() + tagEnd.size() + paragraphEnd.size() +
                (line.length > 0 ? format.openTag.size() + line.length + line.entityChars + spanEnd.size()
                                 : emptyMark.size() + lineBreak.size());
        hasContent = hasContent || line.length > 0;
        if (line.end == text.size())
            break;
        start = line.end + 1;
    }
    if (!hasContent)
        return {};
    HtmlBuilder out;
    out.m_body = QString(size, Qt::Uninitialized);
    out.m_chars = reinterpret_cast<char16_t *>(out.m_body.data());
    if (first.end == text.size()) {
        // One line, the form of most cells: in the fewest pieces, into room known to be there.
        const auto put = [&out](QStringView piece) {
            if (piece.isEmpty())
                return; // the default format's tag: an empty view may hold no pointer, which memcpy must not get
            std::memcpy(out.m_chars + out.m_length, piece.utf16(), std::size_t(piece.size()) * sizeof(char16_t));
            out.m_length += piece.size();
        };
        for (const QStringView piece : {QStringView(kHeadAndParagraph), tagEnd, QStringView(format.openTag)})
            put(piece);
        if (first.plain)
            put(text.first(first.length));
        else
            out.appendEscaped(text.first(first.length));
        put(kSpanParagraphAndTail);
        Q_ASSERT(out.m_length == size);
        return std::move(out.m_body);
    }
    out.append(kHead);
    for (qsizetype start = 0;;) {
        const Line line = lineFrom(text, start);
        if (line.length > 0) {
            for (const QStringView piece : {QStringView(kParagraphOpen), tagEnd, QStringView(format.openTag)})
                out.append(piece);
            if (line.plain)
                out.append(text.mid(start, line.length));
            else
                out.appendEscaped(text.mid(start, line.length));
            out.append(spanEnd);
        } else {
            // Qt marks an empty paragraph this way, so it reads back as an empty line.
            for (const QStringView piece : {QStringView(kParagraphOpen).left(markAt), emptyMark,
                                            QStringView(kParagraphOpen).mid(markAt), tagEnd, lineBreak})
                out.append(piece);
        }
        out.append(paragraphEnd);
        if (line.end == text.size())
            break;
        start = line.end + 1;
    }
    out.append(kTail);
    Q_ASSERT(out.m_length == size);
    return std::move(out.m_body);
}

QString HtmlBuilder::finish()
{
    endParagraph();
    if (!m_hasContent)
        return {};
    append(kTail);
    m_body.truncate(m_length);
    return std::move(m_body);
}

} // namespace orv::office
