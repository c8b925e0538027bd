#include "ImportPort.h"

#include "studio/ui/AudioSide.h"
#include "studio/ui/frmMain.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace orv::app {

void ImportPort::hideForImport()
{
    // The imported script replaces the lines: a recording of the old one is not its take.
    m_audio.discardPendingTake();
    m_window.hide();
}

void ImportPort::showAfterImport() { m_window.show(); }

QRect ImportPort::geometry() const
{
    return QRect(m_window.mapToGlobal(QPoint(0, 0)), m_window.size());
}

void ImportPort::Populate_Cells(QString &fileName) { m_window.Populate_Cells(fileName); }

void ImportPort::disableSingleCellWhenActiveOnly()
{
    if (m_window.optNumberCells[4]->isChecked())
        m_window.cbSingleCell->setEnabled(false);
}

void ImportPort::selectRecordMode()
{
    // Choosing the option runs its step even when it was already chosen.
    m_window.opRecordReview[0]->setChecked(true);
    m_audio.opRecordReview_Click(0);
}

void ImportPort::Comments() { m_window.Comments(); }

void ImportPort::Record_Progress() { m_audio.Record_Progress(); }

void ImportPort::setRecordProgressMaximum(int lines)
{
    m_window.nScriptLineCount = lines;
    m_window.pbRecordProgress->setMaximum(lines);
    m_window.txbRecordProgress->setText(QStringLiteral("0/") + QString::number(lines));
    // A batch without lines (a presentation without slides) leaves nothing to show.
    if (lines == 0)
        m_window.Fill_Empty_Script();
}

void ImportPort::setCaption(const QString &caption) { m_window.setWindowTitle(caption); }

} // namespace orv::app
