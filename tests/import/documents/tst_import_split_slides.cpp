// Lines split over several rows, speaker notes and the export of the recorded script,
// end to end: real documents, a real settings database and a real project folder.

#include "import/core/ImportRun.h"
#include "import/documents/OfficeScriptDocuments.h"
#include "import/documents/ScriptExport.h"
#include "import/office/Office.h"
#include "shell/core/SettingsDb.h"

#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "QStringPrinting.h"

using namespace orv::import;
using orv::shell::SettingsDb;

namespace {

// A line as stored, its texts as plain text ("\n" between paragraphs).
struct Line {
    // Expected name, marks, content and comments of one line; content and comments are compared as
    // plain text.
    QString name, marks, content, comments;
};

// Only text that looks like rich text is parsed; plain stored text is returned unchanged, line
// endings included.
QString plain(const QString &stored)
{
    if (!Qt::mightBeRichText(stored))
        return stored;
    QTextDocument document;
    document.setHtml(stored);
    return document.toPlainText();
}

class SplitSlidesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        ASSERT_EQ(orv::test::makeSettingsDb(m_tmp.filePath("Orvane.mdb")), QString());
        ASSERT_TRUE(QDir(m_tmp.path()).mkpath("project"));
        // Fixtures come from two fixture folders but land in the project under their bare file
        // names.
        for (const char *name : {"import/split.docx", "import/split.xlsx", "office/slides_notes.pptx"})
            ASSERT_TRUE(QFile::copy(orv::test::fixturePath(name), project(QFileInfo(name).fileName())));
        // A take already in the project, which the first batch must move to the back-up folder.
        touch(project("old.wav"));
    }

    QString project(const QString &name = {}) const
    {
        return m_tmp.filePath("project") + (name.isEmpty() ? QString() : "/" + name);
    }
    // Creates an empty file; existing only matters for takes.
    static void touch(const QString &path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Runs a statement on the database file; the tests treat an empty result as success.
    QString sql(const QString &statement) { return orv::test::execSql(m_db.path(), statement); }

    // Table 1 or the sheet Split, rows split into lines. Only a first batch sets a batch size of
    // 10; a next batch keeps the size stored by the one before.
    ImportRequest request(FileType type, const QString &file, bool firstBatch = true)
    {
        ImportRequest r;
        r.fileType = type;
        r.firstBatch = firstBatch;
        r.documentPath = project(file);
        r.wordTable = "1";
        r.sheetName = "Split";
        auto s = loadImportSettings(m_db);
        EXPECT_TRUE(s) << s.reason();
        r.settings = s ? *s : ImportSettings{};
        r.settings.fileType = type;
        r.settings.splitRows = true;
        if (firstBatch)
            r.settings.batchSize = "10";
        return r;
    }

    ImportRun::Outcome import(const ImportRequest &r)
    {
        ImportRun run(m_documents, m_db);
        return run.run(r);
    }

    // Content and comments are compared in full after conversion to plain text, not just by a
    // fragment.
    void expectScript(const std::vector<Line> &expected)
    {
        auto lines = m_db.readScript();
        ASSERT_TRUE(lines) << lines.reason();
        ASSERT_EQ(lines->size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            const auto &line = (*lines)[i];
            const std::string name = expected[i].name.toStdString();
            EXPECT_EQ(line.sort, double(i + 1)) << name;
            EXPECT_EQ(line.fileName, expected[i].name);
            EXPECT_EQ(line.importError, expected[i].marks) << name;
            EXPECT_EQ(plain(line.content), expected[i].content) << name;
            EXPECT_EQ(plain(line.comments), expected[i].comments) << name;
        }
    }

    // Batch state: Import_Batch F3 (first row), F4, F5 (stop row), F6 (total) and the label.
    void expectBatch(const QString &first, const QString &inProgress, const QString &stop, const QString &total,
                     const QString &label)
    {
        // Admin row 5 holds the batch state, and row 3 F6 the label shown for the batch.
        const auto batch = m_db.readAdmin(5).value();
        EXPECT_EQ(batch.field(3).value_or(""), first);
        EXPECT_EQ(batch.field(4).value_or(""), inProgress);
        EXPECT_EQ(batch.field(5).value_or(""), stop);
        EXPECT_EQ(batch.field(6).value_or(""), total);
        EXPECT_EQ(m_db.readAdmin(3).value().field(6).value_or(""), label);
    }

    // Unlike the other import test this leaves out comments and sorts the whole list, so the order
    // of the script rows is not part of the comparison.
    QStringList snapshot() const
    {
        QStringList state;
        const auto lines = m_db.readScript().value();
        for (const auto &line : lines)
            state << line.fileName + "|" + line.content + "|" + line.importError;
        for (int row = 3; row <= 6; ++row)
            for (int column = 3; column <= 11; ++column)
                state << m_db.readAdmin(row).value().field(column).value_or("<NULL>");
        QDirIterator files(project(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (files.hasNext())
            state << files.next();
        state.sort();
        return state;
    }

    QTemporaryDir m_tmp;
    SettingsDb m_db{m_tmp.filePath("Orvane.mdb")};
    OfficeScriptDocuments m_documents;
};

TEST_F(SplitSlidesTest, wordSplitRowsBatchByBatchFromTheStoredStopRow)
{
    ImportRequest first = request(FileType::Word, "split.docx");
    first.settings.ignoreFirstRow = true;
    // Two lines per batch: line A takes rows 2 to 4 and line B rows 5 and 6, hence "Rows 2-6" and
    // the stop row 7.
    first.settings.batchSize = "2";
    auto one = import(first);
    ASSERT_TRUE(one.ok()) << one.failure->text;
    // Merged rows are separated by a line break, empty cells included.
    expectScript({{"A", "", "a1\na2\na3", "ca1\n\nca3"}, {"B", "", "b1\nb2", "\ncb2"}});
    expectBatch("2", "Yes", "7", "10", "Batch 1: 2 files (Rows 2-6)");
    EXPECT_FALSE(QFile::exists(project("old.wav")));
    EXPECT_TRUE(QFile::exists(project("WAV_Previous_Batch/old.wav")));

    // Next batches read from the stored state alone, as after a restart.
    touch(project("A.wav"));
    // The document path of a next batch is taken from what is stored; ignored.docx does not exist.
    auto two = import(request(FileType::Word, "ignored.docx", false));
    ASSERT_TRUE(two.ok()) << two.failure->text;
    // List numbers are not part of a split-row name: both read "Intro" (one line per
    // row reads the numbers as text).
    auto numbered = m_documents.readWordTable(project("split.docx"), 1, true);
    ASSERT_TRUE(numbered);
    EXPECT_EQ(numbered->table->cell(7, 1).plainText, "1.\tIntro");
    // Intro and Intro with its list number become the same name, so the second becomes Intro_X2
    // and carries D along with E for its empty content.
    expectScript({{"Intro", "", "i1", ""}, {"Intro_X2", "ED", "EmptyContent!", ""}});
    expectBatch("7", "Yes", "9", "10", "Batch 2: 2 files (Rows 7-8)");
    EXPECT_EQ(two.report.corrections, 2);
    EXPECT_EQ(m_db.readAdmin(4).value().field(6).value_or(""), "2");
    EXPECT_TRUE(QFile::exists(project("WAV_Previous_Batch/A.wav")));

    auto three = import(request(FileType::Word, "ignored.docx", false));
    ASSERT_TRUE(three.ok()) << three.failure->text;
    // Duplicates are found within one batch only.
    expectScript({{"intro", "", "i3", ""}, {"CD", "I", "c1", ""}});
    // Rows 9-10 end the table: not in progress, stop row 0.
    expectBatch("9", "No", "0", "10", "Batch 3: 2 files (Rows 9-10)");
    EXPECT_EQ(m_db.readAdmin(4).value().field(6).value_or(""), "3");
}

TEST_F(SplitSlidesTest, splitRowCases)
{
    struct Case {
        const char *what;
        FileType type;
        QString table;
        bool blankLine;
        std::vector<Line> lines;
        QString label;
    };
    // Table 2 has only two columns, so the lines have no comments, and without a skipped heading
    // the lines start at row 1.
    const std::vector<Case> cases{
        {"two columns: no comments; an empty first name", FileType::Word, "2", true,
         {{"NoFileName", "EN", "EmptyContent!", ""}, {"X", "", "x1\n", ""}, {"Y", "", "y1", ""}},
         "Batch 1: 3 files (Rows 1-4)"},
        {"no blank line between merged rows", FileType::Word, "1", false,
         {{"File", "", "Text", "Notes"}, {"A", "", "a1a2a3", "ca1ca3"}, {"B", "", "b1b2", "cb2"},
          {"Intro", "", "i1", ""}, {"Intro_X2", "ED", "EmptyContent!", ""}, {"intro_X3", "D", "i3", ""},
          {"CD", "I", "c1", ""}},
         "Batch 1: 7 files (Rows 1-10)"},
        // Leading empty rows still count: the sheet runs to its last used row.
        {"Excel sheet", FileType::Excel, "", true,
         {{"NoFileName", "N", "\n", "\n"}, {"P", "", "p1\np2", "cp1\n"}, {"Q", "", "q1\nq2", "\ncq2"},
          {"12", "", "n1", ""}, {"S", "E", "Empty Content!", ""}},
         "Batch 1: 5 files (Rows 1-8)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh first-batch request, which replaces the script the case
        // before wrote.
        ImportRequest r = request(c.type, c.type == FileType::Word ? "split.docx" : "split.xlsx");
        r.wordTable = c.table;
        r.settings.addBlankLine = c.blankLine;
        auto outcome = import(r);
        ASSERT_TRUE(outcome.ok()) << outcome.failure->text;
        expectScript(c.lines);
        EXPECT_EQ(m_db.readAdmin(3).value().field(6).value_or(""), c.label);
        // A batch size of 10 takes every line in one batch, so no batch is left in progress.
        EXPECT_EQ(m_db.readAdmin(5).value().field(4).value_or(""), "No");
    }
}

TEST_F(SplitSlidesTest, refusedSplitBatchesChangeNothing)
{
    // One successful import first, so there is a script for a refused batch to leave alone.
    ASSERT_TRUE(import(request(FileType::Word, "split.docx")).ok());
    touch(project("kept.wav"));
    const QStringList before = snapshot();
    struct Case {
        const char *what;
        FileType type;
        QString table, sheet;
        bool ignoreFirstRow;
        Refusal refusal;
        QString text;
    };
    // The refusal texts are compared word for word, so a change to a message shows up here.
    const std::vector<Case> cases{
        {"one column", FileType::Word, "3", "", false, Refusal::Columns,
         "You have specified more columns than the Word table contains (1).\nPlease correct before proceeding."},
        {"no such table", FileType::Word, "4", "", false, Refusal::TableCount,
         "The Word file only contains 3 table(s). Check the value in the 'Specifics' frame."},
        {"first row beyond the sheet", FileType::Excel, "", "Cover", true, Refusal::IncorrectBatch,
         "There are not enough files in this script to import the batch you have selected."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ImportRequest r = request(c.type, c.type == FileType::Word ? "split.docx" : "split.xlsx");
        r.wordTable = c.table;
        r.sheetName = c.sheet;
        r.settings.ignoreFirstRow = c.ignoreFirstRow;
        auto outcome = import(r);
        ASSERT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.failure->refusal, c.refusal);
        EXPECT_EQ(outcome.failure->text, c.text);
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(SplitSlidesTest, speakerNotesOneLinePerSlide)
{
    // A batch import left unfinished: the presentation ends it, its rows stay as they were.
    ASSERT_EQ(sql("UPDATE Admin SET F4='Yes', F5='7', F6='10' WHERE F1=5"), QString());
    ImportRequest r = request(FileType::PowerPoint, "slides_notes.pptx");
    r.settings.splitRows = false;
    r.settings.ignoreFirstRow = true;   // makes no difference to the names
    // The apostrophe in the prefix has to reach the stored names unchanged.
    r.settings.prefix = "O'Neil";
    // Names start at 1000 and go up by 5: 1000, 1005 and 1010 for the three slides.
    r.settings.startText = "1000";
    r.settings.incrementText = "5";
    r.settings.suffix = "";
    auto outcome = import(r);
    ASSERT_TRUE(outcome.ok()) << outcome.failure->text;
    EXPECT_EQ(outcome.report.corrections, 0);
    const auto lines = m_db.readScript().value();
    ASSERT_EQ(lines.size(), 3u);
    const QStringList names{"O'Neil1000", "O'Neil1005", "O'Neil1010"};
    // The notes are stored as plain text with their own CR and CRLF breaks; a slide without notes
    // gives an empty string.
    const QStringList contents{"\r\nThird notes", "\r\nHello\rsecond para", ""};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i].fileName, names[int(i)]);
        EXPECT_EQ(lines[i].content, contents[int(i)]);   // plain text, as the notes hold it
        EXPECT_EQ(lines[i].sort, double(i + 1));
        EXPECT_EQ(lines[i].importError, "");
    }
    // F3 and F4 are rewritten by the presentation import, while F5 and F6 keep the 7 and 10 set
    // above.
    expectBatch("1", "No", "7", "10", "Batch 1: 3 files (Rows 1-3)");
    EXPECT_EQ(m_db.readAdmin(3).value().field(4).value_or(""), "slides_notes.pptx");
    EXPECT_TRUE(QFile::exists(project("WAV_Previous_Batch/old.wav")));

    // An increment of 0 would name every slide alike: refused before anything changes.
    const QStringList before = snapshot();
    r.settings.incrementText = "0";
    auto refused = import(r);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.failure->refusal, Refusal::Naming);
    EXPECT_EQ(snapshot(), before);

    // A presentation without slides empties the script.
    ASSERT_TRUE(QFile::copy(orv::test::fixturePath("import/no_slides.pptx"), project("no_slides.pptx")));
    // Same settings as before, except the increment of 0 that the refused attempt left in r.
    r.documentPath = project("no_slides.pptx");
    auto empty = import(r);
    ASSERT_TRUE(empty.ok()) << empty.failure->text;
    EXPECT_EQ(m_db.countScript().value(), 0);
    // No slides gives 0 lines and the label "Rows 1-0".
    expectBatch("1", "No", "7", "10", "Batch 1: 0 files (Rows 1-0)");
}

// A new row stores NULL in the columns its statement leaves out: a slide writes no
// comments, marks, duration or tag; a row of a table writes comments and marks ('' when empty).
TEST_F(SplitSlidesTest, newRowsLeaveOutTheColumnsTheirStatementDoesNotWrite)
{
    // types is the single expected typeof result for the Comments, ImportError, Duration and
    // TagFile columns, joined by "|".
    struct Case { const char *name; FileType type; const char *file; bool split; const char *types; };
    const Case cases[] = {
        {"slides", FileType::PowerPoint, "slides_notes.pptx", false, "null|null|null|null"},
        {"Word, split rows", FileType::Word, "split.docx", true, "text|text|null|null"},
        {"Excel, split rows", FileType::Excel, "split.xlsx", true, "text|text|null|null"},
        {"Word, one line per row", FileType::Word, "split.docx", false, "text|text|null|null"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ImportRequest r = request(c.type, c.file);
        r.settings.splitRows = c.split;
        // Names are generated for slides and for one line per row; split rows take their names
        // from the document.
        r.settings.autoNaming = c.type == FileType::PowerPoint || !c.split;
        r.settings.prefix = "L";
        r.settings.startText = "1";
        r.settings.incrementText = "1";
        auto outcome = import(r);
        ASSERT_TRUE(outcome.ok()) << outcome.failure->text;
        ASSERT_GT(m_db.countScript().value(), 0);
        // DISTINCT leaves one entry when every row has the same column types; rows that differ
        // would add a second entry after a comma and fail the comparison.
        const QString types = orv::test::queryRow(
            m_db.path(), "SELECT group_concat(t, ',') FROM (SELECT DISTINCT typeof(Comments) || '|' || typeof(ImportError)"
                         " || '|' || typeof(Duration) || '|' || typeof(TagFile) AS t FROM Script)");
        EXPECT_EQ(types, QString::fromLatin1(c.types));
    }
}

TEST_F(SplitSlidesTest, exportWritesTheRecordedScript)
{
    // Only the last extension is replaced by _As_Recorded and the format's extension, so
    // "Act.One.xls" keeps "Act.One" and becomes .xlsx; a name with no extension gains one.
    EXPECT_EQ(exportFileName("Lines.docx", ExportFormat::Word), "Lines_As_Recorded.docx");
    EXPECT_EQ(exportFileName("Act.One.xls", ExportFormat::Excel), "Act.One_As_Recorded.xlsx");
    EXPECT_EQ(exportFileName("Notes", ExportFormat::Word), "Notes_As_Recorded.docx");
    EXPECT_EQ(exportFileName("", ExportFormat::Excel), "_As_Recorded.xlsx");

    // With the heading skipped and a batch size of 10, split.docx gives six lines.
    ImportRequest r = request(FileType::Word, "split.docx");
    r.settings.ignoreFirstRow = true;
    ASSERT_TRUE(import(r).ok());
    // What recording adds, and an alternate take between lines 1 and 2.
    ASSERT_EQ(sql("UPDATE Script SET Duration='00:00:03', TagFile='Tag' WHERE FileName='A'; "
                  "INSERT INTO Script (Sort, FileName, Content) VALUES (1.1, '0012', NULL)"),
              QString());
    const auto lines = m_db.readScript().value();
    ASSERT_EQ(lines.size(), 7u);

    const QString docx = project("split_As_Recorded.docx"), xlsx = project("split_As_Recorded.xlsx");
    ASSERT_TRUE(writeScriptExport(lines, docx, ExportFormat::Word));
    ASSERT_TRUE(writeScriptExport(lines, xlsx, ExportFormat::Excel));

    // Six columns, with the marks exported under Err; NULL content is expected as an empty cell.
    const QStringList header{"File Name", "Content", "Comments", "Tag", "Duration", "Err"};
    const std::vector<QStringList> expected{
        header,
        {"A", "a1\r\na2\r\na3", "ca1\r\n\r\nca3", "Tag", "00:00:03", ""},
        {"0012", "", "", "", "", ""},
        {"B", "b1\r\nb2", "\r\ncb2", "", "", ""},
        {"Intro", "i1", "", "", "", ""},
        {"Intro_X2", "EmptyContent!", "", "", "", "ED"},
        {"intro_X3", "i3", "", "", "", "D"},
        {"CD", "c1", "", "", "", "I"},
    };
    // The Word export must hold exactly one table of 8 rows by 6 columns.
    auto document = orv::office::WordDocument::open(docx);
    ASSERT_TRUE(document) << document.reason();
    ASSERT_EQ(document->tableCount(), 1);
    const auto *table = document->table(1);
    ASSERT_EQ(table->rowCount(), int(expected.size()));
    ASSERT_EQ(table->columnCount(), 6);
    auto workbook = orv::office::Workbook::open(xlsx);
    ASSERT_TRUE(workbook) << workbook.reason();
    const auto sheet = workbook->sheetAt(0).value();
    for (int row = 1; row <= int(expected.size()); ++row) {
        for (int column = 1; column <= 6; ++column) {
            QString want = expected[size_t(row - 1)][column - 1];
            SCOPED_TRACE(want.toStdString());
            // Word paragraphs read back separated by CR; Excel keeps the text as written.
            EXPECT_EQ(table->cell(row, column)->text, QString(want).replace("\r\n", "\r"));
            EXPECT_EQ(sheet.valueText(row, column), want);
        }
    }

    // The sheet's layout as Excel sees it: widths, alignment, and "0012" kept as text.
    const char *check = R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
# Stored widths carry the cell padding Excel adds (20 shows as 20.71).
widths = [int(ws.column_dimensions[c].width) for c in "ABCDE"]
a = ws["B2"].alignment
print(widths, a.horizontal, a.vertical, a.wrap_text, ws["A3"].data_type, ws["A3"].value)
)";
    // Needs python3 with openpyxl at /usr/bin/python3; the script prints the column widths A to E,
    // B2's alignment, and A3's type and value.
    QProcess python;
    python.start("/usr/bin/python3", {"-c", QString::fromUtf8(check), xlsx});
    // Waits up to 60 seconds for the script.
    ASSERT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // Type s means A3 is stored as text, which is why "0012" keeps its leading zeros.
    EXPECT_EQ(python.readAllStandardOutput().trimmed().toStdString(),
              "[20, 50, 30, 10, 20] left top True s 0012");
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);   // merging rich text lays out text
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
