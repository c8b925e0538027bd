#include "ScreenFit.h"

#include "ClosingRow.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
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

const QString kFrameBodyName = QStringLiteral("screenFitBody");

// The main window scrolls inside the frame; below it, a strip for the closing row of
// the page it shows.
void scrollCentralWidget(QMainWindow *window)
{
    QWidget *central = window->centralWidget();
    if (!central || central->objectName() == kFrameBodyName)
        return;
    central = window->takeCentralWidget();
    auto *body = new QWidget(window);
    body->setObjectName(kFrameBodyName);
    auto *fill = new QVBoxLayout(body);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->setSpacing(0);
    fill->addWidget(scrollAround(central, body));
    auto *strip = new QWidget(body);
    fill->addWidget(strip);
    keepPageRowsIn(central, strip);
    window->setCentralWidget(body);
}

// Moves the window's controls, with its layout if it has one, onto one page inside a
// scroll area that fills the window. A window shown again may have gained controls
// since: they join the page, and its closing row is taken from them again.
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
        if (child == scroll || child->isWindow() || child->objectName() == QLatin1String(kClosingRowName))
            continue;
        const bool hidden = child->isHidden();
        const QRect place = child->geometry();
        child->setParent(page);
        child->setGeometry(place);
        child->setVisible(!hidden);
    }
    if (scroll) {
        retakeClosingRow(window, page);
        return;
    }
    QWidget *row = takeClosingRow(page);
    scroll = scrollAround(page, window);
    auto *fill = new QVBoxLayout(window);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->setSpacing(0);
    fill->addWidget(scroll);
    if (row)
        fill->addWidget(row);
}

// The program's frame: the one main window shown beside `window`.
const QMainWindow *frameBeside(const QWidget *window)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *frame = qobject_cast<QMainWindow *>(top);
        if (frame && frame != window && frame->isVisible())
            return frame;
    }
    return nullptr;
}

// Where a window may lie: the screen's available area, and for every window but the
// frame itself, below the frame's menu bar, so that no window hides the menus.
QRect roomFor(const QWidget *window, const QScreen &screen)
{
    QRect area = screen.availableGeometry();
    if (const QMainWindow *frame = frameBeside(window); frame && frame->menuWidget()) {
        const QWidget *menus = frame->menuWidget();
        const int below = menus->mapToGlobal(QPoint(0, menus->height())).y();
        if (below > area.top() && below < area.bottom())
            area.setTop(below);
    }
    return area;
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

// Scrolls the least that shows [start, start + length) in a view of `view`, or its
// beginning when it is longer than the view.
void scrollToShow(QScrollBar *bar, int start, int length, int view)
{
    if (length >= view || start < bar->value())
        bar->setValue(start);
    else if (start + length > bar->value() + view)
        bar->setValue(start + length - view);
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
    const QRect area = roomFor(window, *screen);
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

void bringIntoView(const QWidget *widget)
{
    QScrollArea *scroll = nullptr;
    for (QWidget *up = widget->parentWidget(); up && !scroll; up = up->parentWidget())
        if (up->objectName() == kScrollName)
            scroll = qobject_cast<QScrollArea *>(up);
    if (!scroll || !scroll->widget())
        return;
    const QRect place(widget->mapTo(scroll->widget(), QPoint()), widget->size());
    scrollToShow(scroll->horizontalScrollBar(), place.left(), place.width(), scroll->viewport()->width());
    scrollToShow(scroll->verticalScrollBar(), place.top(), place.height(), scroll->viewport()->height());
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
