// Word and Excel scripts with extreme numbers in them, imported end to end into a real
// settings database: the stored line holds the right number and stays short, or the
// import is refused as a damaged file.

#include "import/core/ImportRun.h"
#include "import/documents/OfficeScriptDocuments.h"
#include "shell/core/SettingsDb.h"

#include "HostilePackages.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "QStringPrinting.h"

using namespace orv::import;
using namespace orv::test::hostile;

namespace {

// Each test gets its own temporary folder holding a fresh settings database and an empty project
// folder, so stored lines from one test never reach another.
class ImportHostile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        // makeSettingsDb reports success with an empty message.
        ASSERT_EQ(orv::test::makeSettingsDb(m_tmp.filePath(QStringLiteral("Orvane.mdb"))), QString());
        ASSERT_TRUE(QDir(m_tmp.path()).mkpath(QStringLiteral("project")));
    }

    QString project(const QString &name) const { return m_tmp.filePath(QStringLiteral("project/") + name); }

    // Settings are read from the database, with defaults if that fails after the failure is
    // reported. The heading row is then turned off, because each document here puts its only line
    // in row 1.
    ImportRun::Outcome import(FileType type, const QString &path)
    {
        ImportRequest r;
        r.fileType = type;
        r.documentPath = path;
        r.sheetName = QStringLiteral("S");
        auto settings = loadImportSettings(m_db);
        EXPECT_TRUE(settings) << settings.reason();
        r.settings = settings ? *settings : ImportSettings{};
        r.settings.fileType = type;
        r.settings.ignoreFirstRow = false;
        ImportRun run(m_documents, m_db);
        return run.run(r);
    }

    // The one stored line's content; empty when there is not exactly one.
    QString storedContent()
    {
        auto lines = m_db.readScript();
        EXPECT_TRUE(lines) << lines.reason();
        EXPECT_EQ(lines ? lines->size() : 0, size_t(1));
        return lines && lines->size() == 1 ? lines->front().content : QString();
    }

    QTemporaryDir m_tmp;
    // m_tmp is declared before m_db, so the folder exists when the database path is built from it.
    // SetUp creates the database file at that path only later.
    orv::shell::SettingsDb m_db{m_tmp.filePath(QStringLiteral("Orvane.mdb"))};
    OfficeScriptDocuments m_documents;
};

} // namespace

// List numbering starts at extreme values. The stored text must hold the first two list numbers
// and stay under 4000 characters. A letter list starting at 2147483647 shows 2147483647 and
// 2147483648 as decimals, and a Roman start past 32 bits shows the same two numbers. A start of 53
// shows "aaa." and "bbb.".
TEST_F(ImportHostile, ALetterListFromTheLargestIntStoresAShortLine)
{
    const struct { const char *format, *start, *first, *second; } cases[] = {
        {"lowerLetter", "2147483647", "2147483647.", "2147483648."},
        {"upperRoman", "4294967296", "2147483647.", "2147483648."},
        {"lowerLetter", "53", "aaa.", "bbb."},
    };
    for (const auto &c : cases) {
        const QString path = project(QStringLiteral("list.docx"));
        ASSERT_TRUE(writeWordList(path, "<w:tr><w:tc><w:p><w:r><w:t>Line1</w:t></w:r></w:p></w:tc><w:tc>" +
                                            listParagraphs(2) + "</w:tc></w:tr>", c.format, c.start));
        const auto outcome = import(FileType::Word, path);
        ASSERT_TRUE(outcome.ok()) << outcome.failure->text;
        const QString content = storedContent();
        EXPECT_TRUE(content.contains(QLatin1String(c.first)) && content.contains(QLatin1String(c.second)))
            << c.format << ": " << content.left(300);
        EXPECT_LT(content.size(), 4000) << c.format << " from " << c.start;
    }
}

// With the elapsed-seconds format "[ss]", 30000 days come to 30000 × 86400 = 2592000000 seconds,
// past the largest 32-bit int, and that full number must be stored.
TEST_F(ImportHostile, ElapsedSecondsPastAnIntStoreTheirNumber)
{
    const QString path = project(QStringLiteral("book.xlsx"));
    ASSERT_TRUE(writeWorkbook(path, R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" s="1"><v>30000</v></c></row>)",
                              "<si><t>Elapsed</t></si>", "[ss]"));
    const auto outcome = import(FileType::Excel, path);
    ASSERT_TRUE(outcome.ok()) << outcome.failure->text;
    EXPECT_TRUE(storedContent().contains(QLatin1String(">2592000000<"))) << storedContent();
}

// Each shared-string index points outside the one-entry table: too large, negative, past 32 bits,
// or written as an exponent. The whole import must fail as a damaged worksheet with nothing
// stored.
TEST_F(ImportHostile, AStringIndexOutsideTheTableRefusesTheImport)
{
    for (const char *index : {"99999", "-1", "4294967296", "1e3"}) {
        const QString path = project(QStringLiteral("book.xlsx"));
        ASSERT_TRUE(writeWorkbook(path, std::string(R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>)") +
                                            index + "</v></c></row>", "<si><t>Name</t></si>"));
        const auto outcome = import(FileType::Excel, path);
        ASSERT_FALSE(outcome.ok()) << index;
        EXPECT_TRUE(outcome.failure->text.contains(
            QLatin1String("\"book.xlsx\" is damaged: its part xl/worksheets/sheet1.xml is not a readable worksheet.")))
            << index << ": " << outcome.failure->text;
        auto lines = m_db.readScript();
        ASSERT_TRUE(lines);
        EXPECT_TRUE(lines->empty()) << index;
    }
}

// A file name taken from a document holds no character a name cannot hold: what XML
// forbids reads as U+FFFD, control characters XML allows and leading dots (a hidden file,
// a way out of the folder) are dropped with the mark I.
TEST_F(ImportHostile, FileNamesHoldNoControlCharacterAndStartWithNoDot)
{
    // U+FFFD is what the document reader yields for characters XML forbids.
    const QString bad(QChar(0xFFFD));
    // XML-forbidden characters survive as U+FFFD with no mark, while allowed tab and newline
    // references are dropped and marked I. A name of only dots cleans to nothing, so it becomes
    // NoFileName_1 with N and I.
    const struct { const char *cell; QString name, marks; } cases[] = {
        {"../escape", "escape", "I"},
        {"..\\..\\escape", "escape", "I"},
        {".hidden take", "hidden take", "I"},
        {"Line&#1;&#0;\x01One&#x1F;", "Line" + bad + bad + bad + "One" + bad, ""},
        {"tab&#9;bed&#10;", "tabbed", "I"},
        {"...", "NoFileName_1", "NI"},
    };
    for (const auto &c : cases) {
        const QString path = project(QStringLiteral("names.docx"));
        ASSERT_TRUE(writeWordTable(path, std::string("<w:tr><w:tc><w:p><w:r><w:t>") + c.cell +
                                             "</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>Line</w:t></w:r></w:p></w:tc></w:tr>"));
        const auto outcome = import(FileType::Word, path);
        ASSERT_TRUE(outcome.ok()) << outcome.failure->text;
        auto lines = m_db.readScript();
        ASSERT_TRUE(lines) << lines.reason();
        // Exactly one line must be stored, since each document holds a single row.
        ASSERT_EQ(lines->size(), size_t(1)) << c.cell;
        EXPECT_EQ(lines->front().fileName, c.name) << c.cell;
        EXPECT_EQ(lines->front().importError, c.marks) << c.cell;
    }
}
