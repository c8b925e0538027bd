#pragma once
// What a window's controls show a user, control by control: whether each is shown and
// enabled, its text or choice, its background and, for a control placed without a
// layout, its place. A window kept while the program runs and shown again must read as
// one made and loaded afresh on the same settings.

#include <QStringList>

class QWidget;

namespace orv::test {

// One line per named control of `window` (the windows it holds left out), sorted.
QStringList loadState(const QWidget *window);

// The lines of `kept` that differ from `fresh`, each with what the fresh window shows;
// empty when the two read alike.
QStringList loadStateDifferences(const QStringList &kept, const QStringList &fresh);

} // namespace orv::test
