/*
 * Records each child control's hidden and self-disabled flags once, then sets them again on
 * demand.
 */
#include "widgets/DesignedStates.h"

namespace orv::widgets {

void DesignedStates::take(QWidget &window)
{
    m_states.clear();
    takeChildren(window);
}

void DesignedStates::takeChildren(const QWidget &parent)
{
    for (QWidget *child : parent.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // A child window is skipped with everything under it, since the recursion does not enter
        // it.
        if (child->isWindow())
            continue;
        // WA_ForceDisabled is set only by disabling the control itself, so a control disabled only
        // through its parent is not stored as disabled.
        m_states.append({child, child->isHidden(), child->testAttribute(Qt::WA_ForceDisabled)});
        takeChildren(*child);
    }
}

void DesignedStates::give() const
{
    for (const State &state : m_states) {
        // QPointer is null once the control has been deleted, and that entry is skipped.
        if (!state.control)
            continue;
        state.control->setHidden(state.hidden);
        state.control->setEnabled(!state.disabled);
    }
}

} // namespace orv::widgets
