#pragma once
// Finds a window's control by its object name, as a user finds it by its caption;
// a missing control ends the test at once, naming it.

#include <QApplication>
#include <QObject>
#include <QString>
#include <QWidget>

namespace orv::test {

template <class T = QWidget>
T *control(const QObject *window, const QString &name)
{
    T *found = window->findChild<T *>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

// A top-level window of the program by its object name, shown or not; a missing one
// ends the test at once, naming it.
template <class T = QWidget>
T *topWindow(const QString &name)
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<T *>(top); found && top->objectName() == name)
            return found;
    qFatal("no window %s", qPrintable(name));
}

} // namespace orv::test
