// File naming, name cleaning, duplicate marks and batch planning, each as a table.

#include "import/core/BatchPlan.h"
#include "import/core/FileNaming.h"
#include "import/core/LineAssembly.h"
#include "import/core/LineChecks.h"
#include "import/core/SplitRows.h"

#include <gtest/gtest.h>

#include "QStringPrinting.h"

using namespace orv::import;

// Each case gives the naming fields and the three names expected in the preview, each name being
// prefix, number, suffix and ".wav", where the number is the start plus the row index times the
// increment. The cases show how loose text is read: "abc" and an empty increment count as 0, "2.5"
// starts at 2 but "3.5" at 4, "12xy" reads as 12, " 1 0" as 10, and "1e3" as 1000. A negative
// increment counts down past zero, and "/" or ":" in the prefix and suffix pass into the preview
// unchanged.
TEST(FileNaming, previewOfTheFirstThreeNames)
{
    // std::array lets one EXPECT_EQ compare all three preview names at once.
    struct Case { NamingFields fields; std::array<QString, 3> preview; };
    const Case cases[] = {
        {{"ACME", "1000", "5", "English"}, {"ACME1000English.wav", "ACME1005English.wav", "ACME1010English.wav"}},
        {{"", "1", "1", ""}, {"1.wav", "2.wav", "3.wav"}},
        {{"", "abc", "", ""}, {"0.wav", "0.wav", "0.wav"}},
        {{"", "2.5", "1", ""}, {"2.wav", "3.wav", "4.wav"}},
        {{"", "3.5", "0", ""}, {"4.wav", "4.wav", "4.wav"}},
        {{"", "12xy", " 1 0", ""}, {"12.wav", "22.wav", "32.wav"}},
        {{"", "3", "-1", ""}, {"3.wav", "2.wav", "1.wav"}},
        {{"", "1", "-1", ""}, {"1.wav", "0.wav", "-1.wav"}},
        {{"a/", "1", "1", ":b"}, {"a/1:b.wav", "a/2:b.wav", "a/3:b.wav"}},
        // Out of range: the start beyond 32 bits, twice the increment beyond 16 bits.
        {{"", "99999999999", "1", ""}, {"", "", ""}},
        {{"", "1", "20000", ""}, {"1.wav", "20001.wav", ""}},
        {{"", "1", "1e3", ""}, {"1.wav", "1001.wav", "2001.wav"}},
    };
    // The start and increment text are printed with a failure so the failing case can be told
    // apart.
    for (const Case &c : cases)
        EXPECT_EQ(namingPreview(c.fields), c.preview) << c.fields.startText.toStdString() << " / "
                                                      << c.fields.incrementText.toStdString();
}

// generatedName takes a zero-based row index and adds no ".wav". Numbering carries on across
// batches rather than restarting: index 200 gives 1000 + 200 × 5 = 2000, and index 148 gives 1000
// + 740 = 1740.
TEST(FileNaming, rowsContinueTheNumbersAcrossBatches)
{
    const NamingFields acme{"ACME", "1000", "5", "English"};
    // The start and increment text are parsed once here, so every row's name is built from the
    // same two numbers.
    const NamingValues values = namingValuesFrom(acme.startText, acme.incrementText);
    EXPECT_EQ(generatedName(acme, values, 0), QString("ACME1000English"));
    EXPECT_EQ(generatedName(acme, values, 200), QString("ACME2000English"));   // row 201, batch 2
    EXPECT_EQ(generatedName(acme, values, 148), QString("ACME1740English"));
    // With start 1 and increment 100, index 400 needs an offset of 40000, which is out of range,
    // so no name is produced.
    EXPECT_FALSE(generatedName(acme, {1, 100}, 400));   // 400 x 100 leaves 16 bits
}

// checkGeneratedNames holds a value, the refusal, when the names for the given rows could not be
// used. An increment of 0 refused over 200 rows but allowed for the single row 7 shows that only
// clashing names are refused. In the last case the second name would be 2147483648, one past the
// largest 32-bit int.
TEST(GeneratedNames, refusedBeforeAnythingChanges)
{
    struct Case { NamingFields fields; BatchRows rows; bool refused; };
    const Case cases[] = {
        {{"ACME", "1000", "5", "English"}, {1, 200}, false},
        {{"ACME", "1000", "0", "English"}, {1, 200}, true},   // every name the same
        {{"ACME", "1000", "0", "English"}, {7, 7}, false},    // a single line is fine
        {{"A/", "1", "1", ""}, {1, 3}, true},                 // would become a path
        {{"", "1", "100", ""}, {1, 400}, true},               // number out of range on the last row
        {{"", "2147483647", "1", ""}, {1, 2}, true},
    };
    for (const Case &c : cases) {
        // Each case starts from default LineOptions with only autoNaming and the naming fields
        // set, so no other option affects the result.
        LineOptions options;
        options.autoNaming = true;
        options.naming = c.fields;
        EXPECT_EQ(checkGeneratedNames(options, c.rows).has_value(), c.refused)
            << c.fields.prefix.toStdString() << c.fields.incrementText.toStdString();
    }
}

// An empty replacement drops each character a name cannot hold, and "+" replaces it instead. A
// straight apostrophe becomes U+2019, and trimmed outer spaces do not set changed. Slash, colon,
// CR, NUL and other control characters do set it. Leading dots and spaces are stripped even when
// mixed (" . .x" becomes "x"), but trailing dots stay ("a.b."). In "../escape" with "+", both dots
// and the slash are replaced, giving "+++escape". A name that cleans to nothing comes back empty
// and marked changed.
TEST(LineChecks, cleaningFileNames)
{
    struct Case { QString source; bool drop; QString name; bool changed; };
    const Case cases[] = {
        {"Intro's line", true, QString("Intro") + QChar(0x2019) + "s line", false},
        {"A/B", true, "AB", true},
        {"A/B", false, "A+B", true},
        {"A/B:C", true, "ABC", true},
        {"a\rb", false, "a+b", true},
        {QString("x") + QChar(0) + "y", true, "xy", true},
        {QString("a") + QChar(1) + "b" + QChar(0x1F) + "c" + QChar(0x0B), false, "a+b+c+", true},
        {"  padded  ", true, "padded", false},
        {".", true, "", true},
        {"..", false, "++", true},
        // A leading dot would hide the take.
        {"../escape", true, "escape", true},
        {"../escape", false, "+++escape", true},
        {"../../etc/passwd", true, "etcpasswd", true},
        {"...", true, "", true},
        {".hidden", true, "hidden", true},
        {" . .x", true, "x", true},
        {"a.b.", true, "a.b.", false},
        {"\t", true, "", true},
    };
    for (const Case &c : cases) {
        const CleanedName cleaned = cleanFileName(c.source, c.drop ? QString() : QString("+"));
        EXPECT_EQ(cleaned.name, c.name) << c.source.toStdString();
        EXPECT_EQ(cleaned.changed, c.changed) << c.source.toStdString();
    }
}

// Names clash regardless of case, so "scene1" duplicates "Scene1". The suffix number is one
// running count shared by the whole registry rather than a count kept per name: in A, B, A, B the
// repeats get _X2 and _X3. A name that equals an earlier suffixed result is itself a duplicate
// ("Scene1_X2" becomes "Scene1_X2_X3"). With a limit of 6, the base is cut to "abc" so that
// "abc_X2" still fits. A limit of -1 means no character limit.
TEST(LineChecks, duplicatesGetAnXSuffixAndStayUnique)
{
    struct Case { QStringList names; QStringList expected; QList<bool> duplicates; int limit = -1; };
    const Case cases[] = {
        {{"Scene1", "scene1", "SCENE1"}, {"Scene1", "scene1_X2", "SCENE1_X3"}, {false, true, true}},
        {{"A", "B", "A", "B"}, {"A", "B", "A_X2", "B_X3"}, {false, false, true, true}},
        // A document name equal to a name made earlier by the suffix rule.
        {{"Scene1", "Scene1", "Scene1_X2"}, {"Scene1", "Scene1_X2", "Scene1_X2_X3"}, {false, true, true}},
        // The suffix fits within the character limit.
        {{"abcdef", "abcdef"}, {"abcdef", "abc_X2"}, {false, true}, 6},
    };
    for (const Case &c : cases) {
        // Each case gets a fresh registry, so names from one case cannot clash with those of
        // another.
        NameRegistry registry;
        for (int i = 0; i < c.names.size(); ++i) {
            bool duplicate = false;
            EXPECT_EQ(registry.unique(c.names[i], c.limit, &duplicate), c.expected[i]);
            EXPECT_EQ(duplicate, c.duplicates[i]) << c.names[i].toStdString();
        }
    }
}

TEST(LineChecks, longNamesAreCutToTheLimitAndToWhatAFileNameHolds)
{
    // 200 ASCII characters with a limit of 180 are cut on the character limit alone.
    EXPECT_EQ(cutFileName(QString(200, 'a'), 180), QString(180, 'a'));
    EXPECT_EQ(cutFileName("short", 180), "short");
    const QString cyrillic(180, QChar(0x0416));   // two UTF-8 bytes each
    // 180 Cyrillic characters take 360 UTF-8 bytes, so the result is cut to exactly
    // kMaxFileNameBytes bytes even though it is under the character limit.
    EXPECT_EQ(cutFileName(cyrillic, 180).toUtf8().size(), kMaxFileNameBytes);

    // Only the cut to what a file name holds is a correction; the user's limit is not.
    struct Case { QString name; int limit; bool cutToFit; };
    // The cases set the byte cut apart: 201 ASCII characters with no limit are cut to fit, but 200
    // are not. 180 Cyrillic characters need the cut, while a limit of 100 leaves 200 bytes and no
    // cut to fit. Sixty 4-byte emoji, 240 bytes, also need it.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8E\xA4"); // a surrogate pair, 4 bytes
    const Case cases[] = {
        {QString(200, 'a'), 180, false},
        {QString(201, 'a'), -1, true},
        {QString(200, 'a'), -1, false},
        {cyrillic, 180, true},
        {cyrillic, 100, false},
        {"ab" + emoji, 3, false}, // the limit falls inside a pair: still the user's cut
        {emoji.repeated(60), -1, true},
    };
    for (const Case &c : cases) {
        // The flag starts opposite to the expected value, so the check proves that cutFileName
        // actually wrote it.
        bool cutToFit = !c.cutToFit;
        const QString cut = cutFileName(c.name, c.limit, &cutToFit);
        EXPECT_EQ(cutToFit, c.cutToFit) << c.name.size() << " chars, limit " << c.limit;
        EXPECT_LE(cut.toUtf8().size(), kMaxFileNameBytes);
        // No cut, including the limit of 3 that lands on the emoji's first half, may leave a lone
        // high surrogate at the end.
        EXPECT_FALSE(!cut.isEmpty() && cut.back().isHighSurrogate());
    }
}

// planBatch takes the batches already done, the batch size, whether to skip a heading row, and the
// total rows, and returns one-based first and last rows. Skipping the heading shifts every window
// by one (2–201, 202–401). The last batch is clipped to the total (401–450). batchInProgressAfter
// is true only while rows remain after the last one imported.
TEST(BatchPlan, rowsOfEachBatch)
{
    struct Case { int done, size; bool ignore; int total; int first, last; bool inProgress; };
    const Case cases[] = {
        {0, 200, false, 450, 1, 200, true},
        {1, 200, false, 450, 201, 400, true},
        {2, 200, false, 450, 401, 450, false},
        {0, 200, true, 450, 2, 201, true},
        {1, 200, true, 450, 202, 401, true},
        {2, 200, true, 450, 402, 450, false},
        {1, 200, false, 400, 201, 400, false},
        {0, 200, false, 150, 1, 150, false},
        {0, 500, false, 500, 1, 500, false},
        {0, 200, false, 1, 1, 1, false},
    };
    for (const Case &c : cases) {
        auto rows = planBatch(c.done, c.size, c.ignore, c.total);
        // ASSERT ends the test on an empty plan, so rows is never dereferenced when empty.
        ASSERT_TRUE(rows) << c.done << "/" << c.total;
        EXPECT_EQ(rows->first, c.first);
        EXPECT_EQ(rows->last, c.last);
        EXPECT_EQ(batchInProgressAfter(c.total, rows->last), c.inProgress);
    }
}

TEST(BatchPlan, refusedBatches)
{
    EXPECT_FALSE(planBatch(0, 200, false, 0));   // empty sheet
    EXPECT_FALSE(planBatch(0, 200, true, 1));    // a heading only
    // Three batches of 200 done would start at row 601, past the 450 rows.
    EXPECT_FALSE(planBatch(3, 200, false, 450)); // nothing left
    EXPECT_FALSE(planBatch(200, 200, false, 100000)); // beyond the rows a script can have
    // The refusal carries a reason the user can read, here the one for a heading with no data
    // rows.
    EXPECT_EQ(planBatch(0, 200, true, 1).reason(),
              "There are not enough files in this script to import the batch you have selected.");
}

TEST(BatchPlan, labelsCaptionsAndNumbers)
{
    // The label takes the batch number as text, the file count, and the first and last rows.
    EXPECT_EQ(batchLabel("1", 200, 2, 201), "Batch 1: 200 files (Rows 2-201)");
    EXPECT_EQ(batchLabel("3", 49, 402, 450), "Batch 3: 49 files (Rows 402-450)");
    // The caption shows the next batch, one more than the batches done. Text that is not a number,
    // such as "x", counts as none done, giving batch 1.
    EXPECT_EQ(nextBatchCaption("2", "200"), "Import Next Batch (3) of 200 files");
    EXPECT_EQ(nextBatchCaption("x", "200"), "Import Next Batch (1) of 200 files");

    struct Case { QString text; std::optional<int> value; };
    // wholeNumber trims spaces and accepts only non-negative digit strings. Empty text, decimals,
    // signs and trailing letters give no value.
    const Case numbers[] = {{"200", 200}, {" 7 ", 7}, {"0", 0}, {"", std::nullopt}, {"2.5", std::nullopt},
                            {"-3", std::nullopt}, {"12abc", std::nullopt}};
    for (const Case &c : numbers)
        EXPECT_EQ(wholeNumber(c.text), c.value) << c.text.toStdString();
}

TEST(LineAssembly, marksNewestFirstAndTheCorrectionsCount)
{
    // A cell carries rich text and plain text. Names are built from the plain text, while content
    // and comments keep the rich text.
    const auto cell = [](const QString &text) { return SourceCell{"<p>" + text + "</p>", text}; };
    // The table's columns are name, content and comments.
    const MemoryTable table({
        {cell("A/B"), cell("one"), cell("note")},
        {cell("A:B"), cell(""), cell("")},         // cleaned, a duplicate, empty content
        {cell(""), cell(""), cell("")},            // no name, empty content
        {cell("\t"), cell("x"), cell("")},         // nothing left of the name
        {cell("C"), cell("y"), cell("")},
        {cell(QString(250, 'a')), cell("z"), cell("")}, // longer than a file name holds
        {cell("b/" + QString(250, 'b')), cell("w"), cell("")}, // cleaned and cut: one mark
    }, 3);
    LineOptions options;
    // The break the merge is asked for shows as "|".
    const auto merge = [](const QString &a, const QString &b, bool lineBreak) { return a + (lineBreak ? "|" : "") + b; };
    const AssembledBatch batch = assembleLines(table, {1, 7}, options, merge);

    struct Expected { QString name, marks, content, comments; };
    // Marks read newest first. Row 2 is cleaned (I), then found a duplicate (D), then found to
    // have empty content (E), giving "EDI". Names left empty get NoFileName_ with a running
    // number, and empty content becomes kEmptyContent. The 250-character name is cut to
    // kMaxFileNameBytes with one I, and when cleaning and cutting both happen they still share one
    // I.
    const Expected expected[] = {
        {"AB", "I", "<p>one</p>", "<p>note</p>"},
        {"AB_X2", "EDI", kEmptyContent, ""},
        {"NoFileName_1", "EN", kEmptyContent, ""},
        {"NoFileName_2", "NI", "<p>x</p>", ""},
        {"C", "", "<p>y</p>", ""},
        {QString(kMaxFileNameBytes, 'a'), "I", "<p>z</p>", ""},
        {QString(kMaxFileNameBytes, 'b'), "I", "<p>w</p>", ""},
    };
    ASSERT_EQ(batch.lines.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(batch.lines[i].fileName, expected[i].name);
        EXPECT_EQ(batch.lines[i].importError, expected[i].marks) << i;
        EXPECT_EQ(batch.lines[i].content, expected[i].content) << i;
        EXPECT_EQ(batch.lines[i].comments, expected[i].comments) << i;
        EXPECT_EQ(batch.lines[i].sort, double(i + 1));
    }
    // Corrections count every mark letter: 1 + 3 + 2 + 2 + 0 + 1 + 1 = 10.
    EXPECT_EQ(batch.corrections, 10);

    // Two content columns merge in column order with a line break between the cells;
    // the comments move one column on.
    options.contentColumns = 2;
    // With two content columns, columns 1 and 2 merge, and comments move to column 3, which this
    // three-column table lacks, so they are empty.
    const AssembledBatch merged = assembleLines(table, {1, 1}, options, merge);
    EXPECT_EQ(merged.lines[0].content, "<p>one</p>|<p>note</p>");
    EXPECT_EQ(merged.lines[0].comments, "");
}

TEST(SplitRows, aNameCutToWhatAFileNameHoldsIsMarked)
{
    const auto cell = [](const QString &text) { return SourceCell{"<p>" + text + "</p>", text}; };
    const MemoryTable table({{cell(QString(250, 'a')), cell("one"), cell("")}}, 3);
    SplitRowsOptions options;
    options.totalRows = 1;
    const auto merge = [](const QString &a, const QString &b, bool) { return a + b; };
    const SplitBatch batch = assembleSplitRows(table, options, merge);
    ASSERT_EQ(batch.assembled.lines.size(), 1u);
    EXPECT_EQ(batch.assembled.lines[0].fileName, QString(kMaxFileNameBytes, 'a'));
    EXPECT_EQ(batch.assembled.lines[0].importError, "I");
    EXPECT_EQ(batch.assembled.corrections, 1);
}
