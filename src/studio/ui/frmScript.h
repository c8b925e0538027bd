#pragma once
// The script viewer: every line of the current batch in one list, with whether its
// take is recorded, its tag, comments, duration and import marks; search by file
// name, content or comments; the list of lines the import corrected; and a jump to
// a chosen line, which becomes the main window's current line.

#include "shell/core/SettingsDb.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace orv::session { class LineSession; }

namespace orv::studio {

class frmMain;

class frmScript : public QWidget {
    Q_OBJECT
public:
    // The list's columns, left to right.
    enum Column { Rec, FileNumber, FileName, Content, Comments, Tag, Duration, Err, ColumnCount };
    enum SearchField { FileNameField, ContentField, CommentsField, ImportErrorsField };

    // `line` holds the current script, whose folder and names the viewer shows.
    frmScript(const shell::SettingsDb &db, const session::LineSession &line, frmMain &main, QWidget *parent = nullptr);

    // Opens the viewer afresh (the "File #" header closes this one and runs it).
    void setReopen(std::function<void()> reopen) { m_reopen = std::move(reopen); }
    bool isClosing() const { return m_closing; }
    // Whether the list is of the current script (an import may have replaced it since).
    bool showsCurrentScript() const;

    void Form_Load();
    void Populate_Script();
    void cbSearch_Click();
    void OpSearchField_Click(int index);
    void lvScript_ItemClick(QTreeWidgetItem *item);
    void lvScript_ColumnCLick(int column);
    void txbSearch_GotFocus();
    void cbClear_Click();
    void cbActive_Click();
    void cbScriptClose_Click();

    QString stgSelectedFileName;

    QTreeWidget *lvScript = nullptr;
    QGroupBox *Frame1 = nullptr;
    QPushButton *cbClear = nullptr;
    QFrame *frMatch = nullptr;
    std::array<QRadioButton *, 2> opSearchType{};
    QLineEdit *txbSearch = nullptr;
    QTextEdit *txbImportErrorLegend = nullptr;
    std::array<QRadioButton *, 4> OpSearchField{};
    QPushButton *cbSearch = nullptr;
    QPushButton *cbActive = nullptr;
    QPushButton *cbScriptClose = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildList();
    void buildSearchFrame();
    void buildButtons();
    void wireHandlers();
    void addRow(const shell::ScriptLine &line, const QString &projectFolder);
    void keepRows(const std::function<bool(const QTreeWidgetItem *)> &keep);

    const shell::SettingsDb &m_db;
    const session::LineSession &m_line;
    frmMain &m_main;
    std::function<void()> m_reopen;
    std::optional<int> m_sortColumn;   // a header's descending sort stays in force
    // The field whose option was chosen last: its step runs while the group still
    // shows the previous option as chosen.
    int m_searchField = FileNameField;
    bool m_closing = false;
    QString m_loadedScript;   // the script the list was loaded from: folder, name and batch
};

} // namespace orv::studio
