/*
 * Only a real change emits unsavedChanged; setting the same value again stays silent.
 */
#include "recorder/core/EditorSession.h"

namespace orv::take {

void EditorSession::setUnsaved(bool unsaved)
{
    if (unsaved == m_unsaved)
        return;
    m_unsaved = unsaved;
    emit unsavedChanged(unsaved);
}

} // namespace orv::take
