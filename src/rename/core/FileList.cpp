/*
 * Lists a folder's matching files and keeps every list in one case-insensitive order; sorting and
 * binary search both use lessNoCase, so a position found by sortedPosition agrees with sortNoCase.
 */
#include "rename/core/FileList.h"

#include <QDir>

#include <algorithm>

namespace orv::rename {

bool lessNoCase(const QString &a, const QString &b)
{
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    // Names equal under case folding fall back to the exact compare, so "Abc" always comes before
    // "abc" and the order stays strict enough for std::sort and lower_bound.
    return folded != 0 ? folded < 0 : a < b;
}

void sortNoCase(QStringList &names)
{
    std::sort(names.begin(), names.end(), lessNoCase);
}

int sortedPosition(const QStringList &sorted, const QString &name)
{
    return int(std::lower_bound(sorted.begin(), sorted.end(), name, lessNoCase) - sorted.begin());
}

QStringList listFiles(const QString &folder, const QString &patterns)
{
    QStringList filters;
    for (const QString &pattern : patterns.split(';', Qt::SkipEmptyParts))
        filters << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
    // Only separators or empty text: nothing is listed and the folder is never read.
    if (filters.isEmpty())
        return {};
    QDir dir(folder);
    dir.setNameFilters(filters);
    dir.setFilter(QDir::Files); // no QDir::Hidden: dot-files stay out
    dir.setSorting(QDir::NoSort);
    QStringList names = dir.entryList();
    sortNoCase(names);
    return names;
}

} // namespace orv::rename
