/*
 * Holds back the first mouse press or key press aimed at the main window until listingEnded is
 * called, so the control behind it acts on filled, wired state. An application-wide event filter
 * watches every event. When a press or key reaches the window or one of its children, the filter
 * runs a nested event loop that excludes user input, shows a busy cursor, and stores the loop in
 * m_waiting. listingEnded and the destructor quit that loop. After it ends, the held event goes on
 * to its receiver, unless the receiver was destroyed in the meantime.
 */
#include "recorder/ui/ListingWait.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QWidget>

namespace orv::audio {

ListingWait::ListingWait(QWidget &window) : m_window(&window)
{
    qApp->installEventFilter(this);
}

ListingWait::~ListingWait()
{
    if (m_waiting)
        m_waiting->quit();
}

void ListingWait::listingEnded()
{
    m_ended = true;
    qApp->removeEventFilter(this);
    if (m_waiting)
        m_waiting->quit();
}

bool ListingWait::aimedAtWindow(QObject *watched) const
{
    auto *widget = qobject_cast<QWidget *>(watched);
    return widget && m_window && (widget == m_window || m_window->isAncestorOf(widget));
}

bool ListingWait::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
        break;
    default:
        return false;
    }
    // Only one event is held at a time; later ones pass while one waits or once the listing has
    // ended.
    if (m_ended || m_waiting || !aimedAtWindow(watched))
        return false;
    // Both pointers are guarded because the nested loop can destroy this object or the receiver
    // before it returns.
    QPointer<ListingWait> self(this);
    QPointer<QObject> receiver(watched);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    {
        // User input stays queued meanwhile: the release of this press comes after it.
        QEventLoop loop;
        m_waiting = &loop;
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (self)
            m_waiting = nullptr;
    }
    QApplication::restoreOverrideCursor();
    return !receiver; // a control gone meanwhile gets nothing
}

} // namespace orv::audio
