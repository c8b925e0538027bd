#pragma once
// Builds the stored form of a cell: Qt rich text (the HTML subset QTextDocument reads
// and writes), straight from the runs of a document, without Qt Gui.

#include <QHashFunctions>
#include <QString>

namespace orv::office {

struct RunFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    QString color;     // "#rrggbb"; empty for the automatic colour
    QString highlight; // "#rrggbb"; empty for none
    double sizePt = 0; // 0 when unknown
    QString font;      // family name; empty when unknown

    bool operator==(const RunFormat &) const = default;
};

// Equal formats hash alike, so a document's formats can be kept once in a hash table.
size_t qHash(const RunFormat &format, size_t seed = 0) noexcept;

// A font size read from a document, in points: kept when a program could have written
// it (above 0, at most Word's 1638), else unknown (0), so NaN or 1e308 never reach a style.
double fontSizeOrUnknown(double pt);

// A run format with the inline style its spans carry, worked out once per format
// rather than once per run.
struct SpanFormat {
    SpanFormat() = default;
    explicit SpanFormat(RunFormat format);

    RunFormat format;
    QString openTag; // "<span style=...>", or "<span>" for the default format
};

enum class Alignment { Default, Left, Center, Right, Justify };

// Formats given to a builder must stay alive until it has finished.
class HtmlBuilder {
public:
    // Room for a document of `characters` in `runs` spans over `paragraphs`, so that it
    // is allocated once and no larger than it needs.
    void reserveFor(qsizetype characters, int runs, int paragraphs);
    void beginParagraph(Alignment alignment = Alignment::Default);
    void addText(QStringView text, const SpanFormat &format);
    void addLineBreak(const SpanFormat &format);
    void endParagraph();

    bool isEmpty() const { return !m_hasContent; }
    // The document a builder makes of `text` in one paragraph and one span, written at
    // its exact size: the form of most cells. `text` holds no line feed and does not end
    // in a carriage return; empty gives "".
    static QString singleSpan(QStringView text, const SpanFormat &format, Alignment alignment = Alignment::Default);
    // The document a builder makes of `text` in one format, a paragraph for each line as
    // a cell's lines are split (at line feeds, a carriage return before one dropped),
    // written at its exact size; "" when no line holds a character.
    static QString singleFormat(QStringView text, const SpanFormat &format, Alignment alignment = Alignment::Default);
    // The whole document; an empty string when no paragraph holds anything.
    QString finish();

private:
    void openSpan(const SpanFormat &format);
    void closeSpan();
    void append(QStringView piece);
    void appendEscaped(QStringView text);
    void grow(qsizetype more);

    QString m_body;            // sized to its capacity while being built
    char16_t *m_chars = nullptr; // m_body's characters
    qsizetype m_length = 0;    // of them, written
    const SpanFormat *m_spanFormat = nullptr; // of the open span; null when none is open
    bool m_paragraphOpen = false;
    bool m_paragraphHasContent = false;
    bool m_hasContent = false;
};

} // namespace orv::office
