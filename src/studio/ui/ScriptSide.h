#pragma once
// What the main window's audio half needs of its script half, as typed values: the
// current line's texts, the setup page's script options and the controls it works with.
// frmMain fills it in; the audio half holds it instead of the window's controls.

#include "session/core/Page.h"
#include "studio/core/WindowCaption.h"

#include <QString>

#include <optional>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace orv::studio {


// The setup page's choice of editor for a take (`opWAVEditor`).
enum class TakeEditor { BuiltIn, Associated, Program };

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

// The setup page's choices that belong to the script half, as the audio half reads them.
struct ScriptOptions {
    TakeEditor editor = TakeEditor::BuiltIn;
    QString editorProgram;              // txbWAVEditor
    bool backUpBeforeOutsideEdit = false;  // chBUWAVFile
    bool tagByRenaming = false;         // opTagWAVFile(1)
    bool setupNeedsPassword = false;    // chPassword ticked
    int scaling = 100;                  // slScaling
    QString textAlignment;              // cbxTextAlignment
    ScriptSetupValues rows;             // its part of the setup rows, as the setup page's save writes them
};

// The script half's controls the audio half places its own controls on, switches with
// its button patterns or wires itself, handed over by pointer once the window is built.
struct ScriptControls {
    QWidget *recorderPage = nullptr;              // frRecorder
    QWidget *setupPage = nullptr;                 // frSetup
    QWidget *editorPage = nullptr;                // frEditor
    QPushButton *cbPrevious = nullptr;
    QPushButton *cbNext = nullptr;
    QGroupBox *frCurrentFile = nullptr;
    QPushButton *cbOpenComments = nullptr;
    QPushButton *cbInsertAlternate = nullptr;
    QLineEdit *txbFileNameExtended = nullptr;     // the file name's whole text, over the meters while shown

    QWidget &pageFrame(session::Page page) const
    {
        return *(page == session::Page::Setup ? setupPage : page == session::Page::Editor ? editorPage : recorderPage);
    }
};

// The current line's stored texts (rich text as stored).
struct LineText {
    QString content;
    QString comments;
};

// The few steps the audio half asks of the script half. What both halves show of the
// current line (its name, take, tag, Duration, the pages on show, the mode) they read
// from the line session instead.
class ScriptSide {
public:
    virtual ~ScriptSide() = default;

    // The current line's stored texts, as the editor page copies and edits them.
    virtual LineText lineText() const = 0;
    // The current line written back to the Script table, with the editor's texts in place
    // of the window's when given; false when the text stays in the window.
    virtual bool writeBack(const std::optional<LineText> &edited) = 0;
    // A take of `fileName` was stored with this Duration (a save, an outside edit read
    // again): the current line, when it is that line, is published anew with its take.
    virtual void takeStored(const QString &fileName, const QString &duration) = 0;
    // Another window moved or renamed takes: the current line shown anew from the files.
    virtual void takesChangedOnDisk() = 0;

    // The setup page: the script half's options with its part of the setup rows.
    virtual ScriptOptions options() const = 0;
    // The setup rows were written: the layout and grid anew from them, and the devices
    // saved are the stored ones, so the audio-setup warning goes.
    virtual void setupSaved() = 0;
};

} // namespace orv::studio
