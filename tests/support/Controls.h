#pragma once
// Finds a window's control by its object name, as a user finds it by its caption;
// a missing control ends the test at once, naming it.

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

} // namespace orv::test
