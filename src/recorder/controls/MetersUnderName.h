#pragma once
// The VU meters hide while the current file name's whole text lies over them (the
// script half's txbFileNameExtended shown), and the meter frame that showed comes back
// once it is hidden again. It watches the box itself: whoever shows it tells nobody.

#include <QObject>
#include <QPointer>

class QEvent;
class QFrame;
class QWidget;

namespace orv::audio {

class MetersUnderName : public QObject {
public:
    // Watches `nameBox` and goes with it.
    MetersUnderName(QWidget &nameBox, QFrame &playerMeter, QFrame &recorderMeter);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QFrame> m_playerMeter;
    QPointer<QFrame> m_recorderMeter;
    bool m_playerShown = false;   // only one meter frame shows at a time: the one before the name lay there
};

} // namespace orv::audio
