#pragma once
// Small helpers that make the window's controls: a named control with its caption,
// and geometry given in twips.

#include "studio/ui/Pixels.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QWidget>

#include <type_traits>

namespace orv::studio {

template <class Control>
Control *makeControl(QWidget *parent, const QString &name, const QString &text = {})
{
    auto *control = new Control(parent);
    control->setObjectName(name);
    if constexpr (std::is_base_of_v<QAbstractButton, Control> || std::is_base_of_v<QLabel, Control>
                  || std::is_base_of_v<QLineEdit, Control>)
        control->setText(text);
    else if constexpr (std::is_base_of_v<QGroupBox, Control>)
        control->setTitle(text);
    return control;
}

inline QString indexed(const char *name, int index)
{
    return QString::fromLatin1(name) + QLatin1Char('_') + QString::number(index);
}

// Left, top, width and height designed in twips, at the given scale.
inline QRect twipsRect(double left, double top, double width, double height, double scale = 1.0)
{
    return QRect(scaledPixels(left, scale, false), scaledPixels(top, scale, true),
                 scaledPixels(width, scale, false), scaledPixels(height, scale, true));
}

inline void placeTwips(QWidget *widget, double left, double top, double width, double height, double scale = 1.0)
{
    widget->setGeometry(twipsRect(left, top, width, height, scale));
}

} // namespace orv::studio
