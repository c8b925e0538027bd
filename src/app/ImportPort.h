#pragma once
// The main window as the import window sees it: hidden while it is open, refreshed
// and shown again at the end of a batch.

#include "import/core/MainWindowPort.h"

#include <functional>

namespace orv::studio {
class frmMain;
}

namespace orv::audio {
class RecorderPage;
}

namespace orv::app {

class ImportPort : public import::MainWindowPort {
public:
    ImportPort(studio::frmMain &window, audio::RecorderPage &audio, std::function<void()> showImportErrors)
        : m_window(window), m_audio(audio), m_showImportErrors(std::move(showImportErrors))
    {
    }

    void hideForImport() override;
    void showAfterImport() override;
    QRect geometry() const override;
    void scriptReplaced() override;
    bool hasScriptViewer() const override { return true; }
    void showImportErrors() override { m_showImportErrors(); }

private:
    studio::frmMain &m_window;
    audio::RecorderPage &m_audio;
    std::function<void()> m_showImportErrors;
};

} // namespace orv::app
