#include "ImportPort.h"

#include "recorder/ui/RecorderPage.h"
#include "studio/ui/frmMain.h"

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

void ImportPort::scriptReplaced() { m_window.scriptReplaced(); }

} // namespace orv::app
