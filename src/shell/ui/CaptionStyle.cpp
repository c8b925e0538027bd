/*
 * Implements the program's look by proxying the platform style: check boxes and option buttons get
 * fixed indicator sizes and label spacing, and every item caption is drawn through captionFlags,
 * so one too wide for its rectangle wraps.
 */
#include "CaptionStyle.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

namespace orv::shell {

namespace {

constexpr int kIndicatorSize = 13;
constexpr int kOptionIndicatorSize = 12;
constexpr int kIndicatorSpacing = 4;

} // namespace

// Flags that already ask for wrapping come back unchanged; otherwise the single line is measured,
// so a 120-pixel caption in a 100-pixel room gains Qt::TextWordWrap.
int captionFlags(const QFontMetrics &metrics, const QRect &room, int flags, const QString &text)
{
    if (flags & Qt::TextWordWrap)
        return flags;
    if (metrics.size(flags, text).width() > room.width())
        flags |= Qt::TextWordWrap;
    return flags;
}

int CaptionStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
        return kIndicatorSize;
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        return kOptionIndicatorSize;
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing:
        return kIndicatorSpacing;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

void CaptionStyle::drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                                const QString &text, QPalette::ColorRole textRole) const
{
    QProxyStyle::drawItemText(painter, rect, captionFlags(painter->fontMetrics(), rect, flags, text), palette, enabled,
                              text, textRole);
}

void installCaptionStyle()
{
    // The check keeps a second call from stacking another CaptionStyle; the new proxy wraps a
    // fresh style of the same name.
    if (!dynamic_cast<CaptionStyle *>(QApplication::style()))
        QApplication::setStyle(new CaptionStyle(QApplication::style()->name()));
}

} // namespace orv::shell
