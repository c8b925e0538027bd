#pragma once
// Between the main window's first showing and the end of the sound device listing, the
// device lists are empty and the recorder's buttons are not wired yet. A press or a key
// aimed at the window in that moment waits for the listing (busy cursor, the event loop
// turning without user input) and then reaches its control, now filled and wired: a
// click on Record records, a click on a device list opens the filled list.

#include <QObject>
#include <QPointer>

class QEventLoop;
class QWidget;

namespace orv::audio {

class ListingWait : public QObject {
public:
    explicit ListingWait(QWidget &window);
    ~ListingWait() override;
    ListingWait(const ListingWait &) = delete;
    ListingWait &operator=(const ListingWait &) = delete;

    // The lists are filled and the controls wired: a held press goes on, later ones pass.
    void listingEnded();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool aimedAtWindow(QObject *watched) const;

    QPointer<QWidget> m_window;
    bool m_ended = false;
    QEventLoop *m_waiting = nullptr;
};

} // namespace orv::audio
