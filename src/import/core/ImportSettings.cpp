/*
 * Reads settings rows 3 to 6 into ImportSettings and builds the assignments that write them back.
 * Text fields are taken as stored, with a default when a field is absent; numeric and choice
 * fields must parse, or loading fails with a message naming the row and field. The write side sets
 * the same fields per row, with "1"/"0" for flags and "Yes"/"No" for batch-in-progress, plus a
 * fixed F5 and the batch label in row 3.
 */
#include "import/core/ImportSettings.h"

namespace orv::import {

namespace {

using shell::AdminRow;

// An absent field gives `missing`, which is empty unless the caller passes a default.
QString text(const AdminRow &row, int column, const QString &missing = {})
{
    return row.field(column).value_or(missing);
}

// A stored number the program wrote itself; anything else means a damaged row.
Result<int> number(const AdminRow &row, int column, std::optional<int> missing = std::nullopt)
{
    const auto &value = row.field(column);
    if (!value) {
        if (missing)
            return *missing;
        return fail(QStringLiteral("Admin row %1 has no value in F%2.").arg(row.number()).arg(column));
    }
    bool ok = false;
    const int n = value->trimmed().toInt(&ok);
    if (!ok)
        return fail(QStringLiteral("Admin row %1 F%2 holds \"%3\", which is not a number.")
                        .arg(QString::number(row.number()), QString::number(column), *value));
    return n;
}

// Accepts 0 to count - 1; for example, count 3 accepts 0, 1 and 2 and fails on 3. A failure from
// number passes through unchanged.
Result<int> index(const AdminRow &row, int column, int count)
{
    auto n = number(row, column);
    if (n && (*n < 0 || *n >= count))
        return fail(QStringLiteral("Admin row %1 F%2 holds %3, which is no choice of its group.")
                        .arg(row.number())
                        .arg(column)
                        .arg(*n));
    return n;
}

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// On failure it returns the error from the enclosing function, so later fields are never read.
#define ORV_TRY_SET(target, expr)          \
    do {                                   \
        auto value_ = (expr);              \
        if (!value_)                       \
            return value_.error();         \
        target = *value_;                  \
    } while (false)

} // namespace

Result<ImportSettings> loadImportSettings(const shell::SettingsDb &db)
{
    ImportSettings s;
    auto current = db.readAdmin(3);
    auto options = db.readAdmin(4);
    auto batch = db.readAdmin(5);
    auto naming = db.readAdmin(6);
    // A failed read of any of the four rows stops the load before any field is used.
    for (const auto *row : {&current, &options, &batch, &naming})
        if (!*row)
            return row->error();

    s.projectFolder = text(*current, 3);
    s.scriptName = text(*current, 4);
    s.sourceObject = text(*current, 7);

    int choice = 0;
    ORV_TRY_SET(choice, index(*options, 3, 2));
    s.ignoreFirstRow = choice == 1;
    s.contentColumns = text(*options, 4);
    // Read with number rather than index, so any integer is accepted and only 0 means off.
    ORV_TRY_SET(choice, number(*options, 5));
    s.splitRows = choice != 0;
    s.batchNumber = text(*options, 6);
    s.batchSize = text(*options, 7);
    ORV_TRY_SET(choice, index(*options, 8, 3));
    // index limits the value to 0 to 2, the three FileType values.
    s.fileType = FileType(choice);
    ORV_TRY_SET(s.exportType, index(*options, 9, 2));
    ORV_TRY_SET(choice, index(*options, 10, 2));
    s.addBlankLine = choice == 1;
    ORV_TRY_SET(choice, index(*options, 11, 2));
    s.dropIllegalCharacters = choice == 1;

    ORV_TRY_SET(s.firstRow, number(*batch, 3));
    s.batchInProgress = text(*batch, 4) == QLatin1String("Yes");
    ORV_TRY_SET(s.lastRow, number(*batch, 5));
    ORV_TRY_SET(s.totalRows, number(*batch, 6));
    s.fontName = text(*batch, 7);
    s.fontSize = text(*batch, 8, QStringLiteral("12"));
    ORV_TRY_SET(choice, number(*batch, 9, 0));
    s.fontBold = choice != 0;
    ORV_TRY_SET(choice, number(*batch, 10, 0));
    // Any non-zero stored value becomes 1; an absent F10 reads as 0.
    s.formatScript = choice == 0 ? 0 : 1;
    s.characterLimit = text(*batch, 11, QStringLiteral("180"));

    // An absent F3 means automatic naming is on.
    ORV_TRY_SET(choice, number(*naming, 3, 1));
    s.autoNaming = choice != 0;
    s.prefix = text(*naming, 4);
    s.startText = text(*naming, 6);
    s.incrementText = text(*naming, 7);
    s.suffix = text(*naming, 8);
    return s;
}

std::vector<std::pair<int, std::vector<shell::AdminAssignment>>>
importSettingsRows(const ImportSettings &s)
{
    const auto n = [](int v) { return std::optional<QString>(QString::number(v)); };
    // Row 3 F5 always gets "<NewScript>" and F6 the batch label, neither of which
    // loadImportSettings reads; row 6 F5 is not written.
    return {
        {3, {{3, s.projectFolder}, {4, s.scriptName}, {5, QStringLiteral("<NewScript>")},
             {6, s.batchLabel}, {7, s.sourceObject}}},
        {4, {{3, flag(s.ignoreFirstRow)}, {4, s.contentColumns}, {5, flag(s.splitRows)},
             {6, s.batchNumber}, {7, s.batchSize}, {8, n(int(s.fileType))}, {9, n(s.exportType)},
             {10, flag(s.addBlankLine)}, {11, flag(s.dropIllegalCharacters)}}},
        {5, {{3, n(s.firstRow)}, {4, s.batchInProgress ? QStringLiteral("Yes") : QStringLiteral("No")}, {5, n(s.lastRow)}, {6, n(s.totalRows)},
             {7, s.fontName}, {8, s.fontSize}, {9, flag(s.fontBold)}, {10, n(s.formatScript)},
             {11, s.characterLimit}}},
        {6, {{3, flag(s.autoNaming)}, {4, s.prefix}, {6, s.startText}, {7, s.incrementText},
             {8, s.suffix}}},
    };
}

} // namespace orv::import
