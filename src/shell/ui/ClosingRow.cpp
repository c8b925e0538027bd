#include "ClosingRow.h"

#include <QEvent>
#include <QGridLayout>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <vector>

namespace orv::shell {

const char *const kClosingRowName = "screenFitPinnedRow";

namespace {

const int kMargin = 4;
const int kGap = 6;
const char *const kMainActionProperty = "screenFitMainAction";
const QString kKeptRowName = QStringLiteral("screenFitKeptRow");

bool endsTheWindow(const QWidget *widget)
{
    static const QStringList names{
        QStringLiteral("cbClose"),         QStringLiteral("cbOK"),              QStringLiteral("cbSave"),
        QStringLiteral("cbCancel"),        QStringLiteral("cbScriptClose"),     QStringLiteral("cbSaveSetupData"),
        QStringLiteral("cbCancelSetupData"), QStringLiteral("cbEditorClose")};
    return qobject_cast<const QPushButton *>(widget) && names.contains(widget->objectName());
}

QWidget *lowestClosingButton(const QWidget *page)
{
    QWidget *lowest = nullptr;
    for (QWidget *widget : page->findChildren<QWidget *>())
        if (endsTheWindow(widget) && (!lowest || widget->mapTo(page, QPoint()).y() > lowest->mapTo(page, QPoint()).y()))
            lowest = widget;
    return lowest;
}

bool laidOut(const QWidget *widget)
{
    const QWidget *holder = widget->parentWidget();
    return holder && holder->layout() && holder->layout()->indexOf(const_cast<QWidget *>(widget)) >= 0;
}

// The controls beside a button: those sharing its height band, no more than a button's
// height above or below it (not a list that runs the window's height).
std::vector<QWidget *> rowBeside(const QWidget *button)
{
    const int top = button->y();
    const int bottom = top + button->height();
    const int reach = button->height();
    std::vector<QWidget *> row;
    for (QWidget *sibling : button->parentWidget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        const int siblingBottom = sibling->y() + sibling->height();
        if (sibling->y() < bottom && siblingBottom > top && sibling->y() >= top - reach && siblingBottom <= bottom + reach)
            row.push_back(sibling);
    }
    return row;
}

std::vector<QWidget *> mainActionsOf(const QWidget *page, const QWidget *besides)
{
    std::vector<QWidget *> actions;
    for (QWidget *widget : page->findChildren<QWidget *>())
        if (widget != besides && widget->property(kMainActionProperty).toBool())
            actions.push_back(widget);
    return actions;
}

// A control moved into a strip, where it came from, and its height in the strip.
struct Moved {
    QPointer<QWidget> widget;
    QPointer<QWidget> from;
    QRect place;
    int stripTop = 0;
};

// Moves `widget` into `strip` at `place`, shown or hidden as it was.
Moved moveInto(QWidget *widget, QWidget *strip, const QRect &place)
{
    Moved moved{widget, widget->parentWidget(), widget->geometry(), place.y()};
    const bool hidden = widget->isHidden();
    widget->setParent(strip);
    widget->setGeometry(place);
    widget->setVisible(!hidden);
    return moved;
}

// Holds in the strip the controls moved out of one frame, and is enabled exactly while
// that frame is: a control that its frame disables (a page's closing buttons while it
// plays or records) is disabled below the scrolled part too, and keeps its own state.
class RowHolder : public QWidget {
public:
    RowHolder(QWidget *frame, QWidget *strip) : QWidget(strip), m_frame(frame)
    {
        frame->installEventFilter(this);
        setEnabled(frame->isEnabled());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_frame && event->type() == QEvent::EnabledChange)
            setEnabled(m_frame->isEnabled());
        return false;
    }

private:
    QPointer<QWidget> m_frame;
};

// Puts a moved control back where it came from, shown or hidden as it is now; a holder
// left empty goes.
void moveBack(const Moved &moved)
{
    auto *holder = dynamic_cast<RowHolder *>(moved.widget->parentWidget());
    const bool hidden = moved.widget->isHidden();
    moved.widget->setParent(moved.from);
    moved.widget->setGeometry(moved.place);
    moved.widget->setVisible(!hidden);
    if (holder && holder->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty())
        holder->deleteLater();
}

// Moves the row (controls of one frame) into a holder in the strip at the same distance
// from `origin`'s left edge, or, given a width, as far left as it takes to end within it.
std::vector<Moved> moveRow(const std::vector<QWidget *> &row, const QWidget *origin, QWidget *strip, int width = 0)
{
    int top = INT_MAX;
    int bottom = INT_MIN;
    for (const QWidget *widget : row) {
        top = std::min(top, widget->y());
        bottom = std::max(bottom, widget->y() + widget->height());
    }
    int right = 0;
    for (const QWidget *widget : row)
        right = std::max(right, widget->parentWidget()->mapTo(origin, QPoint()).x() + widget->x() + widget->width());
    const int shift = width > 0 ? std::max(0, right - width + kMargin) : 0;
    auto *holder = new RowHolder(row.front()->parentWidget(), strip);
    holder->setGeometry(0, 0, right - shift + kMargin, bottom - top + 2 * kMargin);
    holder->show();
    std::vector<Moved> moved;
    for (QWidget *widget : row) {
        const int left = widget->parentWidget()->mapTo(origin, QPoint()).x() - shift;
        moved.push_back(moveInto(widget, holder, widget->geometry().translated(left, kMargin - top)));
    }
    strip->setFixedHeight(bottom - top + 2 * kMargin);
    return moved;
}

int leftIn(const QWidget *origin, const QWidget *widget)
{
    return widget->parentWidget()->mapTo(origin, QPoint()).x() + widget->x();
}

// The main actions and the closing button in one line: the closing button keeps its
// distance from `origin`'s left edge, and so does each action that overlaps nothing
// placed before it (the rightmost first); one that would lies just left of the line.
std::vector<Moved> moveBeside(QWidget *closing, std::vector<QWidget *> actions, const QWidget *origin, QWidget *strip)
{
    std::sort(actions.begin(), actions.end(),
              [origin](const QWidget *a, const QWidget *b) { return leftIn(origin, a) > leftIn(origin, b); });
    std::vector<std::pair<QWidget *, int>> line{{closing, leftIn(origin, closing)}};
    for (QWidget *action : actions) {
        int left = leftIn(origin, action);
        int lineLeft = INT_MAX;
        bool overlaps = false;
        for (const auto &[placed, placedLeft] : line) {
            lineLeft = std::min(lineLeft, placedLeft);
            overlaps = overlaps || (left < placedLeft + placed->width() && placedLeft < left + action->width());
        }
        line.emplace_back(action, overlaps ? lineLeft - kGap - action->width() : left);
    }
    int lineLeft = INT_MAX;
    int height = 0;
    for (const auto &[widget, left] : line) {
        lineLeft = std::min(lineLeft, left);
        height = std::max(height, widget->height());
    }
    const int shift = std::max(0, kMargin - lineLeft);
    std::vector<Moved> moved;
    for (const auto &[widget, left] : line)
        moved.push_back(moveInto(widget, strip, QRect(QPoint(left + shift, kMargin), widget->size())));
    strip->setFixedHeight(height + 2 * kMargin);
    return moved;
}

// A window's strip placed by hand: what it moved there, so that a window that builds its
// controls anew can have them taken again, and a control the window moves up or down
// (the batch window's Close after a run) stays in the strip's line.
class KeptRow : public QObject {
public:
    explicit KeptRow(QWidget *strip) : QObject(strip) { setObjectName(kKeptRowName); }

    void keep(std::vector<Moved> moved)
    {
        m_moved = std::move(moved);
        for (const Moved &each : m_moved)
            each.widget->installEventFilter(this);
    }

    // Back where each came from; one whose place is gone goes with it.
    void putBack()
    {
        for (const Moved &each : m_moved) {
            if (!each.widget)
                continue;
            each.widget->removeEventFilter(this);
            if (each.from)
                moveBack(each);
            else
                delete each.widget;
        }
        m_moved.clear();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Move)
            return false;
        for (const Moved &each : m_moved)
            if (each.widget == watched && each.widget->y() != each.stripTop)
                each.widget->move(each.widget->x(), each.stripTop);
        return false;
    }

private:
    std::vector<Moved> m_moved;
};

std::vector<Moved> moveRowOf(QWidget *page, QWidget *closing, QWidget *strip)
{
    std::vector<QWidget *> actions = mainActionsOf(page, closing);
    return actions.empty() ? moveRow(rowBeside(closing), page, strip) : moveBeside(closing, actions, page, strip);
}

// A laid-out window: its main actions join the closing button's line of its layout, in
// the free cell nearest before it (a grid) or just before it (a box), right-aligned.
void joinLaidOutLine(QWidget *closing, const std::vector<QWidget *> &actions)
{
    QLayout *layout = closing->parentWidget()->layout();
    auto *line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->addStretch();
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(closing), &row, &column, &rows, &columns);
        int free = column - 1;
        while (free >= 0 && grid->itemAtPosition(row, free))
            --free;
        if (free >= 0)
            grid->addLayout(line, row, free);
        else
            grid->addLayout(line, grid->rowCount(), 0, 1, -1);
    } else if (auto *box = qobject_cast<QBoxLayout *>(layout)) {
        box->insertLayout(box->indexOf(closing), line);
    } else {
        delete line;
        return;
    }
    for (QWidget *action : actions) {
        const bool hidden = action->isHidden();
        line->addWidget(action); // leaves the layout it was in
        action->setVisible(!hidden);
    }
}

QWidget *newStrip()
{
    auto *strip = new QWidget;
    strip->setObjectName(QString::fromLatin1(kClosingRowName));
    return strip;
}

// A window laid out by a layout: the part of the page's layout that holds the button
// moves, whole, into the strip, and the main actions join the button there.
QWidget *takeLaidOutPart(QWidget *page, QWidget *closing)
{
    QWidget *holder = closing->parentWidget();
    QLayout *pageLayout = page->layout();
    while (holder && holder != page && (!pageLayout || pageLayout->indexOf(holder) < 0))
        holder = holder->parentWidget();
    if (!holder || holder == page)
        return nullptr;
    pageLayout->removeWidget(holder);
    QWidget *strip = newStrip();
    (new QVBoxLayout(strip))->addWidget(holder);
    joinLaidOutLine(closing, mainActionsOf(page, closing));
    return strip;
}

// Watches the frame's pages: the row of the shown one lies in the strip.
class PageRows : public QObject {
public:
    PageRows(QWidget *content, QWidget *strip) : QObject(strip), m_content(content), m_strip(strip)
    {
        // A page may build its controls only when first shown: each is asked then.
        for (QWidget *page : content->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            page->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *page = static_cast<QWidget *>(watched);
        // After the page's own show steps, which may still place its controls.
        if (event->type() == QEvent::Show)
            QTimer::singleShot(0, this, [this, page = QPointer<QWidget>(page)] {
                if (page && page->isVisible())
                    pin(page);
            });
        else if (event->type() == QEvent::Hide && m_page == page)
            unpin();
        return false;
    }

private:
    // Only a page with a closing row takes the strip: a record button or meter shown on
    // the window leaves the shown page's row where it is.
    void pin(QWidget *page)
    {
        const QWidget *button = lowestClosingButton(page);
        if (!button || page == m_page)
            return;
        unpin();
        m_page = page;
        m_moved = moveRow(rowBeside(button), m_content, m_strip, m_strip->parentWidget()->width());
        m_strip->show();
    }

    void unpin()
    {
        for (const Moved &moved : m_moved)
            if (moved.widget && moved.from)
                moveBack(moved);
        m_moved.clear();
        m_page = nullptr;
        m_strip->hide();
    }

    QWidget *m_content;
    QWidget *m_strip;
    QPointer<QWidget> m_page;
    std::vector<Moved> m_moved;
};

} // namespace

void markMainAction(QWidget *button) { button->setProperty(kMainActionProperty, true); }

QWidget *takeClosingRow(QWidget *page)
{
    QWidget *button = lowestClosingButton(page);
    if (!button)
        return nullptr;
    if (laidOut(button))
        return takeLaidOutPart(page, button);
    QWidget *strip = newStrip();
    (new KeptRow(strip))->keep(moveRowOf(page, button, strip));
    return strip;
}

void retakeClosingRow(QWidget *window, QWidget *page)
{
    auto *strip = window->findChild<QWidget *>(QString::fromLatin1(kClosingRowName), Qt::FindDirectChildrenOnly);
    auto *row = strip ? dynamic_cast<KeptRow *>(strip->findChild<QObject *>(kKeptRowName, Qt::FindDirectChildrenOnly))
                      : nullptr;
    if (!row)
        return;
    row->putBack();
    if (QWidget *button = lowestClosingButton(page))
        row->keep(moveRowOf(page, button, strip));
}

void keepPageRowsIn(QWidget *content, QWidget *strip)
{
    strip->setObjectName(QString::fromLatin1(kClosingRowName));
    strip->hide();
    new PageRows(content, strip);
}

} // namespace orv::shell
