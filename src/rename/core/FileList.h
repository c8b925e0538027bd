#pragma once
// The files of one folder that match a filter, and the one order every list of the
// rename window keeps: alphabetical without regard to case.

#include <QString>
#include <QStringList>

namespace orv::rename {

// Case-folded compare; names that differ only in case keep a fixed order.
bool lessNoCase(const QString &a, const QString &b);
void sortNoCase(QStringList &names);
// Where `name` goes into a list already sorted by lessNoCase.
int sortedPosition(const QStringList &sorted, const QString &name);

// Files (and links to files) of `folder` matching any of the ";"-separated patterns
// in any letter case, hidden files left out, sorted by lessNoCase. "*.*" means every
// file, as the filter box's initial text promises. A folder that cannot be read
// lists nothing.
QStringList listFiles(const QString &folder, const QString &patterns);

} // namespace orv::rename
