/*
 * An event filter on the extended file-name box hides both VU meters while the box is shown. When
 * the box hides, the filter restores whichever meter was showing before.
 */
#include "recorder/controls/MetersUnderName.h"

#include <QEvent>
#include <QFrame>

namespace orv::audio {

MetersUnderName::MetersUnderName(QWidget &nameBox, QFrame &playerMeter, QFrame &recorderMeter)
    : QObject(&nameBox), m_playerMeter(&playerMeter), m_recorderMeter(&recorderMeter)
{
    nameBox.installEventFilter(this);
}

bool MetersUnderName::eventFilter(QObject *watched, QEvent *event)
{
    // The box's own showing and hiding, whether or not the window is on screen.
    const bool covered = event->type() == QEvent::ShowToParent;
    // QPointer goes null if a meter frame is destroyed before the box, and this check skips the
    // work then.
    if ((covered || event->type() == QEvent::HideToParent) && m_playerMeter && m_recorderMeter) {
        if (covered) {
            // For example, if the player meter is visible when the box shows, then after the box
            // hides the player meter returns and the recorder meter stays hidden.
            m_playerShown = !m_playerMeter->isHidden();
            m_playerMeter->hide();
            m_recorderMeter->hide();
        } else {
            m_playerMeter->setVisible(m_playerShown);
            m_recorderMeter->setVisible(!m_playerShown);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace orv::audio
