// frmMain's tagging: the tag button of the current line, its look, renaming the take
// to and from TAG_<FileName>.wav, and the setup page's Untag All Files.
#include "studio/ui/frmMain.h"

#include "shell/core/ErrorLog.h"
#include "studio/core/Tagging.h"
#include "studio/ui/AudioSide.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace orv::studio {

namespace {

// The caption offers the opposite of the line's current state: a tagged line shows "Untag".
const QString kTagCaption = QStringLiteral("Tag Audio File");
const QString kUntagCaption = QStringLiteral("Untag Audio File");

} // namespace

void frmMain::showTagLook(bool tagged)
{
    cbTagFile->setText(tagged ? kUntagCaption : kTagCaption);
    // Tagged lines show a red button and untagged lines a grey one.
    cbTagFile->setStyleSheet(tagged ? QStringLiteral("QPushButton { background-color: #FF0000; }")
                                    : QStringLiteral("QPushButton { background-color: #C0C0C0; }"));
}

void frmMain::wireAlternatesAndTagging()
{
    connect(cbInsertAlternate, &QPushButton::clicked, this, [this] { cbInsertAlternate_Click(); });
    connect(cbTagFile, &QPushButton::clicked, this, [this] { cbTagFile_Click(); });
    connect(cbUntagAllFiles, &QPushButton::clicked, this, [this] { cbUntagAllFiles_Click(); });
    // Sets the button's first look from the current line's tag state.
    showTagLook(m_line.tagged());
}

void frmMain::cbTagFile_Click()
{
    // The choice rests on the state before the click. The check below reads m_line again, so
    // comments open only when the tag really took and chTagFile is ticked.
    const bool tag = !m_line.tagged();
    if (tag)
        Tag_WAV_File();
    else
        UnTag_WAV_File();
    if (tag && m_line.tagged() && chTagFile->isChecked())
        showComments(true);
}

void frmMain::Tag_WAV_File()
{
    // The second argument is true when the second tag option is chosen, which makes the tag rename
    // the take. A refusal is shown with its reason.
    if (auto tagged = m_cursor.tag(true, opTagWAVFile[1]->isChecked()); !tagged)
        message(QMessageBox::Warning, QStringLiteral("Orvane"), tagged.reason());
}

void frmMain::UnTag_WAV_File()
{
    if (auto untagged = m_cursor.tag(false, opTagWAVFile[1]->isChecked()); !untagged)
        message(QMessageBox::Warning, QStringLiteral("Orvane"), untagged.reason());
}

void frmMain::cbUntagAllFiles_Click()
{
    const bool fileNames = chUntag[0]->isChecked();
    const bool script = chUntag[1]->isChecked();
    // With neither option ticked, nothing is done and the database is left untouched.
    if (!fileNames && !script) {
        message(QMessageBox::NoIcon, QStringLiteral("Orvane"), QStringLiteral("You must check at least one option!"));
        return;
    }
    if (!askYesNo(QStringLiteral("About to delete ALL TAG markings!"),
                  QStringLiteral("Delete all markings? There is no Undo!")))
        return;
    // Takes are renamed first and the tags cleared after. On an error only the database refusal is
    // shown, and renames already made stay.
    auto untagged = untagAll(m_db, m_line.projectFolder(), fileNames, script);
    if (!untagged) {
        message(QMessageBox::Warning, QStringLiteral("Orvane"),
                shell::databaseRefusalText(m_db.path(), untagged.error(), QStringLiteral("The markings in the Script table stay as they were.")));
        return;
    }
    // Brings the current line's tag state in step with the emptied tags. The result is ignored.
    if (script)
        (void)m_cursor.tag(false, false);   // every TagFile emptied: no take renamed
    // Each refused take's reason is shown on a line of its own.
    if (!untagged->refused.isEmpty())
        message(QMessageBox::Warning, QStringLiteral("Orvane"),
                QStringLiteral("These takes keep their TAG_ names:\n") + untagged->refused.join(QLatin1Char('\n')));
}

} // namespace orv::studio
