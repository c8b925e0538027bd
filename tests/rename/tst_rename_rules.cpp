// The rename rules as a table: each case sets some rules and gives the names before
// and after, with the names the extension check complains about.

#include "rename/core/FileList.h"
#include "rename/core/Numbers.h"
#include "rename/core/RenameRules.h"

#include <gtest/gtest.h>

#include "QStringPrinting.h"

using namespace orv::rename;

namespace {

// One row of the table. abnormal defaults to empty, so only cases where the extension check
// complains need to list names.
struct RuleCase {
    const char *what;
    RenameRules rules;
    QStringList oldNames;
    QStringList newNames;
    QStringList abnormal = {};
};

// Each helper sets only the fields of one rule and leaves the rest at their defaults; startingAt
// serves both insert and remove.
RenameRules prefix(QString p) { RenameRules r; r.prefix = p; return r; }
RenameRules suffix(QString s) { RenameRules r; r.suffix = s; return r; }
RenameRules searchReplace(QString s, QString w, bool caseSensitive)
{
    RenameRules r; r.searchFor = s; r.replaceWith = w; r.caseSensitive = caseSensitive; return r;
}
RenameRules insertAt(QString text, QString at) { RenameRules r; r.insert = text; r.startingAt = at; return r; }
RenameRules removeAt(QString count, QString at) { RenameRules r; r.remove = count; r.startingAt = at; return r; }
RenameRules extension(QString from, QString to) { RenameRules r; r.sourceExt = from; r.targetExt = to; return r; }

// Two-digit, zero-padded numbers from 0: numbered(30, "f%1.wav") gives f00.wav to f29.wav.
QStringList numbered(int count, const QString &pattern)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << pattern.arg(i, 2, 10, QChar('0'));
    return names;
}

std::vector<RuleCase> ruleCases()
{
    RenameRules number; number.incrNumberPrefix = true;
    RenameRules letter; letter.incrLetterPrefix = true;
    RenameRules numberSuffix; numberSuffix.incrNumberSuffix = true;
    RenameRules letterSuffix; letterSuffix.incrLetterSuffix = true;
    // Shows the search runs after the prefix is added: "Pa.wav" becomes "PPa.wav", then both P's
    // become Q.
    RenameRules prefixThenReplace = prefix("P"); prefixThenReplace.searchFor = "P"; prefixThenReplace.replaceWith = "Q";
    // Trace for "Xa.wav": prefix → "xXa.wav", suffix → "xXa_s.wav", search (both x and X, so it
    // ignores case by default) → "yya_s.wav". Inserting "-" at 2 and then removing 1 at 2 cancel
    // out, and the extension becomes .WAV.
    RenameRules everyRule = prefix("x");
    everyRule.suffix = "_s"; everyRule.searchFor = "X"; everyRule.replaceWith = "y";
    everyRule.insert = "-"; everyRule.startingAt = "2"; everyRule.remove = "1";
    everyRule.sourceExt = ".wav"; everyRule.targetExt = ".WAV";

    QStringList thirty = numbered(30, "f%1.wav");
    QStringList lettered;
    // After Z the letter doubles instead of counting on: index 26 is AA, 27 is BB and 29 is DD;
    // the same rule makes index 52 AAA.
    for (const char *l : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
                          "T", "U", "V", "W", "X", "Y", "Z", "AA", "BB", "CC", "DD"})
        lettered << QString(l) + "_" + thirty[lettered.size()];

    // A suffix goes before a final extension of 1–4 characters. Names without one get the suffix
    // at the end and are reported as abnormal. The search replaces left to right without
    // re-scanning what it produced: "aaaa" becomes "aa".
    return {
        {"prefix", prefix("new_"), {"a.wav"}, {"new_a.wav"}},
        {"running number prefix starts at 0", number, {"a.wav", "b.wav", "c.wav"}, {"0_a.wav", "1_b.wav", "2_c.wav"}},
        {"running letters double after Z", letter, thirty, lettered},
        {"suffix before 1-4 character extensions",
         suffix("_v2"), {"take.wav", "photo.jpeg", "archive.tar.gz", "a.b"},
         {"take_v2.wav", "photo_v2.jpeg", "archive.tar_v2.gz", "a_v2.b"}},
        {"suffix without a recognisable extension goes at the end",
         suffix("_v2"), {"README", "name.", "ab", "file.abcde"},
         {"README_v2", "name._v2", "ab_v2", "file.abcde_v2"}, {"README", "name.", "ab", "file.abcde"}},
        {"running number and letter suffixes", numberSuffix, {"a.wav", "b.wav"}, {"a_0.wav", "b_1.wav"}},
        {"running letter suffix", letterSuffix, {"a.wav", "b.wav"}, {"a_A.wav", "b_B.wav"}},
        {"search ignores case", searchReplace("TAKE", "Line", false), {"take_01.wav"}, {"Line_01.wav"}},
        {"search with case", searchReplace("TAKE", "Line", true), {"take_01.wav"}, {"take_01.wav"}},
        {"every occurrence, left to right, no re-scan", searchReplace("aa", "a", false), {"aaaa.wav"}, {"aa.wav"}},
        {"replacement containing the search text", searchReplace("b", "bb", true), {"b_b.wav"}, {"bb_bb.wav"}},
        {"search without replacement is no rule", searchReplace("a", "", false), {"a.wav"}, {"a.wav"}},
        {"the prefix is searched too", prefixThenReplace, {"Pa.wav"}, {"QQa.wav"}},
        {"insert at the start", insertAt("X", "1"), {"abc"}, {"Xabc"}},
        {"insert at the end", insertAt("X", "4"), {"abc"}, {"abcX"}},
        {"remove from the middle", removeAt("2", "2"), {"abcdef"}, {"adef"}},
        {"remove reads leading numbers", removeAt("2 chars", "2nd"), {"abcdef"}, {"adef"}},
        {"extension compared with case, at the end only",
         extension(".WAV", ".wav"), {"A.WAV", "B.wav", "x.WAV.txt"}, {"A.wav", "B.wav", "x.WAV.txt"}},
        {"all rules in their order", everyRule, {"Xa.wav"}, {"yya_s.WAV"}},
    };
}

} // namespace

TEST(RenameRules, TableOfCases)
{
    for (const RuleCase &c : ruleCases()) {
        SCOPED_TRACE(c.what);
        // Every table case must preview without error before its names are compared.
        orv::Result<RulePreview> preview = previewNames(c.oldNames, c.rules);
        ASSERT_TRUE(preview.ok()) << preview.reason();
        EXPECT_EQ(preview->newNames, c.newNames);
        EXPECT_EQ(preview->abnormalNames, c.abnormal);
    }
}

TEST(RenameRules, NoRuleSetRunsNothing)
{
    // A start position with no insert or remove is not a rule, so rulesRun stays 0 and names are
    // unchanged.
    RenameRules onlyStart; onlyStart.startingAt = "1";
    orv::Result<RulePreview> preview = previewNames({"a.wav"}, onlyStart);
    ASSERT_TRUE(preview.ok());
    EXPECT_EQ(preview->rulesRun, 0);
    EXPECT_EQ(preview->newNames, QStringList{"a.wav"});
}

TEST(RenameRules, PositionsOutsideANameAreRefusedForTheWholeList)
{
    // Positions are checked against every name and the shortest, "abc", bounds them. Insert takes
    // 1 to length + 1, so 4 fits and 5 does not. Removing 3 from position 2 would need 4
    // characters. Zero positions and negative counts are refused for the whole list.
    const struct { RenameRules rules; const char *reasonPart; } cases[] = {
        {insertAt("X", "5"), "abc"},       // one past the end of the shortest name + 1
        {insertAt("X", "0"), "ab"},
        {insertAt("X", "two"), "must be a number"},
        {removeAt("3", "2"), "abc"},       // reaches past the end of "abc"
        {removeAt("1", "0"), "ab"},
        {removeAt("-1", "1"), "ab"},       // a negative count would repeat characters
    };
    for (const auto &c : cases) {
        orv::Result<RulePreview> preview = previewNames({"abcd", "abc"}, c.rules);
        ASSERT_FALSE(preview.ok()) << c.reasonPart;
        EXPECT_TRUE(preview.reason().contains(c.reasonPart)) << preview.reason();
    }
}

TEST(RenameRules, MoreFilesThanAPreviewHoldsAreRefused)
{
    // kMaxPairs names are accepted and one more is refused.
    EXPECT_TRUE(previewNames(QStringList(kMaxPairs, "a.wav"), prefix("p")).ok());
    EXPECT_FALSE(previewNames(QStringList(kMaxPairs + 1, "a.wav"), prefix("p")).ok());
}

TEST(RenameRules, NumbersAndOrder)
{
    EXPECT_EQ(runningLetters(0), "A");
    EXPECT_EQ(runningLetters(52), "AAA");
    // Leading spaces, a sign and a decimal part are read; ".5" needs no digit before the point,
    // and no number gives 0.
    EXPECT_EQ(leadingNumber("  -2.5h"), -2.5);
    EXPECT_EQ(leadingNumber("abc"), 0.0);
    EXPECT_EQ(leadingNumber(".5"), 0.5);
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(3.5), 4);
    EXPECT_EQ(roundHalfEven(-0.5), 0);

    QStringList names{"b.wav", "A.wav", "a.wav", "C.wav"};
    // Names that differ only in case both come before "b.wav", and "C.wav" sorts after "b.wav"
    // despite the capital.
    sortNoCase(names);
    EXPECT_EQ(names, (QStringList{"A.wav", "a.wav", "b.wav", "C.wav"}));
}
