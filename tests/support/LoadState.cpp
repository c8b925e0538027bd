/*
 * Walks a window's widget tree depth first and turns each named control into one line: its own
 * hidden and disabled state, the value it shows, its Base palette colour, its style sheet and,
 * when its parent has no layout, its geometry. loadState sorts these lines, so the order in which
 * children were made does not matter. loadStateDifferences then lines up two such sorted lists by
 * position.
 */
#include "LoadState.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QTextEdit>
#include <QTreeWidget>

#include <algorithm>

namespace orv::test {

namespace {

// The first cast that matches picks the text. Checkable buttons and group boxes add " [x]" or " [
// ]", and a combo adds its entry count ("B of 3"). Lists, trees and progress bars give counts and
// ranges, and any other kind of widget gives an empty string.
QString shownValue(const QWidget *control)
{
    if (auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text() + (button->isCheckable() ? (button->isChecked() ? " [x]" : " [ ]") : "");
    if (auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->currentText() + QString(" of %1").arg(combo->count());
    if (auto *box = qobject_cast<const QGroupBox *>(control))
        return box->title() + (box->isCheckable() ? (box->isChecked() ? " [x]" : " [ ]") : "");
    if (auto *text = qobject_cast<const QTextEdit *>(control))
        return text->toPlainText();
    if (auto *list = qobject_cast<const QListWidget *>(control))
        return QString("%1 entries, %2 selected").arg(list->count()).arg(list->selectedItems().size());
    if (auto *tree = qobject_cast<const QTreeWidget *>(control))
        return QString("%1 rows").arg(tree->topLevelItemCount());
    // For example, value 40 on a 0 to 100 bar reads "40 in 0-100".
    if (auto *bar = qobject_cast<const QProgressBar *>(control))
        return QString("%1 in %2-%3").arg(bar->value()).arg(bar->minimum()).arg(bar->maximum());
    return {};
}

void addControls(const QWidget *parent, QStringList &lines)
{
    // Only direct children are taken here; the recursion below reaches deeper levels, so each
    // widget is visited once.
    for (const QWidget *child : parent->findChildren<const QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // The continue also skips the recursion, so a child window and everything under it is left
        // out.
        if (child->isWindow())
            continue;
        // Unnamed widgets and Qt's own "qt_" widgets give no line, but their children are still
        // visited, so a named control inside an anonymous container still appears.
        if (!child->objectName().isEmpty() && !child->objectName().startsWith("qt_")) {
            // isHidden is read rather than isVisible, so a kept window that is closed and a fresh
            // one not yet shown give the same line.
            QString line = child->objectName() + ": " + (child->isHidden() ? "hidden" : "shown") + ", "
                           + (child->testAttribute(Qt::WA_Disabled) ? "disabled" : "enabled") + ", \""
                           + shownValue(child) + "\", base " + child->palette().color(QPalette::Base).name()
                           + ", style \"" + child->styleSheet() + "\"";
            // A layout sets places itself, so geometry is only recorded for hand-placed controls;
            // for example, a control at 10,20 sized 80x24 adds ", at 10,20 80x24".
            if (child->parentWidget() && !child->parentWidget()->layout()) {
                const QRect place = child->geometry();
                line += QString(", at %1,%2 %3x%4").arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height());
            }
            lines << line;
        }
        addControls(child, lines);
    }
}

} // namespace

QStringList loadState(const QWidget *window)
{
    QStringList lines;
    addControls(window, lines);
    // Each line starts with the object name, so sorting orders the controls by name.
    lines.sort();
    return lines;
}

// Lines are compared by position up to the longer list, and value() gives an empty string past the
// end. One missing line therefore shifts every later pair: kept a,b,c against fresh a,c reports "b
// -- afresh: c" and "c  -- afresh: ".
QStringList loadStateDifferences(const QStringList &kept, const QStringList &fresh)
{
    QStringList differences;
    for (qsizetype i = 0; i < std::max(kept.size(), fresh.size()); ++i) {
        const QString keptLine = kept.value(i), freshLine = fresh.value(i);
        if (keptLine != freshLine)
            differences << keptLine + "  -- afresh: " + freshLine;
    }
    return differences;
}

} // namespace orv::test
