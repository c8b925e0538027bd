#pragma once
// The ten rename rules. Each rule that is set runs over every name before the next
// one starts, always in the same order: prefix, running number prefix, running
// letter prefix, suffix, running number suffix, running letter suffix, search and
// replace, insert, remove, change of extension.

#include "base/Result.h"

#include <QString>
#include <QStringList>

namespace orv::rename {

// The most files one preview or one list can hold.
inline constexpr int kMaxPairs = 1001;

struct RenameRules {
    QString prefix;
    bool incrNumberPrefix = false;
    bool incrLetterPrefix = false;
    QString suffix;
    bool incrNumberSuffix = false;
    bool incrLetterSuffix = false;
    QString searchFor;
    QString replaceWith;
    bool caseSensitive = false;
    QString insert;
    QString remove;     // a count of characters, as typed
    QString startingAt; // a character position from 1, as typed
    QString sourceExt;
    QString targetExt;
};

struct RulePreview {
    QStringList newNames;      // one for each old name, in the same order
    QStringList abnormalNames; // names without a recognisable extension, one per message, in order
    int rulesRun = 0;          // 0: no rule was set
};

// Builds the new names of `oldNames` (entry i is the i-th name). Fails, naming the
// file, when "Starting at" or the remove count does not fit a name, or when there
// are more names than one preview holds.
Result<RulePreview> previewNames(const QStringList &oldNames, const RenameRules &rules);

// The running letters of entry i: A..Z, then AA, BB..ZZ, then AAA...
QString runningLetters(int i);

// Length of the extension (the dot and 1 to 4 characters after it); 0 when there is none.
int extensionLength(const QString &name);

} // namespace orv::rename
