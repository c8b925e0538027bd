// The stored form of every cell of the fixture documents (its text and its rich text)
// stays exactly what it was when the expected files in office/stored_form were written:
// the readers may get faster, but a script once imported must read back the same.
//
// ORV_WRITE_STORED_FORM=1 rewrites the expected files from the current readers.
// office/script_shaped.* are 30 lines written by bench/import/office/script_documents.py.

#include "import/office/Office.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <gtest/gtest.h>

#include "QStringPrinting.h"

using namespace orv::office;

namespace {

// Escapes line breaks, tabs and vertical tabs so each field of a cell stays on one dump line, as
// the line-by-line comparison needs. The backslash is doubled first, so a literal backslash before
// an n stays distinct from an escaped line feed.
QString visible(QString s)
{
    return s.replace('\\', "\\\\").replace('\r', "\\r").replace('\n', "\\n").replace('\v', "\\v").replace('\t', "\\t");
}

// Opens the document twice. The RichTextOnly read gives each cell's text and html, and the AsText
// read gives the same cell's text with its list numbers, printed as labels. Tables, rows and cells
// count from 1. cellCount is taken per row because a spanned cell counts once.
QString dumpWord(const QString &path)
{
    auto rich = WordDocument::open(path, ListNumbers::RichTextOnly);
    auto asText = WordDocument::open(path, ListNumbers::AsText);
    // A failed open becomes a dump starting with "cannot open", which the test looks for.
    if (!rich.ok() || !asText.ok())
        return QStringLiteral("cannot open: ") + (rich.ok() ? asText.reason() : rich.reason());
    QString out;
    QTextStream s(&out);
    for (int t = 1; t <= rich->tableCount(); ++t) {
        const WordTable &table = *rich->table(t);
        s << "table " << t << ": " << table.rowCount() << " rows, " << table.columnCount() << " columns\n";
        for (int r = 1; r <= table.rowCount(); ++r)
            for (int c = 1; c <= table.cellCount(r); ++c) {
                const WordCell &cell = *table.cell(r, c);
                s << r << "," << c << " span " << cell.gridSpan << (cell.mergedFromAbove ? " merged" : "") << "\n"
                  << "  text " << visible(cell.text) << "\n"
                  << "  labels " << visible(asText->table(t)->cell(r, c)->text) << "\n"
                  << "  html " << visible(cell.html()) << "\n";
            }
    }
    return out;
}

// Walks each sheet's used range row by row. A sheet that cannot be opened leaves one line with its
// reason, and the next sheet is still dumped. Empty cells write nothing.
QString dumpExcel(const QString &path)
{
    auto wb = Workbook::open(path);
    if (!wb.ok())
        return QStringLiteral("cannot open: ") + wb.reason();
    QString out;
    QTextStream s(&out);
    for (const QString &name : wb->sheetNames()) {
        auto sheet = wb->sheet(name);
        if (!sheet.ok()) {
            s << "sheet " << name << ": " << sheet.reason() << "\n";
            continue;
        }
        const UsedRange used = sheet->usedRange();
        s << "sheet " << name << ": rows " << used.firstRow << "-" << used.lastRow << ", columns " << used.firstColumn
          << "-" << used.lastColumn << "\n";
        for (int r = used.firstRow; r <= used.lastRow; ++r)
            for (int c = used.firstColumn; c <= used.lastColumn; ++c) {
                if (sheet->isEmpty(r, c))
                    continue;
                const RichCell cell = sheet->richCell(r, c);
                s << r << "," << c << "\n"
                  << "  value " << visible(sheet->valueText(r, c)) << "\n"
                  << "  text " << visible(cell.text) << "\n"
                  << "  html " << visible(cell.html) << "\n";
            }
    }
    return out;
}

// Writes one line per notes text, led by its slide number counting from 1.
QString dumpNotes(const QString &path)
{
    auto deck = Presentation::open(path);
    if (!deck.ok())
        return QStringLiteral("cannot open: ") + deck.reason();
    QString out;
    for (int slide = 1; slide <= deck->slideCount(); ++slide)
        for (const QString &text : deck->notesTexts(slide))
            out += QStringLiteral("%1 %2\n").arg(slide).arg(visible(text));
    return out;
}

// Any suffix other than docx or xlsx is read as a presentation.
QString dump(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix == "docx" ? dumpWord(path) : suffix == "xlsx" ? dumpExcel(path) : dumpNotes(path);
}

} // namespace

TEST(OfficeStoredForm, EveryCellReadsAsItDidBefore)
{
    const QString expectedDir = orv::test::fixturePath("office/stored_form");
    // With ORV_WRITE_STORED_FORM=1, each dump overwrites its expected file and nothing is
    // compared.
    const bool rewrite = qEnvironmentVariableIntValue("ORV_WRITE_STORED_FORM") == 1;
    const QStringList documents = {
        "office/script_shaped.docx", "office/script_shaped.xlsx", "office/word_fields_changes.docx",
        "office/word_lists.docx",    "office/word_merged.docx",   "office/word_runs.docx",
        "office/word_tables.docx",   "office/excel_rich.xlsx",    "office/excel_values.xlsx",
        "office/slides_notes.pptx",  "import/script.docx",        "import/script.xlsx",
        "import/split.docx",         "import/split.xlsx",
    };
    for (const QString &document : documents) {
        SCOPED_TRACE(document.toStdString());
        const QString actual = dump(orv::test::fixturePath(document));
        EXPECT_FALSE(actual.startsWith("cannot open")) << actual.toStdString();
        // The expected file is named after the fixture path with each slash made an underscore:
        // office/word_runs.docx reads office_word_runs.docx.txt.
        QFile expectedFile(expectedDir + "/" + QString(document).replace('/', '_') + ".txt");
        if (rewrite) {
            ASSERT_TRUE(expectedFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
            expectedFile.write(actual.toUtf8());
            continue;
        }
        ASSERT_TRUE(expectedFile.open(QIODevice::ReadOnly)) << "no expected form for " << document.toStdString();
        const QStringList expectedLines = QString::fromUtf8(expectedFile.readAll()).split('\n');
        const QStringList actualLines = actual.split('\n');
        // The first line that differs says more than two whole dumps.
        for (qsizetype i = 0; i < std::max(expectedLines.size(), actualLines.size()); ++i) {
            // A line past the end of either side reads as "<end>". So a dump that gained or lost
            // lines fails at the first line only one side has.
            const QString want = expectedLines.value(i, "<end>"), got = actualLines.value(i, "<end>");
            if (want != got) {
                ADD_FAILURE() << "line " << i + 1 << "\n expected: " << want.toStdString() << "\n actual:   "
                              << got.toStdString();
                // Only the first differing line of each document is reported.
                break;
            }
        }
    }
}

// A document whose parts are stored without compression must dump exactly as the compressed one
// does.
TEST(OfficeStoredForm, PartsStoredWithoutCompressionReadAlike)
{
    EXPECT_EQ(dump(orv::test::fixturePath("office/word_runs_stored.docx")),
              dump(orv::test::fixturePath("office/word_runs.docx")));
}
