// The rich text the readers build is what Qt's rich-text document reads: the same
// plain text and the formats of each run.

#include "import/office/Office.h"
#include "import/office/RichText.h"

#include "TestSupport.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QtTest>

using namespace orv::office;

namespace {

// The character format of the fragment whose text is `text`.
QTextCharFormat formatOf(const QTextDocument &doc, const QString &text)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text() == text)
                return it.fragment().charFormat();
    qWarning() << "no fragment" << text;
    return {};
}

} // namespace

class OfficeRichText : public QObject {
    Q_OBJECT
private slots:
    void wordRunsKeepTheirFormats()
    {
        auto doc = WordDocument::open(orv::test::fixturePath("office/word_runs.docx"));
        QVERIFY2(doc.ok(), doc.ok() ? "" : qPrintable(doc.reason()));
        QTextDocument rich;
        rich.setHtml(doc->table(1)->cell(1, 1)->html());
        QCOMPARE(rich.toPlainText(), QString("plain bold italic under strike red marked big serif"));
        QCOMPARE(formatOf(rich, "bold").fontWeight(), int(QFont::Bold));
        QVERIFY(formatOf(rich, "italic").fontItalic());
        QVERIFY(formatOf(rich, "under").fontUnderline());
        QVERIFY(formatOf(rich, "strike").fontStrikeOut());
        QCOMPARE(formatOf(rich, "red").foreground().color(), QColor("#ff0000"));
        QCOMPARE(formatOf(rich, "marked").background().color(), QColor("#ffff00"));
        QCOMPARE(formatOf(rich, "big").fontPointSize(), 16.0);
        QCOMPARE(formatOf(rich, "serif").fontFamilies().toStringList().value(0), QString("DejaVu Serif"));
        const QTextCharFormat plain = formatOf(rich, "plain ");
        QCOMPARE(plain.fontPointSize(), 11.0);                                  // document default
        QCOMPARE(plain.fontFamilies().toStringList().value(0), QString("Cambria")); // the theme's body font
        QVERIFY(plain.fontWeight() != int(QFont::Bold));
    }

    void paragraphsBreaksAndTabs()
    {
        auto doc = WordDocument::open(orv::test::fixturePath("office/word_runs.docx"));
        QVERIFY(doc.ok());
        QTextDocument rich;
        rich.setHtml(doc->table(1)->cell(1, 2)->html());
        QCOMPARE(rich.toPlainText(), QString("first\nsecond"));
        QCOMPARE(rich.blockCount(), 2);
        rich.setHtml(doc->table(1)->cell(2, 1)->html());
        QCOMPARE(rich.toPlainText(), QString("a\tb\nc"));
        QCOMPARE(rich.blockCount(), 1); // a line break, not a new paragraph
    }

    void excelRunsAndLineBreaks()
    {
        auto wb = Workbook::open(orv::test::fixturePath("office/excel_rich.xlsx"));
        QVERIFY(wb.ok());
        QTextDocument rich;
        rich.setHtml(wb->sheet("Rich")->richCell(1, 1).html);
        QCOMPARE(rich.toPlainText(), QString("plain bold blue"));
        QCOMPARE(formatOf(rich, "bold").fontWeight(), int(QFont::Bold));
        QVERIFY(formatOf(rich, "blue").fontItalic());
        QCOMPARE(formatOf(rich, "blue").foreground().color(), QColor("#0000ff"));

        auto values = Workbook::open(orv::test::fixturePath("office/excel_values.xlsx"));
        QVERIFY(values.ok());
        rich.setHtml(values->sheet("Values")->richCell(15, 2).html);
        QCOMPARE(rich.toPlainText(), QString("one\ntwo"));
        QCOMPARE(rich.blockCount(), 2);
        QVERIFY(Qt::mightBeRichText(values->sheet("Values")->richCell(1, 2).html));
    }

    // Markup characters read back as themselves wherever they stand in a run: alone, in
    // a row, at either end, and past the first few characters.
    void markupCharactersReadBackAsText()
    {
        const QString texts[] = {
            "<", "a<b", "<<>>&&\"\"", "He said \"no\" & left", "1234567<", "12345678&", "123456789>x",
            "long text without any markup in it at all, then <b>tags</b> & \"quotes\" at the end\"",
            QString::fromUtf8("caf\u00e9 \U0001F600 <&> \u00fc"),
        };
        RunFormat bold;
        bold.bold = true;
        const SpanFormat format(bold);
        for (const QString &text : texts) {
            HtmlBuilder html;
            html.addText(text, format);
            QTextDocument rich;
            rich.setHtml(html.finish());
            QCOMPARE(rich.toPlainText(), text);
        }
    }

    // A cell of one line and one format is written at its exact size, character for
    // character as the builder writes it: its stored form must not change.
    void aSingleSpanIsWhatTheBuilderWrites()
    {
        RunFormat styled;
        styled.bold = styled.underline = true;
        styled.color = "#1f4e79";
        styled.sizePt = 11;
        styled.font = "Calibri";
        const SpanFormat formats[] = {SpanFormat(), SpanFormat(styled)};
        const QString texts[] = {
            "", "a", "VO_A1_S01_00001", "  spaces kept  ", "tab\tin", "carriage\rinside", "<", "&", "\"",
            ">", "<<>>&&\"\"", "1234567<", "12345678&", "Truth east lie quiet... \"why\" & <when>",
            QString::fromUtf8("caf\u00e9 \U0001F600 <&> \u00fc"), QString(200, QLatin1Char('x')) + "&" + QString(9, '"'),
        };
        for (const Alignment alignment :
             {Alignment::Default, Alignment::Left, Alignment::Center, Alignment::Right, Alignment::Justify})
            for (const SpanFormat &format : formats)
                for (const QString &text : texts) {
                    HtmlBuilder html;
                    html.beginParagraph(alignment);
                    html.addText(text, format);
                    const QString single = HtmlBuilder::singleSpan(text, format, alignment);
                    QCOMPARE(single, html.finish());
                    QCOMPARE(single.size(), single.capacity()); // allocated once, at its size
                }
    }

    // A cell's text in one format is written at its exact size, character for character
    // as the builder writes it when each line of the cell becomes a paragraph: the
    // builder's way of splitting lines (at a line feed, a carriage return before it
    // dropped, an empty line marked empty) is kept.
    void aSingleFormatIsWhatTheBuilderWritesLineByLine()
    {
        RunFormat styled;
        styled.italic = true;
        styled.color = "#7f7f7f";
        const SpanFormat formats[] = {SpanFormat(), SpanFormat(styled)};
        const QString texts[] = {
            "", "a", "carriage\rinside", "\rfirst", "12345678&<\"", "\n", "\n\n", "a\nb", "ends\r", "\r",
            "\r\n", "x\r\ny", "x\r\r\ny\r", "<\n>", "a\n\nb", "\nlate", "early\n", QString(20, QLatin1Char('x')) + "\n",
            QString(9, QLatin1Char('&')) + "\n" + QString(9, QLatin1Char('y')) + "\r\n" + QString(17, QLatin1Char('"')),
            QString(17, QLatin1Char('z')) + "\r", QString::fromUtf8("caf\u00e9\n\U0001F600 <&>\n\u00fc"),
        };
        for (const Alignment alignment : {Alignment::Default, Alignment::Center, Alignment::Justify})
            for (const SpanFormat &format : formats)
                for (const QString &text : texts) {
                    HtmlBuilder html;
                    html.beginParagraph(alignment);
                    const QStringList lines = text.split(QLatin1Char('\n'));
                    for (qsizetype i = 0; i < lines.size(); ++i) {
                        if (i > 0) {
                            html.endParagraph();
                            html.beginParagraph(alignment);
                        }
                        QStringView line(lines[i]);
                        if (line.endsWith(QLatin1Char('\r')))
                            line.chop(1);
                        html.addText(line, format);
                    }
                    const QString expected = html.finish();
                    const QString single = HtmlBuilder::singleFormat(text, format, alignment);
                    QCOMPARE(single, expected);
                    QCOMPARE(single.isNull(), expected.isNull());
                    QCOMPARE(single.size(), single.capacity()); // allocated once, at its size
                }
    }
};

QTEST_MAIN(OfficeRichText)
#include "tst_office_richtext.moc"
