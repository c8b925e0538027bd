#include "ControlOverlap.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include <vector>

namespace orv::test {

namespace {

bool isQtPart(const QWidget *widget) { return widget->objectName().startsWith(QLatin1String("qt_")); }

// The window's own controls: those with a name, and the captions and buttons a window
// makes without one. Qt's inner parts (viewports, scroll bars of a text box, a spin
// box's line) carry none or a "qt_" one and belong to their control.
bool isControl(const QWidget *widget, const QWidget *window)
{
    if (isQtPart(widget) || !widget->isVisibleTo(window))
        return false;
    if (!widget->objectName().isEmpty())
        return true;
    const QWidget *holder = widget->parentWidget();
    const bool placedByTheWindow = holder && !isQtPart(holder) && (holder == window || !holder->objectName().isEmpty());
    return placedByTheWindow && (qobject_cast<const QLabel *>(widget) || qobject_cast<const QAbstractButton *>(widget));
}

// Two controls lie over others by design: the warning that audio is not set up covers
// the script's lines until the devices are chosen, and the open comments cell covers
// the lines below the current one.
bool isOverlay(const QWidget *widget)
{
    for (const QWidget *up = widget; up; up = up->parentWidget())
        if (up->objectName() == QLatin1String("frAudioSetupNeeded") || up->objectName() == QLatin1String("txbComments_3"))
            return true;
    return false;
}

// Where a frame lets its children be seen: below a group box's title, inside a frame's border.
QRect roomOf(const QWidget *frame)
{
    if (auto *box = qobject_cast<const QGroupBox *>(frame)) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        QRect room = box->rect();
        room.setTop(box->title().isEmpty() ? 0 : label.bottom() + 1);
        return room;
    }
    return frame->rect();
}

// The control's place in the window, cut by every frame that holds it.
QRect placeIn(const QWidget *widget, const QWidget *window)
{
    QRect place(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget *up = widget->parentWidget(); up && up != window; up = up->parentWidget())
        place &= QRect(up->mapTo(window, QPoint(0, 0)), up->size());
    return place;
}

bool holds(const QWidget *outer, const QWidget *inner)
{
    for (const QWidget *up = inner->parentWidget(); up; up = up->parentWidget())
        if (up == outer)
            return true;
    return false;
}

QString nameOf(const QWidget *widget)
{
    if (!widget->objectName().isEmpty())
        return widget->objectName();
    QString caption;
    if (auto *label = qobject_cast<const QLabel *>(widget))
        caption = label->text();
    else if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        caption = button->text();
    return QStringLiteral("%1 \"%2\"").arg(QLatin1String(widget->metaObject()->className()), caption);
}

// A frame or group box is a panel; a control that lies on it (drawn above it, outside
// it in the tree) is placed there by design, as the window's record buttons lie on the
// recorder page and in the setup page's "Test" frame. What it covers of the panel's own
// controls still counts.
bool isPanel(const QWidget *widget)
{
    const QByteArray kind = widget->metaObject()->className();
    return qobject_cast<const QGroupBox *>(widget) || kind == "QFrame" || kind == "QWidget";
}

// Whether `upper` is drawn above `lower`: Qt paints later siblings over earlier ones.
bool drawnAbove(const QWidget *upper, const QWidget *lower)
{
    for (const QWidget *a = upper; a; a = a->parentWidget()) {
        for (const QWidget *b = lower; b; b = b->parentWidget()) {
            if (a->parentWidget() && a->parentWidget() == b->parentWidget()) {
                const QObjectList &siblings = a->parentWidget()->children();
                return siblings.indexOf(a) > siblings.indexOf(b);
            }
        }
    }
    return false;
}

bool liesOnPanel(const QWidget *control, const QWidget *panel)
{
    return isPanel(panel) && drawnAbove(control, panel);
}

QString stickingOut(const QWidget *control, const QWidget *window)
{
    const QWidget *frame = control->parentWidget();
    if (!frame || frame == window || frame->objectName().isEmpty() || isQtPart(frame))
        return {};
    const QRect room = roomOf(frame);
    const QRect place = control->geometry();
    if (place.isEmpty() || room.adjusted(-1, -1, 1, 1).contains(place))
        return {};
    return QStringLiteral("%1 sticks out of %2 by %3,%4,%5,%6")
        .arg(nameOf(control), nameOf(frame))
        .arg(qMax(0, room.left() - place.left()))
        .arg(qMax(0, room.top() - place.top()))
        .arg(qMax(0, place.right() - room.right()))
        .arg(qMax(0, place.bottom() - room.bottom()));
}

} // namespace

QStringList overlappingControls(const QWidget *window)
{
    std::vector<std::pair<const QWidget *, QRect>> controls;
    for (const QWidget *widget : window->findChildren<QWidget *>())
        if (isControl(widget, window))
            controls.emplace_back(widget, placeIn(widget, window));

    QStringList faults;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const auto &[a, aPlace] = controls[i];
        if (QString out = stickingOut(a, window); !out.isEmpty())
            faults << out;
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const auto &[b, bPlace] = controls[j];
            const QRect shared = aPlace & bPlace;
            // One pixel is the grid of the designed positions (15 twips): neighbours
            // drawn a pixel into each other hide nothing of each other.
            if (shared.width() <= 1 || shared.height() <= 1 || holds(a, b) || holds(b, a) || isOverlay(a) || isOverlay(b)
                || liesOnPanel(a, b) || liesOnPanel(b, a))
                continue;
            faults << QStringLiteral("%1 overlaps %2 by %3x%4")
                          .arg(nameOf(a), nameOf(b))
                          .arg(shared.width())
                          .arg(shared.height());
        }
    }
    return faults;
}

} // namespace orv::test
