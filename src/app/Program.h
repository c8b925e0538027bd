#pragma once
// The running program's windows and how the frame reaches them: the main window with
// its audio half, and the import window.

#include "shell/ui/FrameLinks.h"

#include <QString>

#include <memory>

namespace orv::shell { class SettingsDb; class ProgramPlace; }
namespace orv::rename { class frmRenameWiz; }
namespace orv::import { class frmImport; class ScriptDocuments; }
namespace orv::batch { class frmBatchProcessor; }
namespace orv::session { class LineSession; }
namespace orv::studio { class frmMain; }
namespace orv::audio { class RecorderPage; class DraftsAtStart; }

namespace orv::app {

class ImportPort;

// Listing the sound devices is the longest step of the start-up: started before Qt, it
// runs on the audio thread while Qt connects to the display and the windows are built,
// and the device lists wait only for what is left of it.
void listSoundDevicesEarly();

class Program {
public:
    Program();
    ~Program();

    // What the frame calls; the main window is created by the frame's start-up.
    shell::FrameLinks frameLinks();
    // The program's own start-up: the main window shows its script before the sound
    // devices are listed, and fills the device lists when the listing ends.
    void listDevicesAfterShowing() { m_devicesLater = true; }

private:
    QWidget *createMainWindow(const shell::ProgramPlace &place, double scaleFactor);
    void showImport();
    void showRenameWizard();
    void showBatchProcessor();
    // The batch window ready to show; nothing when a waiting recording was not settled.
    batch::frmBatchProcessor *openBatchProcessor();
    shell::WaitingRecordingLink waitingRecording();
    shell::UnsavedEditLink unsavedEdit();

    QString m_programFolder;   // where the program's own files lie
    std::unique_ptr<shell::SettingsDb> m_db;
    std::unique_ptr<session::LineSession> m_line;   // the current line both halves of the main window observe
    std::unique_ptr<audio::RecorderPage> m_audio;
    studio::frmMain *m_main = nullptr;
    std::unique_ptr<ImportPort> m_importPort;
    std::unique_ptr<audio::DraftsAtStart> m_drafts;
    // The other windows, each made on first use and kept while the program runs.
    std::unique_ptr<import::ScriptDocuments> m_documents;   // the office readers behind the import
    std::unique_ptr<import::frmImport> m_import;
    std::unique_ptr<batch::frmBatchProcessor> m_batch;
    std::unique_ptr<rename::frmRenameWiz> m_rename;
    bool m_devicesLater = false;
};

} // namespace orv::app
