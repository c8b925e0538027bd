#pragma once
// The window kit: a named control with its caption, geometry given in twips, and
// option arrays named name_index. Every window makes its controls with these.

#include "widgets/Pixels.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QRect>
#include <QRadioButton>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <type_traits>

namespace orv::widgets {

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

// A named control with its text, placed in twips at the design scale.
template <class Control>
Control *placedControl(QWidget *parent, const QString &name, const QString &text, int left, int top, int width,
                       int height)
{
    auto *control = makeControl<Control>(parent, name, text);
    placeTwips(control, left, top, width, height);
    return control;
}

// Options name_0 .. name_N-1 with their captions, not yet placed.
inline QList<QRadioButton *> makeOptions(QWidget *parent, const QString &name, const QStringList &captions)
{
    QList<QRadioButton *> options;
    for (int i = 0; i < captions.size(); ++i)
        options << makeControl<QRadioButton>(parent, name + QLatin1Char('_') + QString::number(i), captions[i]);
    return options;
}

// The same options, each placed at the twips rectangle its index gives.
inline QList<QRadioButton *> placedOptions(QWidget *parent, const QString &name, const QStringList &captions,
                                           const std::function<QRect(int)> &twipsPlace)
{
    const QList<QRadioButton *> options = makeOptions(parent, name, captions);
    for (int i = 0; i < options.size(); ++i) {
        const QRect place = twipsPlace(i);
        placeTwips(options[i], place.x(), place.y(), place.width(), place.height());
    }
    return options;
}

// A titled frame, a list, a label and option groups placed in twips at the design scale,
// as the setup page lays them out.
inline QGroupBox *twipsGroup(QWidget *parent, const char *name, const char *title, int left, int top, int width,
                             int height)
{
    auto *box = makeControl<QGroupBox>(parent, QString::fromLatin1(name), QString::fromLatin1(title));
    placeTwips(box, left, top, width, height);
    return box;
}

inline QComboBox *twipsComboBox(QWidget *parent, const char *name, bool editable, const QStringList &items, int left,
                                int top, int width)
{
    auto *box = makeControl<QComboBox>(parent, QString::fromLatin1(name));
    box->setEditable(editable);
    box->addItems(items);
    placeTwips(box, left, top, width, 330);
    return box;
}

inline void twipsLabel(QWidget *parent, const char *text, int left, int top, int width, const char *name = "")
{
    placeTwips(makeControl<QLabel>(parent, QString::fromLatin1(name), QString::fromLatin1(text)), left, top, width, 255);
}

// Options name_0 .. name_N-1, in columns of perColumn rows.
template <size_t N>
void twipsOptions(std::array<QRadioButton *, N> &group, QWidget *parent, const char *name,
                  const std::array<const char *, N> &captions, int left, int top, int width, int rowStep,
                  int perColumn = int(N))
{
    for (size_t i = 0; i < N; ++i) {
        group[i] = makeControl<QRadioButton>(parent, indexed(name, int(i)), QString::fromLatin1(captions[i]));
        const int column = int(i) / perColumn;
        placeTwips(group[i], left + column * width, top + (int(i) % perColumn) * rowStep, width, 255);
    }
}

// A borderless holder, so that option groups sharing a frame exclude only each other.
inline QWidget *twipsHolder(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *holder = makeControl<QWidget>(parent, QString::fromLatin1(name));
    placeTwips(holder, left, top, width, height);
    return holder;
}

} // namespace orv::widgets
