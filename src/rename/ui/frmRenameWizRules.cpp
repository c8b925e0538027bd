// The rename rules' fields, the preview, Cancel and Rename.
#include "rename/ui/frmRenameWiz.h"

#include "rename/core/FileList.h"
#include "rename/core/RenameRules.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace orv::rename {

// The prefix choices exclude each other, however a box's value changes (mouse,
// keyboard, accessibility, code). The one just made stays: clearing the others runs
// none of their own handling, which would undo it.
void frmRenameWiz::chIncrPrefix_Click(QCheckBox *, QCheckBox *other)
{
    // Both the other box and the prefix text are blocked because clearing the text would otherwise
    // run txbAddPrefix_Change, which unchecks both boxes, the one just checked included.
    const QSignalBlocker quietBox(other);
    const QSignalBlocker quietText(txbAddPrefix);
    other->setChecked(false);
    txbAddPrefix->clear();
}

// Typing a fixed prefix drops both increment choices. The blockers keep the boxes' own handling
// from running, since chIncrPrefix_Click would clear the text just typed.
void frmRenameWiz::txbAddPrefix_Change()
{
    const QSignalBlocker quietNumber(chIncrNumberPrefix);
    const QSignalBlocker quietLetter(chIncrLetterPrefix);
    chIncrNumberPrefix->setChecked(false);
    chIncrLetterPrefix->setChecked(false);
}

// This mirrors the prefix case. Blocking txbAddSuffix stops txbAddSuffix_Change from unchecking
// the box that was just checked.
void frmRenameWiz::chIncrSuffix_Click(QCheckBox *, QCheckBox *other)
{
    const QSignalBlocker quietBox(other);
    const QSignalBlocker quietText(txbAddSuffix);
    other->setChecked(false);
    txbAddSuffix->clear();
}

void frmRenameWiz::txbAddSuffix_Change()
{
    const QSignalBlocker quietNumber(chIncrNumberSuffix);
    const QSignalBlocker quietLetter(chIncrLetterSuffix);
    chIncrNumberSuffix->setChecked(false);
    chIncrLetterSuffix->setChecked(false);
}

// Prepends a dot only when the text lacks one, so "txt" becomes ".txt" and ".txt" stays as it is.
// An empty box becomes ".".
void frmRenameWiz::extensionBoxLeft(QLineEdit *box)
{
    if (!box->text().startsWith('.'))
        box->setText('.' + box->text());
}

// Idle means Preview is on and Cancel and Rename are off. rereadLists reads cbRename being enabled
// as "a preview is pending", so this state also acts as that flag.
void frmRenameWiz::setRenameIdle(bool idle)
{
    cbPreview->setEnabled(idle);
    cbCancel->setEnabled(!idle);
    cbRename->setEnabled(!idle);
}

// Copies the fields exactly as typed. No value is checked here; previewNames judges them.
RenameRules frmRenameWiz::rulesFromFields() const
{
    RenameRules rules;
    rules.prefix = txbAddPrefix->text();
    rules.incrNumberPrefix = chIncrNumberPrefix->isChecked();
    rules.incrLetterPrefix = chIncrLetterPrefix->isChecked();
    rules.suffix = txbAddSuffix->text();
    rules.incrNumberSuffix = chIncrNumberSuffix->isChecked();
    rules.incrLetterSuffix = chIncrLetterSuffix->isChecked();
    rules.searchFor = txbSearchFor->text();
    rules.replaceWith = txbReplaceWith->text();
    rules.caseSensitive = chCaseSensitive->isChecked();
    rules.insert = txbInsert->text();
    rules.remove = txbRemove->text();
    rules.startingAt = txbStartingAt->text();
    rules.sourceExt = txbSourceExt->text();
    rules.targetExt = txbTargetExt->text();
    return rules;
}

// Shows the new names of the first nLastFile + 1 pairs, bounded by the size of Pairs. fillList
// sorts without case, so the list order can differ from the order in Pairs.
void frmRenameWiz::Show_Preview()
{
    QStringList names;
    for (int i = 0; i <= nLastFile && i < int(Pairs.size()); ++i)
        names << Pairs[size_t(i)].newName;
    fillList(lbxSelectedFiles, names);
}

void frmRenameWiz::cbPreview_Click()
{
    // Disables Preview and repaints before any work, so the buttons show the busy state. Each
    // early exit below sets the idle state back.
    setRenameIdle(false);
    repaint();
    const QStringList oldNames = entries(lbxSelectedFiles);
    // With 3 selected files this sets nLastFile to 2. An empty list gives -1, so Show_Preview and
    // previewedOldNames then yield nothing.
    nLastFile = int(oldNames.size()) - 1;
    if (oldNames.isEmpty()) {
        setRenameIdle(true);
        message(QStringLiteral("No file selected."));
        return;
    }
    // Every name is checked before any is shown, so a preview is whole or not at all.
    Result<RulePreview> preview = previewNames(oldNames, rulesFromFields());
    if (!preview) {
        setRenameIdle(true);
        message(preview.reason());
        return;
    }
    for (const QString &name : preview->abnormalNames)
        message(QStringLiteral("Abnormal Extension on file ") + name);
    // No rule applied to any name. Pairs is left as it was and nothing is shown.
    if (preview->rulesRun == 0) {
        message(QStringLiteral("Nothing to preview."));
        setRenameIdle(true);
        return;
    }
    // Pairs is rebuilt only after a successful preview. Each old name is paired with the new name
    // at the same index.
    Pairs.clear();
    for (int i = 0; i < oldNames.size(); ++i)
        Pairs.push_back({oldNames[i], preview->newNames[i]});
    Show_Preview();
}

// Cancel uses these names to restore the list. rereadLists uses them so that files under a pending
// preview are not offered as available.
QStringList frmRenameWiz::previewedOldNames() const
{
    QStringList names;
    for (int i = 0; i <= nLastFile && i < int(Pairs.size()); ++i)
        names << Pairs[size_t(i)].oldName;
    return names;
}

void frmRenameWiz::cbCancel_Click()
{
    // Puts the old names back, sorted. Pairs itself is kept.
    fillList(lbxSelectedFiles, previewedOldNames());
    setRenameIdle(true);
}

void frmRenameWiz::cbRename_Click()
{
    // Takes the first nLastFile + 1 pairs, capped by the size of Pairs. For example, nLastFile 2
    // with 5 pairs gives 3 pairs, and nLastFile -1 gives none.
    const std::vector<NamePair> pending(Pairs.begin(), Pairs.begin() + std::min<size_t>(Pairs.size(), size_t(nLastFile + 1)));
    Status renamed = renameAll(stgFolder, pending);
    if (!renamed) {
        // Nothing was renamed: the list shows the files as they are.
        cbCancel_Click();
        // cbCancel_Click has already made the window idle, so rereadLists sees no pending preview
        // and keeps only the selected names that exist as files.
        rereadLists(stgFolder);
        message(renamed.reason());
        return;
    }
    // Going idle first means rereadLists keeps the new names that now exist on disk rather than
    // treating them as a pending preview.
    setRenameIdle(true);
    rereadLists(stgFolder);
}

} // namespace orv::rename
