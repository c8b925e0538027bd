/*
 * Computes the new names a set of rename rules gives a list of files, without touching any file.
 * rulesInOrder turns each rule that is set into a step over the whole list, and previewNames runs
 * the steps in that fixed order on a copy of the old names, so each rule sees what the earlier
 * ones made. A step can fail, ending the preview with its message, or record names without an
 * extension as abnormal.
 */
#include "rename/core/RenameRules.h"

#include "rename/core/Numbers.h"

#include <functional>

namespace orv::rename {

namespace {

using Rule = std::function<Status(QStringList &names, QStringList &abnormal)>;

// Counts past either end are clamped: a negative count gives an empty string, and one at or past
// the length gives the whole string.
QString leftChars(const QString &s, long long n) { return n >= s.size() ? s : s.left(qsizetype(std::max(0LL, n))); }
QString rightChars(const QString &s, long long n) { return n >= s.size() ? s : s.right(qsizetype(std::max(0LL, n))); }

// Puts `text` between the body and the extension of every name.
void addBeforeExtension(QStringList &names, QStringList &abnormal, const std::function<QString(int)> &text)
{
    for (int i = 0; i < names.size(); ++i) {
        const QString &name = names[i];
        const int e = extensionLength(name);
        // A name with no extension is recorded as it was before the change, and the text goes on
        // its end.
        if (e == 0)
            abnormal << name;
        names[i] = name.left(name.size() - e) + text(i) + name.right(e);
    }
}

QString replaceAll(const QString &name, const QString &search, const QString &replacement, Qt::CaseSensitivity cs)
{
    QString out;
    qsizetype from = 0;
    // Matches are found left to right and never overlap: "aaa" with "aa" replaced by "b" becomes
    // "ba". The search text must not be empty; rulesInOrder only adds this step when it is set.
    for (qsizetype at = name.indexOf(search, 0, cs); at >= 0; at = name.indexOf(search, from, cs)) {
        out += name.mid(from, at - from) + replacement;
        from = at + search.size();
    }
    return out + name.mid(from);
}

Status insertString(QStringList &names, const QString &insert, const QString &startingAt)
{
    const std::optional<double> s = wholeNumber(startingAt);
    if (!s)
        return fail(QStringLiteral("\"Starting at Character #\" must be a number to insert a string."));
    for (QString &name : names) {
        const double length = double(name.size());
        // Positions run from 1 to one past the last character: inserting "X" at 3 in "abcd" keeps
        // 2 characters on the left and 2 on the right, giving "abXcd", and inserting at 5 appends.
        if (*s < 1 || *s > length + 1)
            return fail(QStringLiteral("Cannot insert at character %1 of \"%2\": the name has %3 characters.")
                            .arg(startingAt.trimmed(), name).arg(name.size()));
        name = leftChars(name, roundHalfEven(*s - 1)) + insert + rightChars(name, roundHalfEven(length - *s + 1));
    }
    return {};
}

Status removeCharacters(QStringList &names, const QString &remove, const QString &startingAt)
{
    // Unlike insertString, both boxes are read by their leading number rather than as whole
    // numbers.
    const double r = leadingNumber(remove);
    const double s = leadingNumber(startingAt);
    for (QString &name : names) {
        const double length = double(name.size());
        if (r < 0 || s < 1 || s + r - 1 > length)
            return fail(QStringLiteral("Cannot remove %1 characters from character %2 of \"%3\": the name has %4 characters.")
                            .arg(r).arg(s).arg(name).arg(name.size()));
        // Removing 2 from character 3 of "abcdef" keeps 2 on the left and 6-2-3+1=2 on the right,
        // giving "abef"; removing 0 keeps the name.
        name = leftChars(name, roundHalfEven(s - 1)) + rightChars(name, roundHalfEven(length - r - s + 1));
    }
    return {};
}

// Every rule that is set, in the order they run.
std::vector<Rule> rulesInOrder(const RenameRules &r)
{
    std::vector<Rule> rules;
    const auto each = [&](std::function<QString(const QString &, int)> change) {
        rules.push_back([change](QStringList &names, QStringList &) {
            for (int i = 0; i < names.size(); ++i)
                names[i] = change(names[i], i);
            return Status{};
        });
    };
    const auto beforeExtension = [&](std::function<QString(int)> text) {
        rules.push_back([text](QStringList &names, QStringList &abnormal) {
            addBeforeExtension(names, abnormal, text);
            return Status{};
        });
    };
    // Each prefix goes in front of the ones before it, so with a number and a letter prefix the
    // first file becomes "A_0_name".
    if (!r.prefix.isEmpty())
        each([p = r.prefix](const QString &name, int) { return p + name; });
    if (r.incrNumberPrefix)
        each([](const QString &name, int i) { return QString::number(i) + '_' + name; });
    if (r.incrLetterPrefix)
        each([](const QString &name, int i) { return runningLetters(i) + '_' + name; });
    if (!r.suffix.isEmpty())
        beforeExtension([s = r.suffix](int) { return s; });
    if (r.incrNumberSuffix)
        beforeExtension([](int i) { return '_' + QString::number(i); });
    if (r.incrLetterSuffix)
        beforeExtension([](int i) { return '_' + runningLetters(i); });
    // Search and replace needs both boxes filled, so it cannot replace text with nothing.
    if (!r.searchFor.isEmpty() && !r.replaceWith.isEmpty()) {
        const Qt::CaseSensitivity cs = r.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
        each([s = r.searchFor, w = r.replaceWith, cs](const QString &name, int) { return replaceAll(name, s, w, cs); });
    }
    // Insert and remove share the start box; with both set, removal counts characters in the name
    // after the insertion.
    if (!r.insert.isEmpty() && !r.startingAt.isEmpty())
        rules.push_back([r](QStringList &names, QStringList &) { return insertString(names, r.insert, r.startingAt); });
    if (!r.remove.isEmpty() && !r.startingAt.isEmpty())
        rules.push_back([r](QStringList &names, QStringList &) { return removeCharacters(names, r.remove, r.startingAt); });
    // A match is swapped only when it is case-exact and at the very end of the name.
    if (!r.sourceExt.isEmpty() && !r.targetExt.isEmpty())
        each([s = r.sourceExt, t = r.targetExt](const QString &name, int) {
            return name.endsWith(s, Qt::CaseSensitive) ? name.left(name.size() - s.size()) + t : name;
        });
    return rules;
}

} // namespace

QString runningLetters(int i)
{
    // 0 gives "A", 25 "Z", 26 "AA", 27 "BB" and 52 "AAA": the letter cycles, and it is written
    // once more for each further 26.
    return QString(QChar(u'A' + i % 26)).repeated(i / 26 + 1);
}

int extensionLength(const QString &name)
{
    // The dot is looked for in the 2nd to 5th place from the end: never the last
    // character, never before the first.
    const qsizetype length = name.size();
    // For "a.txt" the dot is 4th from the end, giving 4; "x.tar.gz" gives 3; "README" gives 0.
    for (int back = 2; back <= 5 && back <= length; ++back) {
        if (name[length - back] == '.')
            return back;
    }
    return 0;
}

Result<RulePreview> previewNames(const QStringList &oldNames, const RenameRules &rules)
{
    if (oldNames.size() > kMaxPairs)
        return fail(QStringLiteral("At most %1 files can be previewed at once; %2 are selected.")
                        .arg(kMaxPairs).arg(oldNames.size()));
    RulePreview preview;
    preview.newNames = oldNames;
    for (const Rule &rule : rulesInOrder(rules)) {
        // The first failing rule ends the preview with its message; rulesRun counts only the rules
        // that finished.
        if (Status done = rule(preview.newNames, preview.abnormalNames); !done)
            return done.error();
        ++preview.rulesRun;
    }
    return preview;
}

} // namespace orv::rename
