#include "ScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace orv::shell {

namespace {

const QString kScrollName = QStringLiteral("screenFitScroll");
const QString kPinnedRowName = QStringLiteral("screenFitPinnedRow");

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

// The buttons that end a window's work. A window that scrolls keeps the row holding the
// lowest of them below its scrolled part, so it can always be closed.
bool endsTheWindow(const QWidget *widget)
{
    static const QStringList names{QStringLiteral("cbClose"), QStringLiteral("cbOK"), QStringLiteral("cbSave"),
                                   QStringLiteral("cbCancel"), QStringLiteral("cbScriptClose")};
    return qobject_cast<const QPushButton *>(widget) && names.contains(widget->objectName());
}

// A window laid out by a layout: the part of the page's layout that holds the button
// moves, whole, into the strip.
QWidget *pinnedPart(QWidget *page, QWidget *holder)
{
    QLayout *pageLayout = page->layout();
    while (holder && holder != page && (!pageLayout || pageLayout->indexOf(holder) < 0))
        holder = holder->parentWidget();
    if (!holder || holder == page)
        return nullptr;
    pageLayout->removeWidget(holder);
    auto *strip = new QWidget;
    strip->setObjectName(kPinnedRowName);
    auto *fill = new QVBoxLayout(strip);
    fill->addWidget(holder);
    return strip;
}

const QWidget *lowestClosingButton(const QWidget *page)
{
    const QWidget *lowest = nullptr;
    for (const QWidget *widget : page->findChildren<QWidget *>()) {
        if (endsTheWindow(widget) && (!lowest || widget->mapTo(page, QPoint()).y() > lowest->mapTo(page, QPoint()).y()))
            lowest = widget;
    }
    return lowest;
}

// Moves the controls beside the closing button (those sharing its height band, not a
// list that runs the window's height) into a strip of their own, at the same distance
// from the window's left edge.
QWidget *pinnedRow(QWidget *page)
{
    const QWidget *button = lowestClosingButton(page);
    if (!button)
        return nullptr;
    QWidget *holder = button->parentWidget();
    if (holder->layout() && holder->layout()->indexOf(button) >= 0)
        return pinnedPart(page, holder);
    const int top = button->y();
    const int bottom = button->y() + button->height();
    std::vector<QWidget *> row;
    // A control of the row lies beside the button, no more than a button's height above or below.
    const int reach = button->height();
    for (QWidget *sibling : holder->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        const int siblingBottom = sibling->y() + sibling->height();
        if (sibling->y() < bottom && siblingBottom > top && sibling->y() >= top - reach && siblingBottom <= bottom + reach)
            row.push_back(sibling);
    }
    int rowTop = top;
    int rowBottom = bottom;
    for (const QWidget *widget : row) {
        rowTop = std::min(rowTop, widget->y());
        rowBottom = std::max(rowBottom, widget->y() + widget->height());
    }
    const int left = holder->mapTo(page, QPoint()).x();
    auto *strip = new QWidget;
    strip->setObjectName(kPinnedRowName);
    const int margin = 4;
    strip->setFixedHeight(rowBottom - rowTop + 2 * margin);
    for (QWidget *widget : row) {
        const bool hidden = widget->isHidden();
        const QRect place = widget->geometry();
        widget->setParent(strip);
        widget->setGeometry(place.translated(left, margin - rowTop));
        widget->setVisible(!hidden);
    }
    return strip;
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
        if (child == scroll || child->isWindow() || child->objectName() == kPinnedRowName)
            continue;
        const bool hidden = child->isHidden();
        const QRect place = child->geometry();
        child->setParent(page);
        child->setGeometry(place);
        child->setVisible(!hidden);
    }
    if (scroll)
        return;
    QWidget *row = pinnedRow(page);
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
