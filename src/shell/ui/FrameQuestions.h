#pragma once
// What the program asks before a way out of the current work (the quit, the desktop
// session's end, another script, the batch window), so that nothing the user made
// leaves without the user's choice.

#include "FrameLinks.h"

#include <QString>

class QWidget;

namespace orv::shell {

// The question texts of each way out.
namespace leaving {
QString quitting();
QString importing();
QString openingBatch();
} // namespace leaving

// An unsaved edit on the editor page: "Edit Not Saved!" with Yes (save, and ask again
// while a save is refused), No (go on without it) and Cancel (stay). Returns true when
// the way out may go on. Without `mayCancel` there is no "Cancel".
bool settleUnsavedEdit(QWidget *parent, const UnsavedEditLink &link, const QString &question,
                       bool mayCancel = true);

// A recording that waits for its save, asked about as an unsaved edit is: "Save" tries
// again (and asks again when the save is refused), "Discard" drops it, "Cancel" stays.
// Returns true when the way out may go on. Without `mayCancel` (the program ends
// whatever is answered) there is no "Cancel".
bool settleWaitingRecording(QWidget *parent, const WaitingRecordingLink &link, const QString &question,
                            bool mayCancel = true);

} // namespace orv::shell
