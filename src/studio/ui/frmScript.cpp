/*
 * Shows each line of the stored script in one list, as a separate window the constructor builds
 * and then loads at once. Populate_Script refills the list from the settings database. Searches
 * then delete the rows that fail the test, so the list narrows until Clear reloads it. A clicked
 * row's file name is held in stgSelectedFileName, which any reload, sort or search clears. Active
 * hands that name to the main window's Locate_File and closes. The File # header closes the window
 * and calls the reopen callback instead.
 */
#include "studio/ui/frmScript.h"

#include "session/core/LineSession.h"
#include "shell/core/ErrorLog.h"
#include "studio/core/GridModel.h"
#include "widgets/Controls.h"
#include "studio/ui/frmMain.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeWidget>

namespace orv::studio {

using namespace widgets;

namespace {

// Marks the Rec cell of a line whose take file is not found. Recorded lines get an empty cell.
const QString kNotRecorded = QStringLiteral("  No");
const QString kImportErrors = QStringLiteral("Import Errors");

// Pads with fixed runs of spaces so that the second code of each row lines up in the read-only
// legend box.
QString legendText()
{
    const QString four(4, QLatin1Char(' '));
    return QStringLiteral("Import Error Legend:\n") + four + QStringLiteral("D - Duplicate File Name")
        + QString(19, QLatin1Char(' ')) + QStringLiteral("E - Empty Content\n") + four
        + QStringLiteral("I - Invalid Character in File Name") + QString(5, QLatin1Char(' '))
        + QStringLiteral("N - No File Name");
}

// The script a list is loaded from, as its caption names it: folder, name and batch.
QString scriptOf(const session::LineSession &line)
{
    return line.projectFolder() + QLatin1Char('/') + line.scriptName() + QStringLiteral(" -- ") + line.batchLabel();
}

// Bold Tahoma at the given point size on a grey background, used for the small search buttons and
// the larger window buttons.
void styleButton(QPushButton *button, double pointSize)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(pointSize);
    font.setBold(true);
    button->setFont(font);
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: #C0C0C0; }"));
}

} // namespace

// The window deletes itself when closed. The build steps must run before Form_Load, which fills
// controls they create.
frmScript::frmScript(const shell::SettingsDb &db, const session::LineSession &line, frmMain &main, QWidget *parent)
    : QWidget(parent, Qt::Window), m_db(db), m_line(line), m_main(main)
{
    setObjectName(QStringLiteral("frmScript"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildList();
    buildSearchFrame();
    buildButtons();
    wireHandlers();
    Form_Load();
}

void frmScript::buildList()
{
    lvScript = makeControl<QTreeWidget>(this, QStringLiteral("lvScript"));
    // Positions and sizes are given in twips and converted by placeTwips.
    placeTwips(lvScript, 120, 120, 13215, 8055);
    QFont listFont(QStringLiteral("Arial"));
    listFont.setPointSizeF(8.25);
    lvScript->setFont(listFont);
    lvScript->setRootIsDecorated(false);
    lvScript->setAllColumnsShowFocus(true);
    lvScript->setSortingEnabled(false);   // sorted by hand, and only by three headers
    lvScript->setHeaderLabels({QStringLiteral("Rec"), QStringLiteral("File #"), QStringLiteral("File Name"),
                               QStringLiteral("Content"), QStringLiteral("Comments"), QStringLiteral("Tag"),
                               QStringLiteral("Duration"), QStringLiteral("Err")});
    lvScript->header()->setSectionsClickable(true);
    // One width in twips per column, in the Column enum's order.
    const std::array<int, ColumnCount> widths{500, 600, 2000, 5000, 2700, 500, 1000, 500};
    for (int column = 0; column < ColumnCount; ++column)
        lvScript->setColumnWidth(column, Twips_To_Pixels(widths[column], false));
}

void frmScript::buildSearchFrame()
{
    Frame1 = makeControl<QGroupBox>(this, QStringLiteral("Frame1"), QStringLiteral("Search"));
    placeTwips(Frame1, 240, 8280, 9735, 1335);
    cbClear = makeControl<QPushButton>(Frame1, QStringLiteral("cbClear"), QStringLiteral("Clear"));
    placeTwips(cbClear, 240, 480, 1155, 495);
    styleButton(cbClear, 8.25);
    frMatch = makeControl<QFrame>(Frame1, QStringLiteral("frMatch"));
    placeTwips(frMatch, 1560, 225, 5175, 375);
    // Index 0, Contains Only, is the option cbSearch_Click tests. Any other choice means an exact
    // match.
    const std::array<const char *, 2> types{"Contains Only", "Exact Match"};
    for (int i = 0; i < 2; ++i) {
        opSearchType[i] = makeControl<QRadioButton>(frMatch, indexed("opSearchType", i), QString::fromLatin1(types[i]));
        placeTwips(opSearchType[i], i == 0 ? 960 : 3000, 40, 1695, 255);
    }
    // The search type, search field and m_searchField all start on their first choice, so the
    // window opens consistent.
    opSearchType[0]->setChecked(true);
    txbSearch = makeControl<QLineEdit>(Frame1, QStringLiteral("txbSearch"));
    placeTwips(txbSearch, 1560, 600, 5295, 285);
    // The legend takes the place of the match options and search box. OpSearchField_Click shows it
    // only for the Import Errors field.
    txbImportErrorLegend = makeControl<QTextEdit>(Frame1, QStringLiteral("txbImportErrorLegend"));
    placeTwips(txbImportErrorLegend, 1560, 320, 5415, 855);
    txbImportErrorLegend->setReadOnly(true);
    txbImportErrorLegend->hide();
    const std::array<const char *, 4> fields{"File Name", "Content", "Comments", "Import Errors"};
    for (int i = 0; i < 4; ++i) {
        OpSearchField[i] = makeControl<QRadioButton>(Frame1, indexed("OpSearchField", i), QString::fromLatin1(fields[i]));
        // Rows fall every 240 twips. The Import Errors option is wider to make room for a count
        // such as "Import Errors (3)".
        placeTwips(OpSearchField[i], 7080, 240 * (i + 1), i == ImportErrorsField ? 2415 : 1095, 255);
    }
    OpSearchField[FileNameField]->setChecked(true);
    cbSearch = makeControl<QPushButton>(Frame1, QStringLiteral("cbSearch"), QStringLiteral("Search"));
    placeTwips(cbSearch, 8400, 480, 1155, 495);
    styleButton(cbSearch, 8.25);
}

void frmScript::buildButtons()
{
    cbActive = makeControl<QPushButton>(this, QStringLiteral("cbActive"), QStringLiteral("Active"));
    placeTwips(cbActive, 10200, 8640, 1455, 615);
    styleButton(cbActive, 13.5);
    cbScriptClose = makeControl<QPushButton>(this, QStringLiteral("cbScriptClose"), QStringLiteral("Close"));
    placeTwips(cbScriptClose, 11880, 8640, 1455, 615);
    styleButton(cbScriptClose, 13.5);
}

void frmScript::wireHandlers()
{
    connect(lvScript, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { lvScript_ItemClick(item); });
    connect(lvScript->header(), &QHeaderView::sectionClicked, this, [this](int column) { lvScript_ColumnCLick(column); });
    // One group per option set, so that choosing an option unchecks the other one
    // before the option's step runs.
    auto *fields = new QButtonGroup(this);
    // Button ids equal the SearchField values, so the id that idToggled reports can be used
    // directly as the field.
    for (int i = 0; i < 4; ++i)
        fields->addButton(OpSearchField[i], i);
    // The search-type group has no handler: its state is read only when a search runs.
    auto *types = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i)
        types->addButton(opSearchType[i], i);
    // idToggled fires for the button being turned off as well as the one turned on, so only the
    // "on" report runs the step.
    connect(fields, &QButtonGroup::idToggled, this, [this](int index, bool chosen) {
        if (chosen)
            OpSearchField_Click(index);
    });
    connect(cbSearch, &QPushButton::clicked, this, [this] { cbSearch_Click(); });
    connect(cbClear, &QPushButton::clicked, this, [this] { cbClear_Click(); });
    connect(cbActive, &QPushButton::clicked, this, [this] { cbActive_Click(); });
    connect(cbScriptClose, &QPushButton::clicked, this, [this] { cbScriptClose_Click(); });
    // Lets eventFilter catch the search box gaining focus.
    txbSearch->installEventFilter(this);
}

void frmScript::Form_Load()
{
    resize(Twips_To_Pixels(13750, false), Twips_To_Pixels(10250, true));
    // Centred over the main window, never beyond its top-left corner.
    const QPoint offset(std::max(0, (m_main.width() - width()) / 2), std::max(0, (m_main.height() - height()) / 2));
    move(m_main.mapToGlobal(QPoint(0, 0)) + offset);
    // Remembered so that showsCurrentScript can later tell whether the main window has moved on to
    // another script.
    m_loadedScript = scriptOf(m_line);
    setWindowTitle(QStringLiteral("Script: ") + m_loadedScript);
    txbImportErrorLegend->setPlainText(legendText());
    Populate_Script();
}

bool frmScript::showsCurrentScript() const
{
    return m_loadedScript == scriptOf(m_line);
}

void frmScript::Populate_Script()
{
    // A failed read is fatal, and the list is left untouched until then.
    auto lines = m_db.readScript();
    if (!lines)
        ORV_FATAL("frmScript.Populate_Script: ", lines.reason());
    // Cleared before refilling, or each reload would add the rows a second time.
    lvScript->clear();
    const QString folder = m_line.projectFolder();
    for (const shell::ScriptLine &line : *lines)
        addRow(line, folder);
    // A header sort chosen earlier is applied again, so reloads and searches keep the same order.
    if (m_sortColumn)
        lvScript->sortItems(*m_sortColumn, Qt::DescendingOrder);
    // The old items are gone, so any earlier selection no longer names a shown row.
    stgSelectedFileName.clear();
}

void frmScript::addRow(const shell::ScriptLine &line, const QString &projectFolder)
{
    // A take kept only under its TAG_ name counts as not recorded here.
    const bool recorded = isUsableFileName(line.fileName) && !projectFolder.isEmpty()
        && QFileInfo::exists(takePath(projectFolder, line.fileName));
    auto *item = new QTreeWidgetItem(lvScript);
    item->setText(Rec, recorded ? QString() : kNotRecorded);
    // Up to 15 significant digits with no trailing zeros: a sort value of 12.5 shows as "12.5" and
    // 3 shows as "3".
    item->setText(FileNumber, QString::number(line.sort, 'g', 15));
    item->setText(FileName, line.fileName);
    // The stored text goes through the main window's rich text boxes, so the list shows plain text
    // only.
    item->setText(Content, m_main.plainContent(line.content));
    item->setText(Comments, m_main.plainComments(line.comments));
    item->setText(Tag, line.tagFile);
    item->setText(Duration, line.duration);
    item->setText(Err, line.importError);
}

void frmScript::lvScript_ItemClick(QTreeWidgetItem *item)
{
    stgSelectedFileName = item->text(FileName);
}

// Rec, Tag and Err sort in descending text order, which puts non-empty cells such as "  No" above
// empty ones. File # restores the loaded order by opening a fresh window. Any other header only
// clears the selection.
void frmScript::lvScript_ColumnCLick(int column)
{
    stgSelectedFileName.clear();
    if (column == Err || column == Tag || column == Rec) {
        m_sortColumn = column;
        lvScript->sortItems(column, Qt::DescendingOrder);
    } else if (column == FileNumber) {
        // The callback is copied to a local before close() runs, so the call does not depend on
        // this closing window's members.
        auto reopen = m_reopen;
        cbScriptClose_Click();
        if (reopen)
            reopen();
    }
}

// Walks from the last row upward, so taking a row out never shifts the rows still to be checked.
// Each row taken is then deleted.
void frmScript::keepRows(const std::function<bool(const QTreeWidgetItem *)> &keep)
{
    for (int row = lvScript->topLevelItemCount() - 1; row >= 0; --row)
        if (!keep(lvScript->topLevelItem(row)))
            delete lvScript->takeTopLevelItem(row);
}

// Reads m_searchField rather than the option group's checked button. Each search filters only the
// rows still shown, so repeated searches narrow the list further.
void frmScript::cbSearch_Click()
{
    const int field = m_searchField;
    if (field == ImportErrorsField) {
        keepRows([](const QTreeWidgetItem *item) { return !item->text(Err).isEmpty(); });
        // Shows how many rows survived, for example "Import Errors (3)".
        OpSearchField[ImportErrorsField]->setText(kImportErrors + QStringLiteral(" (")
                                                  + QString::number(lvScript->topLevelItemCount()) + QLatin1Char(')'));
        return;
    }
    const int column = field == ContentField ? Content : field == CommentsField ? Comments : FileName;
    const QString text = txbSearch->text();
    // Contains Only is a case-insensitive substring test that always drops empty cells, so an
    // empty search keeps every non-empty cell. Exact Match is case-sensitive, so an empty search
    // keeps only the empty cells.
    if (opSearchType[0]->isChecked())
        keepRows([&](const QTreeWidgetItem *item) {
            const QString cell = item->text(column);
            return !cell.isEmpty() && cell.contains(text, Qt::CaseInsensitive);
        });
    else
        keepRows([&](const QTreeWidgetItem *item) { return item->text(column) == text; });
    stgSelectedFileName.clear();
}

// Import Errors filters at once and hides the Search button. Any other field restores the caption
// and runs Clear, which empties the search box and reloads the whole list.
void frmScript::OpSearchField_Click(int index)
{
    m_searchField = index;
    const bool importErrors = index == ImportErrorsField;
    frMatch->setHidden(importErrors);
    txbSearch->setHidden(importErrors);
    txbImportErrorLegend->setHidden(!importErrors);
    if (importErrors) {
        cbSearch_Click();
        cbSearch->hide();
    } else {
        cbSearch->show();
        OpSearchField[ImportErrorsField]->setText(kImportErrors);
        cbClear_Click();
    }
}

// Focusing the search box repeats the current field's step. For a text field that clears the box
// and reloads the full list before typing starts.
void frmScript::txbSearch_GotFocus()
{
    OpSearchField_Click(m_searchField);
}

void frmScript::cbClear_Click()
{
    txbSearch->clear();
    Populate_Script();
}

// With nothing selected, a message is shown and the window stays open.
void frmScript::cbActive_Click()
{
    if (stgSelectedFileName.isEmpty()) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Orvane"), QStringLiteral("You need to select a file!"),
                        QMessageBox::Ok, this);
        box.exec();
        return;
    }
    // Locate_File is given a local copy rather than the member itself.
    QString chosen = stgSelectedFileName;
    m_main.Locate_File(chosen);
    cbScriptClose_Click();
}

void frmScript::cbScriptClose_Click()
{
    close();
}

bool frmScript::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txbSearch && event->type() == QEvent::FocusIn)
        txbSearch_GotFocus();
    // The event is passed on to the base class, so the search box still receives its focus.
    return QWidget::eventFilter(watched, event);
}

void frmScript::closeEvent(QCloseEvent *event)
{
    // Set before the base handler runs, so isClosing already reports true while the window is
    // being closed.
    m_closing = true;
    QWidget::closeEvent(event);
}

} // namespace orv::studio
