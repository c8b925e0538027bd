#include "ClosingRow.h"

#include <QEvent>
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

bool endsTheWindow(const QWidget *widget)
{
    static const QStringList names{
        QStringLiteral("cbClose"),         QStringLiteral("cbOK"),              QStringLiteral("cbSave"),
        QStringLiteral("cbCancel"),        QStringLiteral("cbScriptClose"),     QStringLiteral("cbSaveSetupData"),
        QStringLiteral("cbCancelSetupData"), QStringLiteral("cbEditorClose")};
    return qobject_cast<const QPushButton *>(widget) && names.contains(widget->objectName());
}

const QWidget *lowestClosingButton(const QWidget *page)
{
    const QWidget *lowest = nullptr;
    for (const QWidget *widget : page->findChildren<QWidget *>())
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

// A control moved into a strip, and where it came from.
struct Moved {
    QPointer<QWidget> widget;
    QPointer<QWidget> from;
    QRect place;
};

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

// A row kept in a strip: its holder and the controls in it.
struct KeptRow {
    QPointer<QWidget> holder;
    std::vector<Moved> moved;
};

// Moves the row (controls of one frame) into the strip at the same distance from
// `origin`'s left edge, or, given a width, as far left as it takes to end within it.
KeptRow moveRow(const std::vector<QWidget *> &row, const QWidget *origin, QWidget *strip, int width = 0)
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
    KeptRow kept{new RowHolder(row.front()->parentWidget(), strip), {}};
    kept.holder->setGeometry(0, 0, right - shift + kMargin, bottom - top + 2 * kMargin);
    kept.holder->show();
    for (QWidget *widget : row) {
        const int left = widget->parentWidget()->mapTo(origin, QPoint()).x() - shift;
        kept.moved.push_back({widget, widget->parentWidget(), widget->geometry()});
        const bool hidden = widget->isHidden();
        widget->setParent(kept.holder);
        widget->setGeometry(kept.moved.back().place.translated(left, kMargin - top));
        widget->setVisible(!hidden);
    }
    strip->setFixedHeight(bottom - top + 2 * kMargin);
    return kept;
}

QWidget *newStrip()
{
    auto *strip = new QWidget;
    strip->setObjectName(QString::fromLatin1(kClosingRowName));
    return strip;
}

// A window laid out by a layout: the part of the page's layout that holds the button
// moves, whole, into the strip.
QWidget *takeLaidOutPart(QWidget *page, QWidget *holder)
{
    QLayout *pageLayout = page->layout();
    while (holder && holder != page && (!pageLayout || pageLayout->indexOf(holder) < 0))
        holder = holder->parentWidget();
    if (!holder || holder == page)
        return nullptr;
    pageLayout->removeWidget(holder);
    QWidget *strip = newStrip();
    (new QVBoxLayout(strip))->addWidget(holder);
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
        m_row = moveRow(rowBeside(button), m_content, m_strip, m_strip->parentWidget()->width());
        m_strip->show();
    }

    void unpin()
    {
        for (const Moved &moved : m_row.moved) {
            if (!moved.widget || !moved.from)
                continue;
            const bool hidden = moved.widget->isHidden();
            moved.widget->setParent(moved.from);
            moved.widget->setGeometry(moved.place);
            moved.widget->setVisible(!hidden);
        }
        delete m_row.holder.data();
        m_row = {};
        m_page = nullptr;
        m_strip->hide();
    }

    QWidget *m_content;
    QWidget *m_strip;
    QPointer<QWidget> m_page;
    KeptRow m_row;
};

} // namespace

QWidget *takeClosingRow(QWidget *page)
{
    const QWidget *button = lowestClosingButton(page);
    if (!button)
        return nullptr;
    if (laidOut(button))
        return takeLaidOutPart(page, button->parentWidget());
    QWidget *strip = newStrip();
    moveRow(rowBeside(button), page, strip);
    return strip;
}

void keepPageRowsIn(QWidget *content, QWidget *strip)
{
    strip->setObjectName(QString::fromLatin1(kClosingRowName));
    strip->hide();
    new PageRows(content, strip);
}

} // namespace orv::shell
