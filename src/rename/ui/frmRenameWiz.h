#pragma once
// The rename window: collects files of a folder into a list, then renames them by
// rules or by a workbook list, or moves their last-write time by hours. It has no
// title bar; Close is the way out and shows the main window again.

#include "rename/core/RenameRun.h"

#include <QSize>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace orv::session { class LineSession; }
namespace orv::widgets { class DesignedStates; }

namespace orv::rename {

class FolderList;
struct RenameRules;

class frmRenameWiz : public QWidget {
    Q_OBJECT
public:
    // `line` holds the current script, whose folder the window opens on and a rename per
    // list moves; the program's own files in `programFolder` are never renamed.
    frmRenameWiz(session::LineSession &line, const QString &programFolder, QWidget *parent = nullptr);
    ~frmRenameWiz() override;

    // Shown again whenever the window unloads.
    void setShowMainWindow(std::function<void()> showMainWindow) { m_showMainWindow = std::move(showMainWindow); }
    // The main window's size, which the window centres itself by; without it the screen's.
    void setMainWindowSize(std::function<QSize()> mainWindowSize) { m_mainWindowSize = std::move(mainWindowSize); }
    // Asks for the list workbook; an empty path ends the step. The open-file dialog by default.
    void setAttachmentChooser(std::function<QString(QWidget *)> chooser) { m_chooseAttachment = std::move(chooser); }

    // The folder whose files are listed, followed by "/".
    const QString &folder() const { return stgFolder; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Building (frmRenameWiz.cpp)
    void buildLists();
    void buildRuleFields();
    void buildReDate();
    void connectHandlers();
    QPushButton *actionButton(const QString &name, const QString &text);
    QLabel *label(const QString &text, int left, int top, int width, int height);

    // Window and lists (frmRenameWizLists.cpp)
    void Form_Load();
    void Drivelb_Change();
    void Directorylb_Change();
    void cbAdd_Click();
    void cbAddAll_Click();
    void cbRemove_Click();
    void cbRemoveAll_Click();
    void cbFlip_Click();
    void cbClear_Click();
    void cbClose_Click();
    void layOutLists(bool sideBySide);
    QStringList listedFiles(QStringList *leftOut) const;
    void rereadLists(const QString &selectedFolder);
    void moveEntries(QListWidget *from, QListWidget *to, bool selectedOnly);
    void addSorted(QListWidget *list, const QString &name);
    void fillList(QListWidget *list, QStringList names);
    QStringList entries(const QListWidget *list) const;

    // Rules, preview and rename (frmRenameWizRules.cpp)
    void cbPreview_Click();
    void cbCancel_Click();
    void cbRename_Click();
    void chIncrPrefix_Click(QCheckBox *clicked, QCheckBox *other);
    void txbAddPrefix_Change();
    void chIncrSuffix_Click(QCheckBox *clicked, QCheckBox *other);
    void txbAddSuffix_Change();
    void extensionBoxLeft(QLineEdit *box);
    void setRenameIdle(bool idle);
    QStringList previewedOldNames() const;
    void Show_Preview();
    RenameRules rulesFromFields() const;

    // Re-dating (frmRenameWizReDate.cpp)
    void cbReDatePreview_Click();
    void cbReDateCancel_Click();
    void cbReDate_Click();
    void setReDateIdle(bool idle);

    // Rename per list (frmRenameWizPerList.cpp)
    void cbRenamePerList_Click();

    void message(const QString &text);

    session::LineSession &m_line;
    const QString m_programFolder;
    QString stgFolder;
    std::vector<NamePair> Pairs;
    int nLastFile = 0;
    bool m_loaded = false;
    std::unique_ptr<widgets::DesignedStates> m_designed;   // every control shown and enabled as designed
    bool m_listsSideBySide = false; // the lists as the last layOutLists placed them

    std::function<void()> m_showMainWindow;
    std::function<QSize()> m_mainWindowSize;
    std::function<QString(QWidget *)> m_chooseAttachment;

    QComboBox *Drivelb = nullptr;
    FolderList *Directorylb = nullptr;
    QListWidget *Filelb = nullptr;
    QListWidget *lbxAvailableFiles = nullptr;
    QListWidget *lbxSelectedFiles = nullptr;
    QLineEdit *txbFileExtFilter = nullptr;
    QPushButton *cbAdd = nullptr, *cbAddAll = nullptr, *cbRemove = nullptr, *cbRemoveAll = nullptr, *cbFlip = nullptr;
    QPushButton *cbClear = nullptr, *cbClose = nullptr;

    QLineEdit *txbAddPrefix = nullptr, *txbAddSuffix = nullptr, *txbSearchFor = nullptr, *txbReplaceWith = nullptr;
    QCheckBox *chIncrNumberPrefix = nullptr, *chIncrLetterPrefix = nullptr;
    QCheckBox *chIncrNumberSuffix = nullptr, *chIncrLetterSuffix = nullptr, *chCaseSensitive = nullptr;
    QLineEdit *txbInsert = nullptr, *txbRemove = nullptr, *txbStartingAt = nullptr;
    QLineEdit *txbSourceExt = nullptr, *txbTargetExt = nullptr;
    QPushButton *cbCancel = nullptr, *cbPreview = nullptr, *cbRename = nullptr;

    QLineEdit *txbDateModified = nullptr, *txbNewDate = nullptr;
    QPushButton *cbReDateCancel = nullptr, *cbReDatePreview = nullptr, *cbReDate = nullptr;

    QPushButton *cbRenamePerList = nullptr;
};

} // namespace orv::rename
