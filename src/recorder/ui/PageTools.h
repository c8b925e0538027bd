#pragma once
// The small steps the parts of the audio half share: a message box over the window,
// the recorder page's button patterns and its recording progress. The page makes one when the window is built and hands each part a copy.

#include <QString>

#include <string_view>
#include <vector>

class QWidget;

namespace orv::audio {

struct AudioControls;
struct ControlDecision;

class PageTools {
public:
    explicit PageTools(QWidget &window) : m_window(&window) {}

    QWidget &window() const { return *m_window; }
    void message(const QString &text, const QString &title = QStringLiteral("Orvane"), bool critical = false) const;
    // A lost sound device (a JACK server gone among them) in its own words: what
    // happened and what to do. Record, Play and the loss seen while idle all say it so.
    void deviceLost(const QString &reason) const;
    // A refused start (Play, a device's pick) in its own words: a lost device as above,
    // anything else as a plain message.
    void refused(int errorCode, const QString &reason) const;
    void Buttons_frRecorder(std::string_view pattern) const;

private:
    QWidget *m_window;
};

// A modal box with the program's title (a critical one when asked), over `parent`.
void showMessage(QWidget *parent, const QString &text, const QString &title = QStringLiteral("Orvane"),
                 bool critical = false);

// Sets the window's controls as a pattern decided, through the table resolved when the
// window was built.
void applyDecisions(QWidget &window, const std::vector<ControlDecision> &decisions);

// The recorder page's progress bar and count over the project folder's takes.
void showRecordProgress(const AudioControls &ui, const QString &projectFolder);

} // namespace orv::audio
