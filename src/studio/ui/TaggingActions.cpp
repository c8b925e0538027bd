// frmMain's tagging: the tag button of the current line, its look, renaming the take
// to and from TAG_<FileName>.wav, and the setup page's Untag All Files.
#include "studio/ui/frmMain.h"

#include "shell/core/AppState.h"
#include "shell/core/ErrorLog.h"
#include "studio/core/Tagging.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace orv::studio {

namespace {

const QString kTagCaption = QStringLiteral("Tag Audio File");
const QString kUntagCaption = QStringLiteral("Untag Audio File");
const QString kTagged = QStringLiteral("Tag");

void showTagLook(QPushButton *button, bool tagged)
{
    button->setText(tagged ? kUntagCaption : kTagCaption);
    button->setStyleSheet(tagged ? QStringLiteral("QPushButton { background-color: #FF0000; }")
                                 : QStringLiteral("QPushButton { background-color: #C0C0C0; }"));
}

} // namespace

void frmMain::wireAlternatesAndTagging()
{
    connect(cbInsertAlternate, &QPushButton::clicked, this, [this] { cbInsertAlternate_Click(); });
    connect(cbTagFile, &QPushButton::clicked, this, [this] { cbTagFile_Click(); });
    connect(cbUntagAllFiles, &QPushButton::clicked, this, [this] { cbUntagAllFiles_Click(); });
    connect(txbTagFile[kCurrentCell], &QLineEdit::textChanged, this, [this] { txbTagFile_Change(kCurrentCell); });
    txbTagFile_Change(kCurrentCell);
}

void frmMain::txbTagFile_Change(int index)
{
    if (index == kCurrentCell)
        showTagLook(cbTagFile, txbTagFile[kCurrentCell]->text() == kTagged);
}

void frmMain::cbTagFile_Click()
{
    if (cbTagFile->text() == kTagCaption) {
        showTagLook(cbTagFile, true);
        txbTagFile[kCurrentCell]->setText(kTagged);
        Tag_WAV_File();
        if (chTagFile->isChecked()) {
            txbComments[kCurrentCell]->show();
            cbOpenComments->setText(QStringLiteral("Close Comments"));
        }
    } else {
        showTagLook(cbTagFile, false);
        txbTagFile[kCurrentCell]->clear();
        UnTag_WAV_File();
    }
}

void frmMain::Tag_WAV_File()
{
    if (opTagWAVFile[0]->isChecked())
        return;
    const shell::AppState &state = shell::appState();
    if (auto renamed = tagTake(state.stgProjectFolder, txbFileName[kCurrentCell]->text()); !renamed)
        message(QMessageBox::Warning, QStringLiteral("Orvane"), QString::fromStdString(renamed.reason()));
}

void frmMain::UnTag_WAV_File()
{
    if (opTagWAVFile[0]->isChecked())
        return;
    const shell::AppState &state = shell::appState();
    if (auto renamed = untagTake(state.stgProjectFolder, txbFileName[kCurrentCell]->text()); !renamed)
        message(QMessageBox::Warning, QStringLiteral("Orvane"), QString::fromStdString(renamed.reason()));
}

void frmMain::cbUntagAllFiles_Click()
{
    const bool fileNames = chUntag[0]->isChecked();
    const bool script = chUntag[1]->isChecked();
    if (!fileNames && !script) {
        message(QMessageBox::NoIcon, QStringLiteral("Orvane"), QStringLiteral("You must check at least one option!"));
        return;
    }
    if (!askYesNo(QStringLiteral("About to delete ALL TAG markings!"),
                  QStringLiteral("Delete all markings? There is no Undo!")))
        return;
    auto untagged = untagAll(m_db, shell::appState().stgProjectFolder, fileNames, script);
    if (!untagged)
        ORV_FATAL("frmMain.Untag: ", QString::fromStdString(untagged.reason()));
    if (script)
        txbTagFile[kCurrentCell]->clear();
    if (!untagged->refused.isEmpty())
        message(QMessageBox::Warning, QStringLiteral("Orvane"),
                QStringLiteral("These takes keep their TAG_ names:\n") + untagged->refused.join(QLatin1Char('\n')));
}

} // namespace orv::studio
