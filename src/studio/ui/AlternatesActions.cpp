// frmMain's alternate takes: inserting one after the current line, deleting the
// current alternate with its takes kept in BU_Takes, and going back to its source.
#include "studio/ui/frmMain.h"
#include "studio/ui/AudioSide.h"

#include "shell/core/ErrorLog.h"
#include "studio/core/Alternates.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTime>

#include <algorithm>

namespace orv::studio {

void frmMain::cbInsertAlternate_Click()
{
    if (m_currentIsAlternate)
        deleteAlternate();
    else
        insertAlternate();
}

void frmMain::insertAlternate()
{
    const NewAlternate alternate{txbFileName[kCurrentCell]->text(), txbSort[kCurrentCell]->text(),
                                 txbContent[kCurrentCell]->storedText(), txbComments[kCurrentCell]->storedText(),
                                 QTime::currentTime()};
    auto inserted = studio::insertAlternate(m_db, alternate);
    if (!inserted) {
        message(QMessageBox::Warning, QStringLiteral("Orvane"), inserted.reason());
        return;
    }
    m_line.setLineCount(m_line.lineCount() + 1);
    Locate_File(*inserted);
}

void frmMain::deleteAlternate()
{
    if (!askYesNo(QStringLiteral("Deleting Alternate!"),
                  QStringLiteral("Are you sure you want to delete this Alternate?\n"
                                 "Note that the corresponding WAV file, if any, will be moved to the BU_Takes folder.")))
        return;
    QString above = txbFileName[4]->text();
    const QString current = txbFileName[kCurrentCell]->text();
    if (auto deleted = studio::deleteAlternate(m_db, m_line.projectFolder(), current); !deleted) {
        // The row stays, so nothing of the alternate is lost; takes already moved stay in BU_Takes.
        message(QMessageBox::Warning, QStringLiteral("Orvane"),
                deleted.reason() + QStringLiteral("\nThe Alternate was not deleted."));
        return;
    }
    m_line.setLineCount(std::max(0, m_line.lineCount() - 1));
    if (above == kTopOfScript)
        GoTopScript();
    else
        Locate_File(above);
}

void frmMain::Locate_Original_File()
{
    auto original = originalFileName(txbFileName[kCurrentCell]->text());
    if (!original) {
        message(QMessageBox::NoIcon, QStringLiteral("Orvane"), QStringLiteral("This file is not an Alternate!"));
        return;
    }
    Locate_File(*original);
}

bool frmMain::askYesNo(const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

} // namespace orv::studio
