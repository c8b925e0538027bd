#pragma once
// Whether each control of a window is shown and enabled as the window's design has it,
// taken once the window is built and given back each time the window loads again: a
// window kept while the program runs starts every use from its design, whatever the
// last use left disabled or hidden.

#include <QList>
#include <QPointer>
#include <QWidget>

namespace orv::widgets {

class DesignedStates {
public:
    // Takes the states of every control of `window`, down to the windows it holds (a
    // picker it owns keeps its own).
    void take(QWidget &window);
    // Gives every control taken its designed states again.
    void give() const;

private:
    struct State {
        QPointer<QWidget> control;
        bool hidden = false;
        bool disabled = false;   // disabled itself, not through its frame
    };
    void takeChildren(const QWidget &parent);

    QList<State> m_states;
};

} // namespace orv::widgets
