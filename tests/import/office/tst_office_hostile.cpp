// Documents with extreme numbers in them, each made here from a few lines of XML: every
// one reads with the right text and a bounded length, or is refused as damaged.

#include "import/office/Office.h"

#include "HostilePackages.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "QStringPrinting.h"

#include <string>

using namespace orv::office;

namespace {

using namespace orv::test::hostile;

class HostileDocument : public ::testing::Test {
protected:
    QString wordList(const char *format, const char *start, int items)
    {
        const QString path = m_dir.filePath(QStringLiteral("list.docx"));
        EXPECT_TRUE(writeWordList(path, "<w:tr><w:tc>" + listParagraphs(items) + "</w:tc></w:tr>", format, start));
        return path;
    }

    QString workbook(const std::string &sheetData, const std::string &sharedStrings = "<si><t>only</t></si>",
                     const std::string &numberFormat = "General", const std::string &fontSize = "11")
    {
        const QString path = m_dir.filePath(QStringLiteral("book.xlsx"));
        EXPECT_TRUE(writeWorkbook(path, sheetData, sharedStrings, numberFormat, fontSize));
        return path;
    }

    // The shown text of A1 in a workbook whose A1 holds `value` in the custom format.
    QString shown(const std::string &value, const std::string &numberFormat)
    {
        auto wb = Workbook::open(workbook("<row r=\"1\"><c r=\"A1\" s=\"1\"><v>" + value + "</v></c></row>", "", numberFormat));
        if (!wb)
            return wb.reason();
        auto sheet = wb->sheetAt(0);
        return sheet ? sheet->displayText(1, 1) : sheet.reason();
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(HostileDocument, ListNumbersStayShortAndCountOnPastTheLargestInt)
{
    // A letter or roman label grows with its number: past a few letters or 3999 the
    // number shows as digits, and counting on past 2^31-1 neither wraps nor stops.
    const struct { const char *format, *start; const char *labels; } cases[] = {
        {"lowerLetter", "2147483647", "2147483647. item1|2147483648. item2"},
        {"upperLetter", "2147483647", "2147483647. item1|2147483648. item2"},
        {"upperRoman", "2147483647", "2147483647. item1|2147483648. item2"},
        {"decimal", "2147483647", "2147483647. item1|2147483648. item2"},
        {"decimal", "4294967296", "2147483647. item1|2147483648. item2"}, // the file's number stops at the largest int
        {"lowerLetter", "27", "aa. item1|bb. item2"},
        {"lowerLetter", "104", "zzzz. item1|105. item2"},
        {"lowerRoman", "3999", "mmmcmxcix. item1|4000. item2"},
        {"ordinal", "2147483647", "2147483647th. item1|2147483648th. item2"},
        {"decimal", "-1", "-1. item1|0. item2"},
    };
    for (const auto &c : cases) {
        auto doc = WordDocument::open(wordList(c.format, c.start, 2), ListNumbers::AsText);
        ASSERT_TRUE(doc.ok()) << doc.reason();
        const WordCell *cell = doc->table(1)->cell(1, 1);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text, QString::fromLatin1(c.labels).replace(QLatin1Char('|'), QLatin1Char('\r')))
            << c.format << " from " << c.start;
        EXPECT_LT(cell->html().size(), 4000) << c.format << " from " << c.start;
    }
}

TEST_F(HostileDocument, ElapsedTimesCountInSixtyFourBits)
{
    const struct { const char *value, *format, *shown; } cases[] = {
        {"30000", "[ss]", "2592000000"},
        {"2958465", "[mm]", "4260189600"},
        {"2958465", "[h]:mm:ss", "71003160:00:00"},
        {"2958465.5", "[h]:mm:ss", "#######"}, // past 9999-12-31
        {"0.0000142824074074", "mm:ss.000", "00:01.234"},
        {"1.5", "[h]:mm", "36:00"},
        {"0.5", "hh:mm:ss.000000000000000000000000000000", "12:00:00.000000000"}, // nine digits at most
    };
    for (const auto &c : cases)
        EXPECT_EQ(shown(c.value, c.format), c.shown) << c.value << " in " << c.format;
}

TEST_F(HostileDocument, NumbersNoCellCanHoldAreMarkedAsErrors)
{
    const std::string manyZeros = "0." + std::string(5000, '0');
    const struct { std::string value, format, shown; } cases[] = {
        {"NaN", "m/d/yyyy", "#NUM!"},
        {"nan", "General", "#NUM!"},
        {"inf", "0.00E+00", "#NUM!"},
        {"-inf", "[ss]", "#NUM!"},
        {"1e400", "0.00", "#NUM!"},
        {"1e3x", "0", "#NUM!"},
        {"1e308", "0.00E+00", "1.00E+308"},
        {"-1e308", "0.00E+00", "-1.00E+308"},
        {"4.9e-324", "0.00E+00", "4.94E-324"},
        {"1e308", "0%", "#NUM!"},                       // a hundred times it is past the largest double
        {"1.5", manyZeros, "1.5" + std::string(29, '0')}, // 30 decimals at most
        {" 2.5 ", "0.0", "2.5"},
        {"+3", "0", "3"},
    };
    for (const auto &c : cases) {
        const QString text = shown(c.value, c.format);
        EXPECT_EQ(text, QString::fromStdString(c.shown)) << c.value << " in " << c.format.substr(0, 20);
        EXPECT_LT(text.size(), 400);
    }
}

TEST_F(HostileDocument, CellsOutsideTheSheetOrItsStringsAreRefusedAsDamaged)
{
    const char *const damaged = "is damaged: its part xl/worksheets/sheet1.xml is not a readable worksheet.";
    const struct { const char *sheetData; const char *reason; } cases[] = {
        {R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)", nullptr},
        {R"(<row r="1"><c r="A1" t="s"><v>99999</v></c></row>)", damaged},
        {R"(<row r="1"><c r="A1" t="s"><v>1</v></c></row>)", damaged}, // one past the table's one string
        {R"(<row r="1"><c r="A1" t="s"><v>-1</v></c></row>)", damaged},
        {R"(<row r="1"><c r="A1" t="s"><v>4294967296</v></c></row>)", damaged},
        {R"(<row r="1"><c r="A1" t="s"><v>1e3</v></c></row>)", damaged},
        {R"(<row r="1"><c r="A1" t="s"><v></v></c></row>)", damaged},
        {R"(<row r="1048576"><c r="XFD1048576" t="s"><v>0</v></c></row>)", nullptr}, // Excel's last cell
        {R"(<row r="1048577"><c t="s"><v>0</v></c></row>)", damaged},
        {R"(<row r="0"><c t="s"><v>0</v></c></row>)", damaged},
        {R"(<row r="2147483647"><c t="s"><v>0</v></c></row><row><c t="s"><v>0</v></c></row>)", damaged},
        {R"(<row r="1"><c r="XFE1" t="s"><v>0</v></c></row>)", damaged},
    };
    for (const auto &c : cases) {
        auto wb = Workbook::open(workbook(c.sheetData));
        ASSERT_TRUE(wb.ok()) << wb.reason();
        auto sheet = wb->sheetAt(0);
        if (!c.reason) {
            ASSERT_TRUE(sheet.ok()) << c.sheetData << ": " << sheet.reason();
            const UsedRange used = sheet->usedRange();
            EXPECT_EQ(sheet->displayText(used.firstRow, used.firstColumn), "only") << c.sheetData;
            continue;
        }
        ASSERT_FALSE(sheet.ok()) << c.sheetData;
        EXPECT_EQ(sheet.reason(), QStringLiteral("\"book.xlsx\" ") + QLatin1String(c.reason)) << c.sheetData;
    }
}

TEST_F(HostileDocument, FontSizesNoProgramWritesAreLeftOut)
{
    for (const char *size : {"NaN", "inf", "1e308", "-5", "0"}) {
        auto wb = Workbook::open(workbook(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)", "<si><t>only</t></si>", "General", size));
        ASSERT_TRUE(wb.ok()) << wb.reason();
        const RichCell cell = wb->sheetAt(0)->richCell(1, 1);
        EXPECT_EQ(cell.text, "only");
        EXPECT_FALSE(cell.html.contains("font-size")) << size << ": " << cell.html;
    }
    auto wb = Workbook::open(workbook(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)", "<si><t>only</t></si>", "General", "409"));
    ASSERT_TRUE(wb.ok()) << wb.reason();
    EXPECT_TRUE(wb->sheetAt(0)->richCell(1, 1).html.contains("font-size:409pt")) << wb->sheetAt(0)->richCell(1, 1).html;
}

namespace {

// Changes the checksum the package's directory gives for `part`, as a damaged file would.
bool breakChecksumOf(const QString &path, const std::string &part)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    const QByteArray entry("PK\x01\x02", 4);
    for (qsizetype at = bytes.indexOf(entry); at >= 0; at = bytes.indexOf(entry, at + 4)) {
        if (bytes.mid(at + 46, qsizetype(part.size())) != QByteArray::fromStdString(part))
            continue;
        bytes[at + 16] = char(bytes[at + 16] ^ 0x5a); // the first byte of its CRC-32
        return file.seek(0) && file.write(bytes) == bytes.size();
    }
    return false;
}

} // namespace

// The shared string table is read beside the first sheet: a table that cannot be read
// refuses every sheet with its own reason, before the sheet's own, and a workbook
// closed before any sheet is read waits for the table's reading to end.
TEST_F(HostileDocument, ASharedStringTableThatCannotBeReadRefusesTheSheets)
{
    const std::string cut = "<si><t>only</t></si><si><t>cut";
    const struct { const char *sheetData; std::string sharedStrings; bool badChecksum; const char *reason; } cases[] = {
        {R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)", "<si><t>only</t></si>", false, nullptr},
        {R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)", cut, false,
         "is damaged: its shared strings are not well-formed XML."},
        {R"(<row r="1"><c r="A1" t="s"><v>99999</v></c></row>)", cut, false, // the sheet is damaged too
         "is damaged: its shared strings are not well-formed XML."},
        {R"(<row r="0"><c t="s"><v>0</v></c></row>)", cut, false,
         "is damaged: its shared strings are not well-formed XML."},
        {R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)", "<si><t>only</t></si>", true,
         "is damaged or incomplete and cannot be read (part xl/sharedStrings.xml)."},
        {R"(<row r="1"><c r="A1" t="s"><v>1</v></c></row>)", "<si><t>only</t></si>", true,
         "is damaged or incomplete and cannot be read (part xl/sharedStrings.xml)."},
    };
    for (const auto &c : cases) {
        const QString path = workbook(c.sheetData, c.sharedStrings);
        if (c.badChecksum) {
            ASSERT_TRUE(breakChecksumOf(path, "xl/sharedStrings.xml"));
        }
        auto wb = Workbook::open(path);
        ASSERT_TRUE(wb.ok()) << wb.reason();
        EXPECT_EQ(wb->sheetNames(), QStringList{"S"});
        for (int read = 0; read < 2; ++read) { // asked again, the same answer
            auto sheet = wb->sheetAt(0);
            if (!c.reason) {
                ASSERT_TRUE(sheet.ok()) << sheet.reason();
                EXPECT_EQ(sheet->displayText(1, 1), "only");
                continue;
            }
            ASSERT_FALSE(sheet.ok()) << c.sheetData;
            EXPECT_EQ(sheet.reason(), QStringLiteral("\"book.xlsx\" ") + QLatin1String(c.reason)) << c.sheetData;
        }
    }

    std::string many;
    for (int i = 0; i < 100000; ++i)
        many += "<si><t>line " + std::to_string(i) + "</t></si>";
    const QString large = workbook(R"(<row r="1"><c r="A1" t="s"><v>99999</v></c></row>)", many);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Workbook::open(large).ok()); // closed while its table may still be read
    auto wb = Workbook::open(large);
    ASSERT_TRUE(wb.ok()) << wb.reason();
    auto sheet = wb->sheetAt(0);
    ASSERT_TRUE(sheet.ok()) << sheet.reason();
    EXPECT_EQ(sheet->displayText(1, 1), "line 99999"); // the whole table, read to its end
}

TEST_F(HostileDocument, AHundredThousandRunFormatsInOneCellReadInOrder)
{
    constexpr int kRuns = 100000;
    const QString path = m_dir.filePath(QStringLiteral("runs.docx"));
    ASSERT_TRUE(writeWordTable(path, "<w:tr><w:tc>" + manyRunFormats(kRuns) + "</w:tc></w:tr>"));
    auto doc = WordDocument::open(path);
    ASSERT_TRUE(doc.ok()) << doc.reason();
    const WordCell *cell = doc->table(1)->cell(1, 1);
    ASSERT_NE(cell, nullptr);
    QString text;
    for (int i = 0; i < kRuns; ++i)
        text += QString::number(i) + QLatin1Char(';');
    EXPECT_EQ(cell->text, text);
    // Every run in its own colour, in order; the second half in the first half's.
    const QString html = cell->html();
    qsizetype at = 0;
    for (int i = 0; i < kRuns && at >= 0; ++i) {
        const std::string color = runColor(i < kRuns / 2 ? i : i - kRuns / 2);
        const QString span = QStringLiteral("<span style=\" color:#%1;\">%2;</span>")
                                 .arg(QString::fromStdString(color).toLower(), QString::number(i));
        at = html.indexOf(span, at);
        EXPECT_GE(at, 0) << "run " << i << " is not " << span;
    }
}

// What XML forbids reaches no cell, however the document names it: in a text (by a
// reference or raw), as a symbol's code, as Excel's own escape or in a number format.
TEST_F(HostileDocument, CharactersXmlForbidsReachNoCell)
{
    const QString bad(QChar(0xFFFD));
    const QString path = m_dir.filePath(QStringLiteral("bad.docx"));
    ASSERT_TRUE(writeWordTable(path, "<w:tr><w:tc><w:p><w:r><w:t>a&#1;b&#x0;c&#xFFFE;d&#12345678901234567890;e\x01"
                                     "f</w:t><w:sym w:font=\"Wingdings\" w:char=\"0001\"/>"
                                     "<w:sym w:char=\"D800\"/></w:r></w:p></w:tc></w:tr>"));
    auto doc = WordDocument::open(path);
    ASSERT_TRUE(doc.ok()) << doc.reason();
    const WordCell *cell = doc->table(1)->cell(1, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text, "a" + bad + "b" + bad + "c" + bad + "d" + bad + "e" + bad + "f" + bad + bad);
    EXPECT_TRUE(cell->html().contains("e" + bad + "f")) << cell->html();

    // A colour is a colour or nothing: neither markup nor control characters pass with it.
    for (const char *color : {"'><b>x", "\x01\x02\x03\x04\x05\x06", "12 45Z"}) {
        ASSERT_TRUE(writeWordTable(path, std::string("<w:tr><w:tc><w:p><w:r><w:rPr><w:color w:val=\"") + color +
                                             "\"/></w:rPr><w:t>x</w:t></w:r></w:p></w:tc></w:tr>"));
        auto colored = WordDocument::open(path);
        ASSERT_TRUE(colored.ok()) << colored.reason();
        const QString html = colored->table(1)->cell(1, 1)->html();
        EXPECT_TRUE(html.contains("<span>x</span>")) << color << ": " << html;
    }

    auto wb = Workbook::open(workbook(R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" s="1"><v>5</v></c></row>)",
                                      "<si><t>a&#1;b_x0001_c_x0000_d_x000D_e</t></si>", "0&quot;&#1;&quot;"));
    ASSERT_TRUE(wb.ok()) << wb.reason();
    auto sheet = wb->sheetAt(0);
    ASSERT_TRUE(sheet.ok()) << sheet.reason();
    EXPECT_EQ(sheet->displayText(1, 1), "a" + bad + "b" + bad + "c" + bad + "d\re");
    EXPECT_EQ(sheet->displayText(1, 2), "5" + bad);
}

// A character beyond the basic plane written raw in UTF-8 (an emoji) reads whole, as its
// two UTF-16 halves, wherever it stands in a Word or an Excel text: alone, between
// others, after a long run of plain ones, twice in a row, at the plane's first and last.
TEST_F(HostileDocument, CharactersBeyondTheBasicPlaneWrittenRawReadWhole)
{
    const std::string raws[] = {
        "\xF0\x9F\x98\x80",
        "a\xF0\x9F\x98\x80" "b",
        "a text longer than sixteen bytes \xF0\x9F\x98\x80",
        "\xF0\x9F\x98\x80\xF0\x9F\x98\x8E end",
        "\xF0\x90\x80\x80 and \xF4\x8F\xBF\xBD",
    };
    const QString path = m_dir.filePath(QStringLiteral("raw.docx"));
    for (const std::string &raw : raws) {
        const QString text = QString::fromUtf8(raw);
        ASSERT_TRUE(writeWordTable(path, "<w:tr><w:tc><w:p><w:r><w:rPr><w:b/></w:rPr><w:t>" + raw +
                                             "</w:t></w:r></w:p></w:tc></w:tr>"));
        auto doc = WordDocument::open(path);
        ASSERT_TRUE(doc.ok()) << doc.reason();
        const WordCell *cell = doc->table(1)->cell(1, 1);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text, text);
        EXPECT_TRUE(cell->html().contains(text)) << cell->html();

        auto wb = Workbook::open(workbook(R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>)"
                                          R"(<c r="C1" t="inlineStr"><is><t>)" + raw + "</t></is></c></row>",
                                          "<si><t>" + raw + "</t></si><si><r><rPr><b/></rPr><t>" + raw + "</t></r></si>"));
        ASSERT_TRUE(wb.ok()) << wb.reason();
        auto sheet = wb->sheetAt(0);
        ASSERT_TRUE(sheet.ok()) << sheet.reason();
        for (int column = 1; column <= 3; ++column) {
            EXPECT_EQ(sheet->displayText(1, column), text) << "column " << column;
            EXPECT_TRUE(sheet->richCell(1, column).html.contains(text)) << sheet->richCell(1, column).html;
        }
    }
}

// Adjacent runs of one format, however their markup names it, are one run of the rich
// text and one span of its HTML; a change of format or of paragraph starts another.
TEST_F(HostileDocument, AdjacentRunsOfOneFormatAreOneRun)
{
    const std::string bold = "<w:rPr><w:b/></w:rPr>", boldAgain = "<w:rPr><w:b w:val=\"1\"/><w:i w:val=\"0\"/></w:rPr>";
    const auto run = [](const std::string &format, const char *text) {
        return "<w:r>" + format + "<w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
    };
    const struct {
        const char *what;
        std::string paragraphs;
        int runs;
    } cases[] = {
        {"plain runs", "<w:p>" + run("", "a") + run("", "b") + run("", "c") + "</w:p>", 1},
        {"bold runs written alike", "<w:p>" + run(bold, "a") + run(bold, "b") + "</w:p>", 1},
        {"bold runs written two ways", "<w:p>" + run(bold, "a") + run(boldAgain, "b") + run(bold, "c") + "</w:p>", 1},
        {"bold, plain, bold", "<w:p>" + run(bold, "a") + run("", "b") + run("", "c") + run(boldAgain, "d") + "</w:p>", 3},
        {"one format in two paragraphs", "<w:p>" + run(bold, "a") + run(bold, "b") + "</w:p><w:p>" + run(bold, "c") + "</w:p>", 2},
    };
    const QString path = m_dir.filePath(QStringLiteral("runs.docx"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeWordTable(path, "<w:tr><w:tc>" + c.paragraphs + "</w:tc></w:tr>"));
        auto doc = WordDocument::open(path);
        ASSERT_TRUE(doc.ok()) << doc.reason();
        const WordCell *cell = doc->table(1)->cell(1, 1);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->runCount(), c.runs);
        EXPECT_EQ(cell->html().count(QStringLiteral("<span")), c.runs) << cell->html();
    }
}
