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
    m_window.disableSingleCellWhenActiveOnly();
}

void ImportPort::selectRecordMode()
{
    // Choosing the option runs its step even when it was already chosen.
    m_window.selectRecordOption();
    m_audio.opRecordReview_Click(0);
}

void ImportPort::Comments() { m_window.Comments(); }

void ImportPort::Record_Progress() { m_audio.Record_Progress(); }

void ImportPort::setRecordProgressMaximum(int lines)
{
    m_window.setScriptLineCount(lines);
}

void ImportPort::setCaption(const QString &caption) { m_window.setWindowTitle(caption); }

} // namespace orv::app
