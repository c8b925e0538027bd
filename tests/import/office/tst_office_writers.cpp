// What the writers produce reads back through our readers and through python-docx and
// openpyxl, replaces an existing file in one step and leaves nothing half-written.

#include "import/office/Office.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "QStringPrinting.h"

#include <tuple>

#include <sys/stat.h>

using namespace orv::office;

namespace {

// The rows cover leading zeros that must stay text, a CRLF inside a cell, a tab, markup characters
// and non-ASCII text. They also hold a bell character that XML cannot carry, and empty cells.
const std::vector<QStringList> kRows = {
    {"File Name", "Content", "Comments", "Tag", "Duration", "Err"},
    {"0012", "two\r\nlines", "a\tb", "Tag", "00:00:03", "EI"},
    {"x<&>", QString::fromUtf8("caf\xc3\xa9 \xf0\x9f\x8e\x99"), "bell\x07gone", "", "", ""},
};

// The cells as the Python readers see them, as a JSON list of rows.
QJsonArray pythonCells(const QString &path)
{
    // For docx, the script asserts the file holds exactly one table and prints each cell's text.
    // For xlsx, cells holding a string or nothing print as text ('' for nothing), and any other
    // value prints as its repr. A number 12 would therefore show as "12" and fail the "0012"
    // checks.
    const char *script = R"(
import json, sys
path = sys.argv[1]
if path.endswith('.docx'):
    import docx
    tables = docx.Document(path).tables
    assert len(tables) == 1, len(tables)
    rows = [[c.text for c in r.cells] for r in tables[0].rows]
else:
    import openpyxl
    ws = openpyxl.load_workbook(path).worksheets[0]
    rows = [[('' if c.value is None else c.value) if c.data_type in ('s', 'n') and isinstance(c.value, (str, type(None))) else repr(c.value) for c in r] for r in ws.iter_rows()]
print(json.dumps(rows))
)";
    QProcess python;
    // The script is passed with -c, and the document path becomes sys.argv[1].
    python.start("/usr/bin/python3", {"-c", QString::fromUtf8(script), path});
    // A run past 60 seconds fails the test, and so does a nonzero exit, with its stderr shown.
    // Output that is no JSON array gives an empty array, which the row-count checks then catch.
    EXPECT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

// Lists every file in the folder except the written document, hidden ones too. Any temporary or
// backup file a write left behind makes the list non-empty.
QStringList leftovers(const QString &folder, const QString &keep)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.removeAll(keep);
    return names;
}

} // namespace

TEST(OfficeWriters, DocxTableReadsBackEverywhere)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Lines_As_Recorded.docx");
    // This first write creates the file, so the next write must replace an existing one.
    ASSERT_TRUE(writeDocxTable(path, {{"old"}}).ok());
    const auto written = writeDocxTable(path, kRows); // replaces the earlier file
    ASSERT_TRUE(written.ok()) << written.reason();
    EXPECT_EQ(leftovers(dir.path(), "Lines_As_Recorded.docx"), QStringList());

    auto doc = WordDocument::open(path);
    ASSERT_TRUE(doc.ok()) << doc.reason();
    ASSERT_EQ(doc->tableCount(), 1);
    const WordTable &t = *doc->table(1);
    EXPECT_EQ(t.rowCount(), 3);
    EXPECT_EQ(t.columnCount(), 6);
    EXPECT_EQ(t.cell(2, 1)->text, "0012");
    // Our reader gives the CRLF as Word's paragraph mark "\r", while python-docx joins the cell's
    // paragraphs with "\n".
    EXPECT_EQ(t.cell(2, 2)->text, "two\rlines");
    EXPECT_EQ(t.cell(2, 3)->text, "a\tb");
    EXPECT_EQ(t.cell(3, 3)->text, "bellgone"); // a control character XML cannot carry is dropped

    const QJsonArray rows = pythonCells(path);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].toArray()[5].toString(), "Err");
    EXPECT_EQ(rows[1].toArray()[0].toString(), "0012");
    EXPECT_EQ(rows[1].toArray()[1].toString(), "two\nlines");
    EXPECT_EQ(rows[2].toArray()[0].toString(), "x<&>");
    EXPECT_EQ(rows[2].toArray()[1].toString(), QString::fromUtf8("caf\xc3\xa9 \xf0\x9f\x8e\x99"));
}

TEST(OfficeWriters, XlsxSheetKeepsEveryValueAsText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Lines_As_Recorded.xlsx");
    ASSERT_TRUE(writeXlsxSheet(path, {{"old"}}).ok());
    XlsxSheetLayout layout;
    layout.columnWidths = {20, 50, 30, 10, 20};
    const auto written = writeXlsxSheet(path, kRows, layout);
    ASSERT_TRUE(written.ok()) << written.reason();
    EXPECT_EQ(leftovers(dir.path(), "Lines_As_Recorded.xlsx"), QStringList());

    auto wb = Workbook::open(path);
    ASSERT_TRUE(wb.ok()) << wb.reason();
    EXPECT_EQ(wb->sheetNames(), QStringList{"Sheet1"});
    const Worksheet s = *wb->sheetAt(0);
    EXPECT_EQ(s.valueText(2, 1), "0012");
    EXPECT_EQ(s.valueText(2, 5), "00:00:03");
    // The xlsx keeps the CRLF exactly as written, unlike the docx table.
    EXPECT_EQ(s.valueText(2, 2), "two\r\nlines");

    const QJsonArray rows = pythonCells(path);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].toArray()[0].toString(), "File Name");
    EXPECT_EQ(rows[1].toArray()[0].toString(), "0012"); // a string, not the number 12
    EXPECT_EQ(rows[1].toArray()[4].toString(), "00:00:03");
    EXPECT_EQ(rows[2].toArray()[0].toString(), "x<&>");
}

TEST(OfficeWriters, LibreOfficeOpensWhatWeWrite)
{
    // The test is skipped unless soffice is found on the PATH.
    const QString office = QStandardPaths::findExecutable("soffice");
    if (office.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(writeDocxTable(dir.filePath("table.docx"), kRows).ok());
    ASSERT_TRUE(writeXlsxSheet(dir.filePath("sheet.xlsx"), kRows).ok());
    for (const auto &[file, format, converted] : {std::tuple{"table.docx", "txt", "table.txt"},
                                                  std::tuple{"sheet.xlsx", "csv", "sheet.csv"}}) {
        QProcess lo;
        // The LibreOffice profile goes into the temporary folder, so the run neither uses nor
        // changes the user's own. The converted file takes the input's base name with the new
        // extension, in outdir.
        lo.start(office, {"--headless", "--norestore", "-env:UserInstallation=file://" + dir.filePath("profile"),
                          "--convert-to", format, "--outdir", dir.path(), dir.filePath(file)});
        ASSERT_TRUE(lo.waitForFinished(120000));
        QFile out(dir.filePath(converted));
        ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << file;
        const QString text = QString::fromUtf8(out.readAll());
        EXPECT_TRUE(text.contains("File Name")) << file << ": " << text.toStdString();
        EXPECT_TRUE(text.contains("0012")) << file << ": " << text.toStdString();
    }
}

// The docx writer only has to fail. The xlsx writer's reason must name the file it could not
// write.
TEST(OfficeWriters, AMissingFolderIsAReasonNotAFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("missing/out.docx");
    EXPECT_FALSE(writeDocxTable(path, kRows).ok());
    const auto xlsx = writeXlsxSheet(dir.filePath("missing/out.xlsx"), kRows);
    ASSERT_FALSE(xlsx.ok());
    EXPECT_TRUE(xlsx.reason().contains("out.xlsx")) << xlsx.reason();
}

// A written document gets the mode any program of the user's would give it, whether
// the file is new or replaces one.
TEST(OfficeWriters, WrittenFilesFollowTheUmask)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // umask returns the previous mask, which is kept to be restored after the loop.
    const mode_t saved = ::umask(022);
    for (const mode_t mask : {mode_t(022), mode_t(027), mode_t(002), mode_t(077)}) {
        ::umask(mask);
        for (const char *name : {"new.docx", "new.xlsx"}) {
            // File names begin with the mask in octal, such as 27new.docx, so each mask gets its
            // own files.
            const QString path = tmp.filePath(QString::number(mask, 8) + QLatin1String(name));
            // The second pass replaces the file the first pass made, so both a new write and a
            // replacing write are checked.
            for (int write = 0; write < 2; ++write) { // new, then replacing
                const orv::Status written = QString(name).endsWith(QLatin1String("docx"))
                                                ? writeDocxTable(path, kRows)
                                                : writeXlsxSheet(path, kRows);
                ASSERT_TRUE(written) << written.reason();
                struct stat info{};
                ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
                // Only the permission bits are compared. With umask 027 the file must be 0666 &
                // ~027 = 0640.
                EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask) << name << " umask " << std::oct << mask;
            }
        }
    }
    ::umask(saved);
}
