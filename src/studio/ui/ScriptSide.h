#pragma once
// What the main window's audio half needs of its script half, as typed values: the
// page on show, the current line, the setup page's script options and the moves
// through the script. frmMain fills it in; the audio half holds it instead of the
// window's controls.

#include "session/core/Page.h"
#include "studio/core/WindowCaption.h"

#include <QString>

class QGroupBox;
class QPushButton;
class QWidget;

namespace orv::studio {

using Page = session::Page;

// The setup page's choice of editor for a take (`opWAVEditor`).
enum class TakeEditor { BuiltIn, Associated, Program };

// The setup page's choices that belong to the script half, as the audio half reads them.
struct ScriptOptions {
    TakeEditor editor = TakeEditor::BuiltIn;
    QString editorProgram;              // txbWAVEditor
    bool backUpBeforeOutsideEdit = false;  // chBUWAVFile
    bool tagByRenaming = false;         // opTagWAVFile(1)
    bool setupNeedsPassword = false;    // chPassword ticked
    int scaling = 100;                  // slScaling
    QString textAlignment;              // cbxTextAlignment
};

// The script half's part of the setup rows.
struct ScriptSetupValues {
    int cellWidth = 0;
    QString cellAlignment;
    QString textAlignment;
    int numberCells = 0;
    int password = 0;          // 0, 1 ticked, 2 greyed
    int wavEditor = 0;
    int backUpWavFile = 0;
    QString wavEditorPath;
    int comments = 0;
    int tagFile = 0;
    int tagByRenaming = 0;
    int scaling = 100;
};

// The script half's controls that the audio half switches with its button patterns and
// wires itself, handed over by pointer once the window is built.
struct ScriptControls {
    QPushButton *cbPrevious = nullptr;
    QPushButton *cbNext = nullptr;
    QGroupBox *frCurrentFile = nullptr;
    QPushButton *cbOpenComments = nullptr;
    QPushButton *cbInsertAlternate = nullptr;
    QPushButton *cbBrowse = nullptr;              // the setup page's Browse: picks the outside editor
};

// The current line's stored texts (rich text as stored).
struct LineText {
    QString content;
    QString comments;
};

class ScriptSide {
public:
    virtual ~ScriptSide() = default;

    // Pages: which one shows, and the frame its controls live in.
    virtual bool pageShown(Page page) const = 0;
    virtual void showPage(Page page, bool shown) = 0;
    virtual QWidget &pageFrame(Page page) const = 0;
    virtual ScriptControls controls() const = 0;
    virtual void showCaption(CaptionMode mode) = 0;

    // The current line.
    virtual LineText currentLineText() const = 0;
    virtual void setCurrentLineText(const LineText &text) = 0;
    virtual bool currentTakeFlagShown() const = 0;
    virtual void showCurrentTakeFlag() = 0;
    virtual void enableTagging(bool enabled) = 0;          // cbTagFile
    virtual void showReviewLayout(bool review) = 0;        // the current-file frame in review mode
    virtual bool atBottom() const = 0;                     // the current line is the script's last
    // "<Bottom of Script>" or "<Top of Script>" once after a step reached an end, else empty.
    virtual QString takeBoundaryMarker() = 0;

    // The current line written back, and shown anew after takes changed on disk. The moves
    // through the script are the line session's requests.
    virtual bool writeBack() = 0;                          // false when the text stays in the window
    virtual void takesChangedOnDisk() = 0;

    // Options and the setup page.
    virtual ScriptOptions options() const = 0;
    virtual void setEditorProgram(const QString &program) = 0;
    virtual void formatCells() = 0;
    virtual ScriptSetupValues setupValues() const = 0;
    // After the setup rows were written: the layout and the grid anew from them.
    virtual void setupSaved() = 0;
    virtual bool allDevicesMatched() const = 0;
    virtual void devicesMatched() = 0;                     // hides the audio-setup warning
};

} // namespace orv::studio
