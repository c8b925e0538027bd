/*
 * Lists the captions of a window's visible controls that do not fit the room their control gives
 * them. For each control that can be seen, roomsOf picks a measurer by the control's kind (button,
 * label, group box, header, tab bar), and each measurer gives the caption, the size it needs and
 * the size it has. clippedCaptions reports every room whose needed width or height is larger than
 * what it has, in the form "window/control: "caption" needs WxH, has WxH".
 */
#include "CaptionFit.h"

#include "shell/ui/CaptionStyle.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextDocument>

#include <climits>

namespace orv::test {

namespace {

// One caption with the size it needs and the size its control gives it.
struct Room {
    QString caption;
    QSize needs;
    QSize has;
};

QSize textSize(const QFont &font, const QString &text)
{
    // One line measured, with a mnemonic "&" hidden as it is when drawn.
    return QFontMetrics(font).size(Qt::TextShowMnemonic, text);
}

// The caption's size as the program's style lays it out in `room`: on more lines when
// one line is too wide.
QSize drawnSize(const QFont &font, QString text, const QRect &room, int flags)
{
    // Spaces at the end show nothing: they may run past the edge.
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    const QFontMetrics metrics(font);
    // The shell's captionFlags decide wrapping as the program draws it; the caption is measured
    // within the room's width with unlimited height, so wrapped lines show up as extra height.
    flags = shell::captionFlags(metrics, room, flags, text);
    return metrics.boundingRect(QRect(0, 0, room.width(), INT_MAX), flags, text).size();
}

QStyleOptionButton buttonOption(const QAbstractButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    return option;
}

QRect contentsOf(const QAbstractButton *button)
{
    const QStyleOptionButton option = buttonOption(button);
    // A check box, a radio button and a push button each ask the style for their own text area.
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox *>(button))
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton *>(button))
        element = QStyle::SE_RadioButtonContents;
    QRect room = button->style()->subElementRect(element, &option, button);
    if (!button->icon().isNull())
        room.setLeft(room.left() + button->iconSize().width() + 4);
    return room;
}

std::vector<Room> buttonRooms(const QAbstractButton *button)
{
    if (button->text().isEmpty())
        return {};
    const QRect room = contentsOf(button);
    return {{button->text(), drawnSize(button->font(), button->text(), room, Qt::TextShowMnemonic), room.size()}};
}

std::vector<Room> labelRooms(const QLabel *label)
{
    const QString text = label->text();
    // A label showing a pixmap has no caption to measure.
    if (text.isEmpty() || !label->pixmap().isNull())
        return {};
    const int margin = label->margin();
    QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    int indent = label->indent();
    // A negative indent on a framed label becomes half the width of an "x".
    if (indent < 0 && label->frameWidth() > 0)
        indent = QFontMetrics(label->font()).horizontalAdvance(QLatin1Char('x')) / 2;
    if (indent > 0)
        room.setWidth(room.width() - indent);
    QString plain = text;
    // Rich text is measured as the plain text it shows.
    if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument document;
        document.setHtml(text);
        plain = document.toPlainText();
    }
    // A label shows "&" as it is unless it names a buddy.
    const int flags = label->buddy() ? Qt::TextShowMnemonic : 0;
    const QSize needs = drawnSize(label->font(), plain, room, flags | (label->wordWrap() ? Qt::TextWordWrap : 0));
    return {{plain, needs, room.size()}};
}

std::vector<Room> groupBoxRooms(const QGroupBox *box)
{
    if (box->title().isEmpty())
        return {};
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = box->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box->isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (box->isFlat())
        option.features |= QStyleOptionFrame::Flat;
    const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    const QSize needs = textSize(box->font(), box->title());
    // The room runs from the title's left edge to the box's right edge and is as tall as the title
    // area.
    return {{box->title(), needs, QSize(box->width() - label.left(), label.height())}};
}

std::vector<Room> headerRooms(const QHeaderView *header)
{
    std::vector<Room> rooms;
    const QAbstractItemModel *model = header->model();
    if (!model)
        return rooms;
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section))
            continue;
        const QString text = model->headerData(section, header->orientation(), Qt::DisplayRole).toString();
        if (text.isEmpty())
            continue;
        QFont font = header->font();
        // A section's own font from the model is used in place of the header's font.
        if (const QVariant styled = model->headerData(section, header->orientation(), Qt::FontRole); styled.isValid())
            font = styled.value<QFont>();
        QSize needs = textSize(font, text);
        // The header margin is added on both sides of the text.
        needs.rwidth() += 2 * margin;
        // A horizontal section has its width and the header's height; a vertical one has the
        // header's width and its own height.
        const QSize has(header->orientation() == Qt::Horizontal ? header->sectionSize(section) : header->width(),
                        header->orientation() == Qt::Horizontal ? header->height() : header->sectionSize(section));
        rooms.push_back({text, needs, has});
    }
    return rooms;
}

std::vector<Room> tabRooms(const QTabBar *bar)
{
    std::vector<Room> rooms;
    const int padding = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
    for (int tab = 0; tab < bar->count(); ++tab) {
        QSize needs = textSize(bar->font(), bar->tabText(tab));
        // The tab's horizontal space is added once to the text's width.
        needs.rwidth() += padding;
        rooms.push_back({bar->tabText(tab), needs, bar->tabRect(tab).size()});
    }
    return rooms;
}

std::vector<Room> roomsOf(const QWidget *widget)
{
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return buttonRooms(button);
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return labelRooms(label);
    if (auto *box = qobject_cast<const QGroupBox *>(widget))
        return groupBoxRooms(box);
    if (auto *header = qobject_cast<const QHeaderView *>(widget))
        return headerRooms(header);
    if (auto *bar = qobject_cast<const QTabBar *>(widget))
        return tabRooms(bar);
    return {};
}

QString sizeText(QSize size) { return QStringLiteral("%1x%2").arg(size.width()).arg(size.height()); }

// A control counts when a user can see it: shown, and not wholly outside the window.
bool seen(const QWidget *widget, const QWidget *window)
{
    // An empty visible region leaves out controls wholly covered or outside the window.
    return widget->isVisibleTo(window) && !widget->visibleRegion().isEmpty();
}

} // namespace

QStringList clippedCaptions(const QWidget *window)
{
    QStringList clipped;
    // findChildren searches every descendant, not only direct children.
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        if (!seen(widget, window))
            continue;
        for (const Room &room : roomsOf(widget)) {
            if (room.needs.width() <= room.has.width() && room.needs.height() <= room.has.height())
                continue;
            // A control with no object name is named by its class.
            const QString name = widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                                : widget->objectName();
            clipped << QStringLiteral("%1/%2: \"%3\" needs %4, has %5")
                           .arg(window->objectName(), name, room.caption, sizeText(room.needs), sizeText(room.has));
        }
    }
    return clipped;
}

} // namespace orv::test
