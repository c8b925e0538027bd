// Word and Excel imports end to end: real documents, a real settings database and a
// real project folder with WAV files in it.

#include "import/core/ImportRun.h"
#include "import/documents/OfficeScriptDocuments.h"
#include "import/core/WavBackup.h"
#include "session/core/LineSession.h"
#include "shell/core/SettingsDb.h"
#include "studio/core/LineCursor.h"

#include "TestSupport.h"
#include "PermissionChecks.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "QStringPrinting.h"

#include <unistd.h>

using namespace orv::import;
using orv::shell::SettingsDb;

namespace {

// The expected state of one stored line: name and marks must match exactly, contentHas only has to
// appear somewhere in the stored rich content, and comments is compared after the markup is
// stripped.
struct Row { QString name, marks; QString contentHas; QString comments; };

// Each test gets its own temporary folder holding a fresh settings database and a project folder,
// so no test sees another's script, Admin rows or takes.
class ImportRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        ASSERT_EQ(orv::test::makeSettingsDb(dbPath()), QString());
        // WAV_Previous_Batch already exists and SetUp puts a take1.wav in it, so moving the
        // project's own take1.wav has to choose a new name (take1_2.wav in the first test).
        ASSERT_TRUE(QDir(m_tmp.path()).mkpath(QStringLiteral("project/WAV_Previous_Batch")));
        // not_office.docx is only used to check that a document which is not an Office file is
        // refused.
        for (const char *name : {"script.docx", "script.xlsx", "not_office.docx"})
            ASSERT_TRUE(QFile::copy(orv::test::fixturePath(QStringLiteral("import/") + name), project(name)));
        // Four placeholder takes: take1.wav and LOUD.WAV (upper-case extension) are expected to be
        // moved by the first batch, Temp.wav to stay, and the one in WAV_Previous_Batch to block
        // the plain back-up name.
        for (const char *name : {"take1.wav", "Temp.wav", "LOUD.WAV", "WAV_Previous_Batch/take1.wav"})
            touch(project(name));
    }

    QString dbPath() const { return m_tmp.filePath(QStringLiteral("Orvane.mdb")); }
    // With no name this returns the project folder itself with no trailing slash, which is the
    // exact text expected in Admin row 3, F3; otherwise it joins the name with "/".
    QString project(const QString &name = {}) const
    {
        return m_tmp.filePath(QStringLiteral("project")) + (name.isEmpty() ? QString() : QStringLiteral("/") + name);
    }
    // The four bytes only make the file exist; nothing reads them as audio. A failed ASSERT here
    // ends only this helper, not the calling test.
    static void touch(const QString &path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("RIFF");
    }

    // A database whose settings cannot be loaded is reported as a non-fatal failure, and default
    // settings are returned so the test can still report what follows.
    ImportSettings stored() const
    {
        auto s = loadImportSettings(m_db);
        EXPECT_TRUE(s) << s.reason();
        return s ? *s : ImportSettings{};
    }

    // A new ImportRun per call means only the database and the folder carry over from one import
    // to the next, which is how a next batch imitates a restart.
    ImportRun::Outcome import(ImportRequest request)
    {
        ImportRun run(m_documents, m_db);
        return run.run(request);
    }

    // Table 2 of script.docx with its heading row skipped, four lines per batch unless told
    // otherwise. The request is built on the stored settings, so a next batch sees the rows,
    // totals and batch number the previous one wrote.
    ImportRequest word(bool firstBatch, const QString &batchSize = QStringLiteral("4"))
    {
        ImportRequest r;
        r.fileType = FileType::Word;
        r.firstBatch = firstBatch;
        r.documentPath = project(QStringLiteral("script.docx"));
        r.wordTable = QStringLiteral("2");
        r.settings = stored();
        r.settings.fileType = FileType::Word;
        r.settings.ignoreFirstRow = true;
        r.settings.batchSize = batchSize;
        return r;
    }

    void expectScript(const std::vector<Row> &rows)
    {
        auto lines = m_db.readScript();
        ASSERT_TRUE(lines) << lines.reason();
        ASSERT_EQ(lines->size(), rows.size());
        // Sort must run 1, 2, 3... in order, so every import, a next batch included, renumbers its
        // lines from 1.
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto &line = (*lines)[i];
            EXPECT_EQ(line.sort, double(i + 1));
            EXPECT_EQ(line.fileName, rows[i].name);
            EXPECT_EQ(line.importError, rows[i].marks) << rows[i].name.toStdString();
            EXPECT_TRUE(line.content.contains(rows[i].contentHas))
                << rows[i].name.toStdString() << ": " << line.content.toStdString();
            EXPECT_EQ(QTextDocumentPlain(line.comments), rows[i].comments) << rows[i].name.toStdString();
        }
    }

    static QString QTextDocumentPlain(const QString &html);

    // A NULL field compares as "<NULL>", so a missing value can never pass for an expected empty
    // string.
    void expectAdmin(int row, const std::map<int, QString> &values)
    {
        auto admin = m_db.readAdmin(row);
        ASSERT_TRUE(admin) << admin.reason();
        for (const auto &[column, value] : values)
            EXPECT_EQ(admin->field(column).value_or("<NULL>"), value) << "row " << row << " F" << column;
    }

    // Everything an import may change: the Script rows, rows 3 to 6, the folder's files.
    QStringList snapshot() const
    {
        // Script rows in stored order, Admin rows 3 to 6 columns 3 to 11, then every path under
        // the project folder. Only the paths are sorted, because the iterator's order is not
        // fixed.
        QStringList state;
        auto lines = m_db.readScript();
        for (const auto &line : *lines)
            state << line.fileName + "|" + line.content + "|" + line.comments + "|" + line.importError;
        for (int row = 3; row <= 6; ++row) {
            auto admin = m_db.readAdmin(row);
            for (int column = 3; column <= 11; ++column)
                state << admin->field(column).value_or("<NULL>");
        }
        QDirIterator files(project(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        QStringList paths;
        while (files.hasNext())
            paths << files.next();
        paths.sort();
        return state + paths;
    }

    QTemporaryDir m_tmp;
    // Initialised from the same path dbPath returns; m_tmp must stay declared before m_db, since
    // this initialiser reads it. The database file itself is only created in SetUp.
    SettingsDb m_db{m_tmp.filePath(QStringLiteral("Orvane.mdb"))};
    OfficeScriptDocuments m_documents;
};

// Only the text between tags is kept; entities such as &amp; stay as they are and only the ends
// are trimmed.
QString ImportRunTest::QTextDocumentPlain(const QString &html)
{
    // The rich text's words without markup are enough to tell the cells apart.
    QString text = html;
    // DotMatchesEverythingOption lets the match span lines, so a head element with its style block
    // is dropped as a whole; without this the style text would survive the tag removal below.
    text.remove(QRegularExpression(QStringLiteral("<head>.*</head>"), QRegularExpression::DotMatchesEverythingOption));
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return text.trimmed();
}

// U+2019 is the typographic apostrophe in the fixture's first name; the expected names show it is
// kept in the file name as it is.
const QString kApostrophe = QString(QChar(0x2019));

TEST_F(ImportRunTest, wordTableInTwoBatchesWithMarksWavBackupAndStoredTable)
{
    orv::session::LineSession current; // the window's current script, which the run never sees
    // A cursor over the same database and the window's session is live while the run writes the
    // database.
    orv::studio::LineCursor writer(m_db, current);
    current.moveProjectFolder(QStringLiteral("/before"));
    ASSERT_EQ(current.projectFolder(), "/before");
    // Batch size 4 with the heading skipped: table rows 2 to 5 become four lines. Two takes move
    // (take1.wav and LOUD.WAV), while Temp.wav is left where it is.
    auto first = import(word(true));
    ASSERT_TRUE(first.ok()) << first.failure->text;
    EXPECT_EQ(first.report.filesImported, 4);
    EXPECT_EQ(first.report.corrections, 2);
    EXPECT_EQ(first.report.wavFilesMoved, 2);
    // Scene1 and scene1 differ only in case, so the second gets _X2 and the mark D; the other
    // marks are the fixture's.
    expectScript({{"Intro" + kApostrophe + "s line", "", "home", "warm"},
                  {"AB", "I", "Second", ""},
                  {"Scene1", "", "Third line", ""},
                  {"scene1_X2", "D", "Fourth line", "again"}});
    // Rich text keeps the run formatting.
    EXPECT_TRUE(m_db.readScript()->front().content.contains("font-weight"));

    // Row numbers count the document's rows with the heading as row 1, so four lines after a
    // skipped heading are rows 2-5.
    const QString label = QStringLiteral("Batch 1: 4 files (Rows 2-5)");
    expectAdmin(3, {{3, project()}, {4, "script.docx"}, {5, "<NewScript>"}, {6, label}, {7, "2"}});
    // After the first batch: Admin row 4 holds batch number 1 in F6, row 5 starts at row 2, is
    // marked Yes because rows remain, and counts 8 rows in total; the next batch reads these
    // values back.
    expectAdmin(4, {{3, "1"}, {6, "1"}, {7, "4"}, {8, "0"}});
    expectAdmin(5, {{3, "2"}, {4, "Yes"}, {5, "5"}, {6, "8"}});
    EXPECT_EQ(first.report.settings.batchLabel, label);
    EXPECT_EQ(first.report.settings.projectFolder, project());
    EXPECT_EQ(first.report.settings.scriptName, "script.docx");
    EXPECT_EQ(current.projectFolder(), "/before"); // the window makes the new script current

    // The moved takes: an existing back-up name gets a number, Temp.wav stays.
    EXPECT_TRUE(QFile::exists(project("Temp.wav")));
    // take1.wav went to WAV_Previous_Batch as take1_2.wav, because the folder already held a
    // take1.wav, which is kept.
    EXPECT_FALSE(QFile::exists(project("take1.wav")));
    EXPECT_TRUE(QFile::exists(project("WAV_Previous_Batch/take1.wav")));
    EXPECT_TRUE(QFile::exists(project("WAV_Previous_Batch/take1_2.wav")));
    EXPECT_TRUE(QFile::exists(project("WAV_Previous_Batch/LOUD.WAV")));
    EXPECT_TRUE(QDir(project("BU_Takes")).exists());

    // The next batch starts from the stored rows, as after a restart: the same table.
    touch(project("AB.wav"));
    ImportRequest next = word(false);
    // The stored table number wins: Admin F7 still reads 2 and the lines come from table 2.
    next.wordTable = QStringLiteral("1");   // the box shows its design value again
    auto second = import(next);
    ASSERT_TRUE(second.ok()) << second.failure->text;
    // Rows 6 to 8: a row with no name gets NoFileName_1 and the mark N, and an empty content cell
    // is stored as "Empty Content!" with the mark E.
    expectScript({{"NoFileName_1", "N", "Fifth line", ""},
                  {"Last", "E", "Empty Content!", ""},
                  {"Seventh", "", "Seventh line", "end"}});
    expectAdmin(3, {{3, project()}, {6, "Batch 2: 3 files (Rows 6-8)"}, {7, "2"}});
    expectAdmin(4, {{6, "2"}});
    // Row 8 is the last of the 8 rows, so the batch import is no longer in progress (F4 "No").
    expectAdmin(5, {{3, "6"}, {4, "No"}, {5, "8"}, {6, "8"}});
    EXPECT_TRUE(QFile::exists(project("WAV_Previous_Batch/AB.wav")));
}

TEST_F(ImportRunTest, excelSheetEndsAtTheFirstGapAndKeepsItsSheet)
{
    ImportRequest r;
    r.fileType = FileType::Excel;
    r.documentPath = project("script.xlsx");
    r.sheetName = QStringLiteral("Script");
    r.settings = stored();
    r.settings.ignoreFirstRow = true;
    // With a limit of 6: "Intro" + apostrophe is exactly six characters, "Seventh" becomes
    // "Sevent", and the second Scene1 becomes "sce_X2", so even the unique form fits in six
    // characters.
    r.settings.characterLimit = QStringLiteral("6");
    auto outcome = import(r);
    ASSERT_TRUE(outcome.ok()) << outcome.failure->text;
    // Names are cut to the limit before they are made unique; rows after the gap are not read.
    expectScript({{"Intro" + kApostrophe, "", "home", "warm"},
                  {"AB", "I", "Second", ""},
                  {"Scene1", "", "Third line", ""},
                  {"sce_X2", "D", "Fourth line", "again"},
                  {"NoFileName_1", "N", "Fifth line", ""},
                  {"Last", "E", "Empty Content!", ""},
                  {"Sevent", "", "Seventh line", "end"}});
    EXPECT_TRUE(m_db.readScript()->front().content.contains("font-weight"));
    // For Excel, F7 holds the sheet name where a Word import stores its table number.
    expectAdmin(3, {{4, "script.xlsx"}, {6, "Batch 1: 7 files (Rows 2-8)"}, {7, "Script"}});
    expectAdmin(5, {{3, "2"}, {4, "No"}, {5, "8"}, {6, "8"}, {11, "6"}});
}

// The first batch of an Excel sheet scans it for its last row and shows each row it
// reads; a next batch takes the count it stored and shows no scan.
TEST_F(ImportRunTest, excelFirstBatchShowsTheScanRowByRow)
{
    ImportRequest r;
    r.fileType = FileType::Excel;
    r.documentPath = project("script.xlsx");
    r.sheetName = QStringLiteral("Script");
    r.settings = stored();
    // Three lines per batch, with the heading row not skipped.
    r.settings.batchSize = QStringLiteral("3");
    QStringList texts;
    ImportProgress progress;
    // Both callbacks write into one list, so the test can check the order in which status texts
    // and read rows arrive.
    progress.text = [&](const QString &text) { texts << text; };
    progress.row = [&](int, const QString &) { texts << QStringLiteral("<row>"); };
    ImportRun run(m_documents, m_db);
    auto first = run.run(r, progress);
    ASSERT_TRUE(first.ok()) << first.failure->text;
    QStringList scan;
    // One scan message per sheet row, 1 to 8, on the first batch only.
    for (int row = 1; row <= 8; ++row)
        scan << QStringLiteral("Scanning Excel worksheet to determine last row. Reading row %1").arg(row);
    EXPECT_EQ(texts.mid(0, 8), scan);
    EXPECT_EQ(texts.mid(8), QStringList(3, QStringLiteral("<row>"))) << "the scan comes before the lines";

    texts.clear();
    r.firstBatch = false;
    // Taking the settings from the database again gives the next batch the row count the first one
    // stored, so no scan is needed.
    r.settings = stored();
    auto next = run.run(r, progress);
    ASSERT_TRUE(next.ok()) << next.failure->text;
    EXPECT_EQ(texts, QStringList(3, QStringLiteral("<row>")));
}

TEST_F(ImportRunTest, aRefusedBatchLeavesEverythingAsItWas)
{
    // A first successful import gives a script, Admin rows and moved takes that a refused batch
    // could disturb.
    ASSERT_TRUE(import(word(true)).ok());
    // A new take in the folder: a refused batch must not move it to the back-up folder.
    touch(project("kept.wav"));
    const QStringList before = snapshot();

    struct Case { const char *what; std::function<void(ImportRequest &)> change; Refusal refusal; };
    // Each case changes one thing about an otherwise valid first batch: columns beyond the table,
    // a table the document lacks, a non-Office or missing file, batch sizes that are too large or
    // not whole, a table holding nothing but its heading, generated names that repeat, or a prefix
    // holding a path.
    const Case cases[] = {
        {"too many content columns", [](ImportRequest &r) { r.settings.contentColumns = "3"; }, Refusal::Columns},
        {"no such table", [](ImportRequest &r) { r.wordTable = "3"; }, Refusal::TableCount},
        {"not an Office file", [this](ImportRequest &r) { r.documentPath = project("not_office.docx"); }, Refusal::Document},
        {"missing file", [this](ImportRequest &r) { r.documentPath = project("gone.docx"); }, Refusal::Document},
        {"batch size too large", [](ImportRequest &r) { r.settings.batchSize = "501"; }, Refusal::BatchSizeTooLarge},
        {"batch size not whole", [](ImportRequest &r) { r.settings.batchSize = "2.5"; }, Refusal::BatchSize},
        {"heading only", [](ImportRequest &r) { r.wordTable = "1"; r.settings.contentColumns = "1"; r.settings.ignoreFirstRow = true; }, Refusal::IncorrectBatch},
        {"same generated names", [](ImportRequest &r) { r.settings.autoNaming = true; r.settings.incrementText = "0"; }, Refusal::Naming},
        {"generated path", [](ImportRequest &r) { r.settings.autoNaming = true; r.settings.prefix = "../x"; r.settings.incrementText = "1"; }, Refusal::Naming},
    };
    for (const Case &c : cases) {
        // Every case starts from a fresh valid request, so only its own change can cause the
        // refusal.
        ImportRequest request = word(true);
        c.change(request);
        auto outcome = import(request);
        ASSERT_FALSE(outcome.ok()) << c.what;
        EXPECT_EQ(outcome.failure->refusal, c.refusal) << c.what;
        EXPECT_EQ(snapshot(), before) << c.what;
    }

    // Next batches refused for their batch number, or because the document lost rows,
    // can be retried: nothing moved on.
    ImportRequest next = word(false);
    // A batch number that is not a number cannot pick the batch's rows.
    next.settings.batchNumber = QStringLiteral("x");
    ASSERT_FALSE(import(next).ok());
    EXPECT_EQ(snapshot(), before);
    next = word(false);
    // The stored total claims 20 rows while the table has fewer, so batch 3 has no rows to read.
    next.settings.totalRows = 20;
    next.settings.batchNumber = QStringLiteral("3");
    auto shrunk = import(next);
    ASSERT_FALSE(shrunk.ok());
    EXPECT_EQ(shrunk.failure->refusal, Refusal::IncorrectBatch);
    EXPECT_EQ(snapshot(), before);
}

// A database that refuses the new script is a refusal naming the file and the cause,
// never an end of the program; the script before and the takes stay as they were.
TEST_F(ImportRunTest, aDatabaseThatRefusesTheScriptIsNamedWithItsCause)
{
    ASSERT_TRUE(import(word(true)).ok());
    touch(project("kept.wav"));
    const QStringList before = snapshot();
    // The database file is made read-only so that writing the new script fails.
    QFile::setPermissions(dbPath(), QFileDevice::ReadOwner);
    // The lambda ends the override guard's scope before permissions are restored, so the restore
    // runs with the test's normal rights.
    const ImportRun::Outcome outcome = [&] {
        // Without this a root test run would write through the read-only file and no refusal would
        // happen.
        const orv::test::WithoutPermissionOverride asAUser;
        return import(word(true));
    }();
    // Write access is restored before any ASSERT can end the test, so the snapshot and the
    // temporary folder's removal are not left facing a read-only file.
    QFile::setPermissions(dbPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.failure->refusal, Refusal::Storage);
    EXPECT_TRUE(outcome.failure->text.contains(dbPath() + QStringLiteral(" is read-only"))) << outcome.failure->text;
    EXPECT_TRUE(outcome.failure->text.contains(QStringLiteral("The script loaded before is kept as it was.")));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ImportRunTest, aFolderThatCannotTakeTheWavFilesIsRefused)
{
    // The back-up folder's name is taken by a file.
    ASSERT_TRUE(QDir(project()).removeRecursively() && QDir().mkpath(project()));
    ASSERT_TRUE(QFile::copy(orv::test::fixturePath("import/script.docx"), project("script.docx")));
    touch(project("take1.wav"));
    // A plain file now has the back-up folder's name, so the takes have nowhere to go.
    touch(project(kPreviousBatchFolder));
    QStringList before = snapshot();
    auto outcome = import(word(true));
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.failure->refusal, Refusal::Folder);
    EXPECT_EQ(snapshot(), before);

    // A folder without write access (as root too: the override rights are given up).
    QFile::remove(project(kPreviousBatchFolder));
    // Read and list only: nothing can be created or moved in the project folder.
    QFile::setPermissions(project(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    before = snapshot();
    {
        const orv::test::WithoutPermissionOverride asAUser;
        outcome = import(word(true));
    }
    // Write access is restored before the assertions for the snapshot and the cleanup.
    QFile::setPermissions(project(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.failure->refusal, Refusal::Folder);
    EXPECT_TRUE(outcome.failure->text.contains(QStringLiteral("\"%1\" cannot be written to.").arg(project())))
        << outcome.failure->text; // found before anything is tried
    EXPECT_EQ(snapshot(), before);
}

// Several content cells make one rich text, each cell on a line of its own, so the
// words of different cells never touch; the cells keep their formatting.
TEST_F(ImportRunTest, contentColumnsMergeIntoOneRichText)
{
    struct Case {
        const char *what;
        FileType type;
        const char *document;
    };
    const Case cases[] = {
        {"Word table", FileType::Word, "script.docx"},
        {"Excel sheet", FileType::Excel, "script.xlsx"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Batch size 2 keeps the check to the first two lines of each document.
        ImportRequest request = word(true, QStringLiteral("2"));
        request.fileType = c.type;
        request.settings.fileType = c.type;
        request.documentPath = project(QString::fromLatin1(c.document));
        request.sheetName = QStringLiteral("Script");
        // With two content columns, the cell that held the comment "warm" in the other tests
        // becomes part of the content, so comments stay empty.
        request.settings.contentColumns = QStringLiteral("2");
        auto outcome = import(request);
        ASSERT_TRUE(outcome.ok()) << outcome.failure->text;
        const auto lines = m_db.readScript();
        ASSERT_EQ(lines->size(), size_t(2));
        // QTextDocument gives the text as it is laid out, so the line break between cells shows as
        // "\n".
        const auto plain = [](const QString &html) {
            QTextDocument document;
            document.setHtml(html);
            return document.toPlainText();
        };
        EXPECT_EQ(plain(lines->at(0).content), "Welcome home\nwarm");
        EXPECT_TRUE(lines->at(0).content.contains("font-weight")) << "the first cell keeps its bold";
        // An empty second cell adds no line; an empty first one leaves no gap either.
        EXPECT_EQ(plain(lines->at(1).content), "Second line");
        EXPECT_EQ(lines->at(0).comments, "");
    }
}

TEST(WavBackup, movesNeverReplaceAFile)
{
    QTemporaryDir tmp;
    // Each file holds its own path, so reading b afterwards shows whether its content survived.
    const QString a = tmp.filePath("a.wav"), b = tmp.filePath("b.wav");
    for (const QString &path : {a, b}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(path.toUtf8());
    }
    // b already exists, so the move is refused, b keeps its own content and a stays in place.
    EXPECT_FALSE(moveWithoutReplacing(a, b));
    QFile kept(b);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), b.toUtf8());
    EXPECT_TRUE(QFile::exists(a));
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);   // merging rich text lays out text
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
