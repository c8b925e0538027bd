#pragma once
// The main recording window's script side: the grid around the current line, drawn from
// what its cursor returns, the current cell drawn from the line the cursor publishes,
// the layouts and the setup page's load.
// Other windows call its public procedures and read its controls, as the frame does.

#include "session/core/LineSession.h"
#include "shell/core/SettingsDb.h"
#include "studio/core/DeviceMatching.h"
#include "studio/core/GridLayout.h"
#include "studio/core/LineCursor.h"
#include "studio/core/SetupRows.h"
#include "studio/core/WindowCaption.h"
#include "widgets/RichCell.h"
#include "studio/ui/ScriptSide.h"

#include <QMessageBox>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace orv::studio {

class AudioSide;

class frmMain : public QWidget, public ScriptSide {
    Q_OBJECT
public:
    // Message boxes go through one place so that the frame (and tests) can take them.
    using MessagePresenter = std::function<void(QMessageBox::Icon, const QString &title, const QString &text)>;

    // `scaleFactor` is the window scale the start-up read (Setup_Recorder F9 / 100).
    frmMain(const shell::SettingsDb &db, session::LineSession &line, AudioSide &audio, double scaleFactor,
            QWidget *parent = nullptr);
    ~frmMain() override;

    void setMessagePresenter(MessagePresenter presenter) { m_presentMessage = std::move(presenter); }
    // The import window, opened when the project folder is gone.
    void setImportWindowOpener(std::function<void()> open) { m_openImportWindow = std::move(open); }

    // Public procedures. The program's own start-up loads with DeviceListing::Later: the
    // window shows its script first, and the device lists are filled, the stored devices
    // matched and the audio-setup warning placed once the sound devices are listed.
    enum class DeviceListing { Wait, Later };
    void Form_Load(DeviceListing listing = DeviceListing::Wait);
    // The load found no Script line: the frame shows the empty-script start.
    bool scriptEmpty() const { return m_scriptEmpty; }
    // The line the script resumed at: the stored one, or the first when it is gone.
    const QString &resumeFileName() const { return m_resumeFileName; }
    void Form_Unload();
    void Scale_Main_Controls();
    void Load_Setup_Data();
    void Update_Format_Summary();
    void Populate_Cells(QString &vsActiveFile);
    void Format_Cells();
    void Comments();
    bool Update_Script(); // false when the database stayed locked (the text stays in the window)
    void Locate_File(QString &vsFileName);
    void GoTopScript();
    void GoBottomScript();
    void Check_Directory();
    void Fill_Empty_Script();
    void cbNext_Click();
    void cbPrevious_Click();
    void cbOpenComments_Click();
    void cbSingleCell_Click();
    void txbFileName_Change(int index);
    // Takes were moved or renamed by another window: flags and take paths anew.
    void takesChangedOnDisk() override;

    // Alternates and tagging of the current line.
    void cbInsertAlternate_Click();
    void Locate_Original_File();
    void cbTagFile_Click();
    void Tag_WAV_File();
    void UnTag_WAV_File();
    void cbUntagAllFiles_Click();

    // The script side as the audio half reads it.
    LineText lineText() const override;
    bool writeBack(const std::optional<LineText> &edited) override;
    void takeStored(const QString &fileName, const QString &duration) override;
    ScriptOptions options() const override;
    void setupSaved() override;
    int devicesMatchedCount() const { return nDevicesMatched; }   // 4 once every stored device was found
    ScriptControls scriptControls() const;                // what the audio half works with

    // What the other windows and the program's wiring ask of the window.
    struct CellsChoice {               // the setup page's cell layout, as the cell-formatting window shows it
        std::optional<int> numberCells;
        QString cellWidth;
        QString cellAlignment;
        QString textAlignment;
    };
    CellsChoice cellsChoice() const;
    void setCellsChoice(const CellsChoice &choice);
    QString plainContent(const QString &stored) const;    // rich text as stored, as plain text
    QString plainComments(const QString &stored) const;
    // A new script replaced the lines: the first line, in record mode, with the progress
    // from zero over the new lines and the caption of the new script.
    void scriptReplaced();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The window's own state and controls; other windows, the audio half and tests
    // reach the controls by objectName and the state through the procedures above.
    int nDevicesMatched = 0;
    bool m_devicesListed = true;     // false from a later-listing load until the lists are filled
    bool m_scriptLoaded = false;     // the load showed a script (not the empty one)

    // Pages and panels.
    QFrame *frRecorder = nullptr;
    QFrame *frSetup = nullptr;
    QFrame *frEditor = nullptr;
    QFrame *frScript = nullptr;
    QGroupBox *frAudioSetupNeeded = nullptr;
    QGroupBox *frCurrentFile = nullptr;

    // Grid cells by cell number.
    std::array<widgets::RichCell *, 7> txbContent{};
    std::array<widgets::RichCell *, 7> txbComments{};
    std::array<QLineEdit *, 7> txbFileName{};
    std::array<QLineEdit *, 7> txbSort{};
    std::array<QLineEdit *, 7> txbTagFile{};
    std::array<QLineEdit *, 7> txbImportError{};
    std::array<QFrame *, 7> txbRecordFlag{};
    QLineEdit *txbCommentsPlain = nullptr;
    QLineEdit *txbNumberCellsHold = nullptr;
    QLineEdit *txbFileNameExtended = nullptr;
    widgets::RichCell *rtfbContent = nullptr;
    widgets::RichCell *rtfbComments = nullptr;

    // Recorder page.
    QPushButton *cbPrevious = nullptr;
    QPushButton *cbNext = nullptr;
    QPushButton *cbOpenComments = nullptr;
    QPushButton *cbSingleCell = nullptr;
    QPushButton *cbTagFile = nullptr;
    QPushButton *cbInsertAlternate = nullptr;
    QLabel *lbFormat = nullptr;

    // Setup page.
    QSlider *slScaling = nullptr;
    QLineEdit *txbScaling = nullptr;
    std::array<QRadioButton *, 3> opWAVEditor{};
    QLineEdit *txbWAVEditor = nullptr;
    QPushButton *cbBrowse = nullptr;
    QCheckBox *chBUWAVFile = nullptr;
    QCheckBox *chComments = nullptr;
    QCheckBox *chTagFile = nullptr;
    std::array<QRadioButton *, 2> opTagWAVFile{};
    std::array<QCheckBox *, 2> chUntag{};
    QPushButton *cbUntagAllFiles = nullptr;
    std::array<QRadioButton *, 5> optNumberCells{};
    QComboBox *cbxCellWidth = nullptr;
    QComboBox *cbxCellAlignment = nullptr;
    QComboBox *cbxTextAlignment = nullptr;
    QCheckBox *chPassword = nullptr;
    QLabel *pctLogo = nullptr;

    void buildRecorderPage();
    void buildGridCells();
    void buildHiddenHolders();
    void buildSetupPage();
    void buildEditorPage();
    void wireHandlers();
    void leaveMenuKeysToMenus();
    void wireAlternatesAndTagging();
    void insertAlternate();
    void deleteAlternate();
    bool askYesNo(const QString &title, const QString &text);

    CellTexts cellTexts() const;                          // the current cell as the user left it
    void showGrid(const GridFill &grid);
    void showLine();                                      // the current line as the line session holds it
    void showTagLook(bool tagged);
    void showRecordFlags(const GridFill &grid);
    void alignAllCells();
    void placeCell(QWidget *cell, const CellPlace &place);
    void leaveSingleCellView();
    void showComments(bool open);
    void restoreHeldLayout();
    void step(Direction direction, const char *label);
    void showMove(const Result<Move> &move, const char *label);
    void saveTakeIfPending();
    void showCaption();                                   // from the line session's page and mode
    void observeLineSession();
    void showPageFrame(session::Page page, bool shown);
    void showReviewLayout(bool review);
    void cbBrowse_Click();
    ScriptSetupValues setupValues() const;
    void message(QMessageBox::Icon icon, const QString &title, const QString &text);

    void applySetupCells(const CellsSetup &cells);
    void applySetupRecorder(const RecorderSetup &recorder);
    void disableSingleCellWhenActiveOnly();               // the one-cell layout is chosen
    void showScriptLineCount();                           // the progress over a new script
    void countLines();                                    // after an alternate was added or deleted
    void devicesListed(int devicesFound);
    void showDeviceState();

    const shell::SettingsDb &m_db;
    session::LineSession &m_line;   // the current line both halves observe
    AudioSide &m_audio;
    const double m_scaleFactor;     // the window scale every placement follows
    LineCursor m_cursor;            // the current line's moves, tag and take facts
    MessagePresenter m_presentMessage;
    std::function<void()> m_openImportWindow;
    QString m_resumeFileName;           // the current script's resume line (Admin row 3)
    bool m_scriptEmpty = false;
    bool m_commentsOpen = false;        // the current line's comments cell is shown
};

} // namespace orv::studio
