#pragma once
// The program's look: the platform style with captions laid out as the windows were
// designed for. A caption too wide for its control breaks at spaces onto more lines
// (the designed captions rely on it: "     Add       >>>" is a two-line button), and
// check boxes and option buttons keep a 13-pixel box with the text close beside it.

#include <QProxyStyle>

namespace orv::shell {

class CaptionStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr, const QWidget *widget = nullptr) const override;
    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                      const QString &text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
};

// The flags a caption is drawn with in `room`: word wrap is added when its single line
// is wider than the room.
int captionFlags(const QFontMetrics &metrics, const QRect &room, int flags, const QString &text);

// Makes CaptionStyle, over the current style, the program's style. Needs a QApplication.
void installCaptionStyle();

} // namespace orv::shell
