#include "ScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace orv::shell {

namespace {

const QString kScrollName = QStringLiteral("screenFitScroll");

QScrollArea *scrollAround(QWidget *content, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(kScrollName);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The content keeps its designed size; smaller than that, it scrolls.
    content->setMinimumSize(content->minimumSize().expandedTo(content->size()));
    scroll->setWidget(content);
    return scroll;
}

void scrollCentralWidget(QMainWindow *window)
{
    QWidget *central = window->centralWidget();
    if (!central || central->objectName() == kScrollName)
        return;
    central = window->takeCentralWidget();
    window->setCentralWidget(scrollAround(central, window));
}

// Moves the window's controls, with its layout if it has one, onto one page inside a
// scroll area that fills the window. A window shown again may have gained controls
// since: they join the page.
void scrollWindowContent(QWidget *window)
{
    QScrollArea *scroll = window->findChild<QScrollArea *>(kScrollName, Qt::FindDirectChildrenOnly);
    QWidget *page = scroll ? scroll->widget() : new QWidget;
    if (!scroll) {
        page->resize(window->size());
        if (QLayout *layout = window->layout())
            page->setLayout(layout); // takes the layout and the controls it holds
    }
    for (QWidget *child : window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child == scroll || child->isWindow())
            continue;
        const bool hidden = child->isHidden();
        const QRect place = child->geometry();
        child->setParent(page);
        child->setGeometry(place);
        child->setVisible(!hidden);
    }
    if (scroll)
        return;
    scroll = scrollAround(page, window);
    auto *fill = new QVBoxLayout(window);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(scroll);
}

bool hasControls(const QWidget *window)
{
    return !window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).isEmpty();
}

void shrinkTo(QWidget *window, QSize room)
{
    const QSize size = window->size().boundedTo(room);
    if (window->minimumSize() == window->maximumSize()) {
        window->setFixedSize(size);
        return;
    }
    window->setMinimumSize(window->minimumSize().boundedTo(size));
    window->resize(size);
}

class ShowWatcher : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            const Qt::WindowType type = widget->windowType();
            if (widget->isWindow() && type != Qt::Popup && type != Qt::ToolTip) {
                fitOnScreen(widget);
                // The window's own show handler runs after this and may size or place it anew.
                QTimer::singleShot(0, widget, [widget] {
                    if (widget->isVisible())
                        fitOnScreen(widget);
                });
            }
        }
        return false;
    }
};

} // namespace

void fitOnScreen(QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    const QSize room = area.size() - frame;
    if (window->width() > room.width() || window->height() > room.height()) {
        if (auto *main = qobject_cast<QMainWindow *>(window))
            scrollCentralWidget(main);
        else if (hasControls(window))
            scrollWindowContent(window);
        shrinkTo(window, room);
    }
    const QRect outer = window->frameGeometry();
    const int left = std::clamp(outer.left(), area.left(), std::max(area.left(), area.right() + 1 - outer.width()));
    const int top = std::clamp(outer.top(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height()));
    if (QPoint(left, top) != outer.topLeft())
        window->move(left, top);
}

void installScreenFitting()
{
    const QString name = QStringLiteral("screenFitWatcher");
    if (qApp->findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
        return;
    auto *watcher = new ShowWatcher;
    watcher->setObjectName(name);
    watcher->setParent(qApp);
    qApp->installEventFilter(watcher);
}

} // namespace orv::shell
