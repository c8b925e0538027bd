#pragma once
// The controls the button patterns switch, resolved once when the window is built: a
// pattern then flips them by pointer, and a name that no control answers to is a
// failure at start-up instead of a step silently skipped.

#include "base/Result.h"

#include <QObject>

#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

class QWidget;

namespace orv::audio {

struct ControlDecision;

class PatternTargets : public QObject {
    Q_OBJECT
public:
    using Lookup = std::function<QWidget *(const std::string &name)>;
    using Named = std::pair<const char *, QWidget *>;
    // The control of that name in an owner's table of its controls; none when it has none.
    static QWidget *named(std::span<const Named> controls, const std::string &name);

    // The window's table, made on first use; it goes with the window.
    static PatternTargets &of(QWidget &window);

    // Finds every name through `lookup`; the reason names the first one it finds nothing for.
    Status resolve(const std::vector<std::string> &names, const Lookup &lookup);
    // Flips the resolved controls. A decision for a control never resolved is a fault
    // of the program and ends it, naming the control.
    void apply(const std::vector<ControlDecision> &decisions) const;

private:
    explicit PatternTargets(QObject *parent) : QObject(parent) {}

    std::map<std::string, QWidget *> m_controls;
};

// The controls the recorder page's patterns switch, and the editor page's (its save
// controls included).
std::vector<std::string> recorderPatternControls();
std::vector<std::string> editorPatternControls();

} // namespace orv::audio
