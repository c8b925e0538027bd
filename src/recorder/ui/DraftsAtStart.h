#pragma once
// The program's start deals with the drafts a cut-off save left in the project folder
// before the main window shows a line, so the line shows the take that is in place and
// its Duration; once the window is up, one box names what was put in place or kept.
// The first save into another folder names what it found there in the same box.

#include "recorder/core/TakeDrafts.h"

class QWidget;
namespace orv::shell { class SettingsDb; }

namespace orv::audio {

class DraftsAtStart {
public:
    // Deals with the drafts in the stored project folder. A folder that cannot be
    // found is left to the start's own check of it.
    void recover(const shell::SettingsDb &db);
    // Names what was put in place or kept, once.
    void tell(QWidget *parent);

private:
    take::DraftRecovery m_found;
};

// The "Takes Recovered" box naming what was put in place or kept (titled for the
// Duration where only a waiting Duration is named); nothing when there is nothing to name.
// Then, once a run, the box naming a folder met without file locks.
void tellRecoveredDrafts(QWidget *parent, const take::DraftRecovery &found);

} // namespace orv::audio
