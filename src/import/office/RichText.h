#pragma once
// Builds the stored form of a cell: Qt rich text (the HTML subset QTextDocument reads
// and writes), straight from the runs of a document, without Qt Gui.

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

enum class Alignment { Default, Left, Center, Right, Justify };

class HtmlBuilder {
public:
    void beginParagraph(Alignment alignment = Alignment::Default);
    void addText(QStringView text, const RunFormat &format);
    void addLineBreak(const RunFormat &format);
    void endParagraph();

    bool isEmpty() const { return !m_hasContent; }
    // The whole document; an empty string when no paragraph holds anything.
    QString finish();

private:
    void openSpan(const RunFormat &format);
    void closeSpan();

    QString m_body;
    RunFormat m_spanFormat;
    bool m_spanOpen = false;
    bool m_paragraphOpen = false;
    bool m_paragraphHasContent = false;
    bool m_hasContent = false;
};

void appendEscapedHtml(QString &out, QStringView text);

} // namespace orv::office
