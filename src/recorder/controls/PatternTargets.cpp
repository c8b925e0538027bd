/*
 * Maps the control names used by the button patterns to the window's widgets and applies the
 * patterns' decisions to them. Each window gets one PatternTargets, created on demand as its
 * child. resolve must enter every name before apply, and apply ends the program on any name it
 * lacks.
 */
#include "recorder/controls/PatternTargets.h"

#include "audio/controls/ButtonPatterns.h"
#include "shell/core/ErrorLog.h"

#include <QWidget>

namespace orv::audio {

namespace {

std::vector<std::string> slotControls(const std::vector<PatternSlot> &positions)
{
    std::vector<std::string> names;
    for (const PatternSlot &slot : positions)
        names.emplace_back(slot.control);
    return names;
}

} // namespace

PatternTargets &PatternTargets::of(QWidget &window)
{
    // The search covers direct children only; a newly made object is owned by the window.
    if (auto *targets = window.findChild<PatternTargets *>(QString(), Qt::FindDirectChildrenOnly))
        return *targets;
    return *new PatternTargets(&window);
}

QWidget *PatternTargets::named(std::span<const Named> controls, const std::string &name)
{
    // The first entry with a matching name wins, and nullptr comes back when none matches.
    for (const auto &[controlName, control] : controls)
        if (name == controlName)
            return control;
    return nullptr;
}

Status PatternTargets::resolve(const std::vector<std::string> &names, const Lookup &lookup)
{
    // Resolving stops at the first missing control; names resolved before it stay in the map, and
    // a repeated name overwrites its entry.
    for (const std::string &name : names) {
        QWidget *control = lookup(name);
        if (!control)
            return fail(QStringLiteral("the button patterns name the control %1, which the window lacks")
                            .arg(QString::fromStdString(name)));
        m_controls[name] = control;
    }
    return Status::success();
}

void PatternTargets::apply(const std::vector<ControlDecision> &decisions) const
{
    for (const ControlDecision &decision : decisions) {
        const auto found = m_controls.find(decision.control);
        if (found == m_controls.end())
            ORV_FATAL("PatternTargets.apply: ", QStringLiteral("the control %1 was never resolved")
                                                    .arg(QString::fromStdString(decision.control)));
        // A decision changes only the properties it sets, so an unset visible or enabled leaves
        // the control as it is.
        if (decision.visible)
            found->second->setVisible(*decision.visible);
        if (decision.enabled)
            found->second->setEnabled(*decision.enabled);
    }
}

std::vector<std::string> recorderPatternControls()
{
    return slotControls(recorderPatternSlots());
}

std::vector<std::string> editorPatternControls()
{
    std::vector<std::string> names = slotControls(editorPatternSlots());
    // Adding the controls that decideEditorEdited(true) touches means apply finds them resolved
    // after an edit; a repeated name is harmless in resolve.
    for (const ControlDecision &decision : decideEditorEdited(true))
        names.push_back(decision.control);
    return names;
}

} // namespace orv::audio
