// frmMain's alternate takes: inserting one after the current line, deleting the
// current alternate with its takes kept in BU_Takes, and going back to its source.
#include "studio/ui/frmMain.h"
#include "studio/ui/AudioSide.h"

#include "shell/core/ErrorLog.h"
#include "studio/core/Alternates.h"
#include "studio/ui/PatientWrite.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTime>

#include <algorithm>

namespace orv::studio {

void frmMain::cbInsertAlternate_Click()
{
    if (isAlternate(m_line.fileName()))
        deleteAlternate();
    else
        insertAlternate();
}

void frmMain::insertAlternate()
{
    const NewAlternate alternate{m_line.fileName(), m_line.sortText(),
                                 txbContent[kCurrentCell]->storedText(), txbComments[kCurrentCell]->storedText(),
                                 QTime::currentTime()};
    auto inserted = studio::insertAlternate(m_db, alternate);
    if (!inserted) {
        message(QMessageBox::Warning, QStringLiteral("Orvane"), inserted.reason());
        return;
    }
    countLines();
    Locate_File(*inserted);
}

void frmMain::deleteAlternate()
{
    if (!askYesNo(QStringLiteral("Deleting Alternate!"),
                  QStringLiteral("Are you sure you want to delete this Alternate?\n"
                                 "Note that the corresponding WAV file, if any, will be moved to the BU_Takes folder.")))
        return;
    QString above = m_line.line().previousName;
    const QString current = m_line.fileName();
    if (auto deleted = studio::deleteAlternate(m_db, m_line.projectFolder(), current); !deleted) {
        // The row stays, so nothing of the alternate is lost; takes already moved stay in BU_Takes.
        message(QMessageBox::Warning, QStringLiteral("Orvane"),
                deleted.reason() + QStringLiteral("\nThe Alternate was not deleted."));
        return;
    }
    countLines();
    if (above == kTopOfScript)
        GoTopScript();
    else
        Locate_File(above);
}

void frmMain::Locate_Original_File()
{
    auto original = originalFileName(m_line.fileName());
    if (!original) {
        message(QMessageBox::NoIcon, QStringLiteral("Orvane"), QStringLiteral("This file is not an Alternate!"));
        return;
    }
    Locate_File(*original);
}

void frmMain::countLines()
{
    // A refused count leaves the progress over the count it had; the alternate is made.
    if (auto counted = patiently([this] { return m_cursor.countLines(); }); !counted)
        message(QMessageBox::Warning, QStringLiteral("Orvane"), counted.reason());
}

bool frmMain::askYesNo(const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

} // namespace orv::studio
