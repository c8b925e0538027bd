// Building the rename window: its controls at their designed places (in twips).
#include "rename/ui/frmRenameWiz.h"

#include "rename/ui/FolderList.h"
#include "session/core/LineSession.h"
#include "shell/ui/ClosingRow.h"
#include "shell/ui/MessageBoxes.h"
#include "shell/ui/OpenFileDialog.h"
#include "widgets/Controls.h"
#include "widgets/DesignedStates.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace orv::rename {

using widgets::makeControl;
using widgets::placeTwips;
using widgets::placedControl;

namespace {

// The default attachment chooser: an open-file dialog limited to Excel workbooks, which starts in
// `folder`.
QString chooseWorkbook(QWidget *parent, const QString &folder)
{
    return shell::chooseExistingFile(parent, QStringLiteral("Select an Attachment"), folder,
                                     QStringLiteral("Excel Files (*.xls *.xlsx)"));
}

} // namespace

// The default chooser reads the session's project folder each time it runs, so it follows the
// current script rather than the folder that was open at construction.
frmRenameWiz::frmRenameWiz(session::LineSession &line, const QString &programFolder, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_line(line), m_programFolder(programFolder),
      m_chooseAttachment([this](QWidget *dialogParent) { return chooseWorkbook(dialogParent, m_line.projectFolder()); })
{
    setObjectName(QStringLiteral("frmRenameWiz"));
    // The designed places fit an 8-point font.
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);
    // Every control must exist before connectHandlers connects to it, so the build steps come
    // first.
    buildLists();
    buildRuleFields();
    buildReDate();
    connectHandlers();
    // Created only after every control is built and connected, so the designed state it takes
    // covers all of them.
    m_designed = std::make_unique<widgets::DesignedStates>();
    m_designed->take(*this);
}

frmRenameWiz::~frmRenameWiz() = default;

// Gives the grey, bold Tahoma look to the window's action buttons. Callers place each button
// themselves.
QPushButton *frmRenameWiz::actionButton(const QString &name, const QString &text)
{
    auto *button = makeControl<QPushButton>(this, name, text);
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(192, 192, 192); "
                                         "font-family: Tahoma; font-size: 8.25pt; font-weight: bold; }"));
    return button;
}

// Labels get no object name and wrap by default. Single-line captions turn wrapping off
// afterwards.
QLabel *frmRenameWiz::label(const QString &text, int left, int top, int width, int height)
{
    auto *shown = placedControl<QLabel>(this, QString(), text, left, top, width, height);
    shown->setWordWrap(true);
    return shown;
}

void frmRenameWiz::buildLists()
{
    Drivelb = makeControl<QComboBox>(this, QStringLiteral("Drivelb"));
    // Places are given in twips, in the order left, top, width, height.
    placeTwips(Drivelb, 120, 240, 2535, 315);
    Directorylb = makeControl<FolderList>(this, QStringLiteral("Directorylb"));
    placeTwips(Directorylb, 120, 720, 2535, 9315);
    // The source of the available list, kept out of sight below the window.
    Filelb = makeControl<QListWidget>(this, QStringLiteral("Filelb"));
    // A top of 11400 twips lies below the other controls, and the list is hidden as well.
    placeTwips(Filelb, 2760, 11400, 2775, 4185);
    Filelb->hide();

    label(QStringLiteral("Select file(s) in either list using Click, Shift-Click, or Control-Click, then Add or Remove."),
          2880, 360, 7860, 255);
    lbxAvailableFiles = makeControl<QListWidget>(this, QStringLiteral("lbxAvailableFiles"));
    lbxSelectedFiles = makeControl<QListWidget>(this, QStringLiteral("lbxSelectedFiles"));
    // Extended selection gives the Click, Shift-Click and Control-Click choices that the label
    // above describes.
    for (QListWidget *list : {lbxAvailableFiles, lbxSelectedFiles})
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);

    // Unlike the action buttons, the move buttons keep the default style and get no place in this
    // function.
    const auto moveButton = [this](const QString &name, const QString &text) {
        return makeControl<QPushButton>(this, name, text);
    };
    cbAdd = moveButton(QStringLiteral("cbAdd"), QStringLiteral("     Add       >>>"));
    cbAddAll = moveButton(QStringLiteral("cbAddAll"), QStringLiteral("Add All >>>>>>"));
    cbRemove = moveButton(QStringLiteral("cbRemove"), QStringLiteral("Remove <<<"));
    cbRemoveAll = moveButton(QStringLiteral("cbRemoveAll"), QStringLiteral("Remove All <<<<<<"));
    cbFlip = moveButton(QStringLiteral("cbFlip"), QStringLiteral("  Flip Horizontal"));

    label(QStringLiteral("File Extension Filter - Multiple useable separated by semicolon, no space: *.txt;*.doc;*.rtf"),
          2880, 9120, 3495, 495);
    txbFileExtFilter = makeControl<QLineEdit>(this, QStringLiteral("txbFileExtFilter"));
    txbFileExtFilter->setText(QStringLiteral("*.*"));
    placeTwips(txbFileExtFilter, 2880, 9720, 3375, 285);

    cbClear = actionButton(QStringLiteral("cbClear"), QStringLiteral("Clear All Fields"));
    placeTwips(cbClear, 10800, 120, 2355, 495);
    cbClose = actionButton(QStringLiteral("cbClose"), QStringLiteral("Close"));
    placeTwips(cbClose, 8160, 9420, 1150, 495);
    cbRenamePerList = actionButton(QStringLiteral("cbRenamePerList"), QStringLiteral("  Rename  Per List"));
    placeTwips(cbRenamePerList, 7200, 8840, 3075, 495);
}

void frmRenameWiz::buildRuleFields()
{
    // Puts the caption 240 twips above the field, at the wider of the field and captionWidth.
    // txbSourceExt (1335 wide, captionWidth 1680) gets a caption 1680 wide, while txbAddPrefix
    // (3015 wide) gets 3015. An empty caption adds no label.
    const auto box = [this](QLineEdit *&field, const QString &name, const QString &caption, int left, int top, int width,
                            int captionWidth = 1900) {
        field = makeControl<QLineEdit>(this, name);
        placeTwips(field, left, top, width, 285);
        if (!caption.isEmpty())
            label(caption, left, top - 240, std::max(width, captionWidth), 240)->setWordWrap(false);
    };
    const auto check = [this](QCheckBox *&field, const QString &name, const QString &text, int left, int top, int width, int height) {
        field = placedControl<QCheckBox>(this, name, text, left, top, width, height);
    };
    box(txbAddPrefix, QStringLiteral("txbAddPrefix"), QStringLiteral("Add Prefix"), 10440, 960, 3015);
    check(chIncrNumberPrefix, QStringLiteral("chIncrNumberPrefix"), QStringLiteral("Incr. Number (1_)"), 10440, 1320, 1695, 255);
    check(chIncrLetterPrefix, QStringLiteral("chIncrLetterPrefix"), QStringLiteral("Incr. Letter (A_)"), 12135, 1320, 1455, 255);
    box(txbAddSuffix, QStringLiteral("txbAddSuffix"), QStringLiteral("Add Suffix"), 10440, 2280, 3015);
    check(chIncrNumberSuffix, QStringLiteral("chIncrNumberSuffix"), QStringLiteral("Incr. Number (_1)"), 10440, 2640, 1695, 255);
    check(chIncrLetterSuffix, QStringLiteral("chIncrLetterSuffix"), QStringLiteral("Incr. Letter (_A)"), 12135, 2640, 1455, 255);
    box(txbSearchFor, QStringLiteral("txbSearchFor"), QStringLiteral("Search For"), 10440, 3480, 2055);
    box(txbReplaceWith, QStringLiteral("txbReplaceWith"), QStringLiteral("Replace With"), 10440, 4200, 2055);
    check(chCaseSensitive, QStringLiteral("chCaseSensitive"), QStringLiteral("Case Sensitive"), 12600, 3840, 975, 375);
    box(txbInsert, QStringLiteral("txbInsert"), QStringLiteral("Insert String"), 10440, 5160, 2055);
    box(txbRemove, QStringLiteral("txbRemove"), QStringLiteral("Remove # Characters"), 10440, 5880, 2055);
    // The starting-at box takes no caption from box, because the wrapped label on the next line
    // stands in for it.
    box(txbStartingAt, QStringLiteral("txbStartingAt"), QString(), 12600, 5640, 735);
    label(QStringLiteral("Starting at Character #"), 12600, 5180, 1150, 450); // wraps to two lines
    box(txbSourceExt, QStringLiteral("txbSourceExt"), QStringLiteral("Change Extension"), 10440, 6840, 1335, 1680);
    box(txbTargetExt, QStringLiteral("txbTargetExt"), QStringLiteral("To"), 12120, 6840, 1335);

    cbCancel = actionButton(QStringLiteral("cbCancel"), QStringLiteral("Cancel"));
    placeTwips(cbCancel, 10440, 7680, 960, 495);
    cbPreview = actionButton(QStringLiteral("cbPreview"), QStringLiteral("Preview"));
    placeTwips(cbPreview, 11460, 7680, 960, 495);
    cbRename = actionButton(QStringLiteral("cbRename"), QStringLiteral("Rename"));
    placeTwips(cbRename, 12480, 7680, 960, 495);
    for (QWidget *action : {cbCancel, cbPreview, cbRename})
        shell::markMainAction(action);

    // Clicks into these boxes and focus leaving them have handlers of their own.
    for (QLineEdit *field : {txbInsert, txbRemove, txbSourceExt, txbTargetExt})
        field->installEventFilter(this);
}

void frmRenameWiz::buildReDate()
{
    label(QStringLiteral("Add/Remove"), 10350, 8760, 1035, 255);
    txbDateModified = makeControl<QLineEdit>(this, QStringLiteral("txbDateModified"));
    placeTwips(txbDateModified, 11385, 8685, 495, 285);
    label(QStringLiteral("hrs. to 'Date Modified'"), 11925, 8760, 1800, 255)->setWordWrap(false);
    txbNewDate = makeControl<QLineEdit>(this, QStringLiteral("txbNewDate"));
    // Read-only, since it only shows a result and is never typed into.
    txbNewDate->setReadOnly(true);
    placeTwips(txbNewDate, 10920, 9075, 2175, 285);
    cbReDateCancel = actionButton(QStringLiteral("cbReDateCancel"), QStringLiteral("Cancel"));
    placeTwips(cbReDateCancel, 10440, 9420, 960, 495);
    cbReDatePreview = actionButton(QStringLiteral("cbReDatePreview"), QStringLiteral("Preview"));
    placeTwips(cbReDatePreview, 11460, 9420, 960, 495);
    cbReDate = actionButton(QStringLiteral("cbReDate"), QStringLiteral("Re-Date"));
    placeTwips(cbReDate, 12480, 9420, 960, 495);
}

void frmRenameWiz::connectHandlers()
{
    // activated is emitted only for a choice the user makes, so setting the combo box from code
    // does not call Drivelb_Change.
    connect(Drivelb, &QComboBox::activated, this, &frmRenameWiz::Drivelb_Change);
    connect(Directorylb, &FolderList::pathChanged, this, &frmRenameWiz::Directorylb_Change);
    // The filter box shares the folder handler, so each edit of the filter re-lists the folder.
    connect(txbFileExtFilter, &QLineEdit::textChanged, this, &frmRenameWiz::Directorylb_Change);
    connect(cbAdd, &QPushButton::clicked, this, &frmRenameWiz::cbAdd_Click);
    connect(cbAddAll, &QPushButton::clicked, this, &frmRenameWiz::cbAddAll_Click);
    connect(cbRemove, &QPushButton::clicked, this, &frmRenameWiz::cbRemove_Click);
    connect(cbRemoveAll, &QPushButton::clicked, this, &frmRenameWiz::cbRemoveAll_Click);
    connect(cbFlip, &QPushButton::clicked, this, &frmRenameWiz::cbFlip_Click);
    connect(cbClear, &QPushButton::clicked, this, &frmRenameWiz::cbClear_Click);
    connect(cbClose, &QPushButton::clicked, this, &frmRenameWiz::cbClose_Click);

    // Each pair of checkboxes shares one handler, which receives the box that changed first and
    // its partner second. toggled also fires when code changes a box, so unchecking the partner
    // from code calls the handler again.
    connect(chIncrNumberPrefix, &QCheckBox::toggled, this, [this] { chIncrPrefix_Click(chIncrNumberPrefix, chIncrLetterPrefix); });
    connect(chIncrLetterPrefix, &QCheckBox::toggled, this, [this] { chIncrPrefix_Click(chIncrLetterPrefix, chIncrNumberPrefix); });
    connect(txbAddPrefix, &QLineEdit::textChanged, this, &frmRenameWiz::txbAddPrefix_Change);
    connect(chIncrNumberSuffix, &QCheckBox::toggled, this, [this] { chIncrSuffix_Click(chIncrNumberSuffix, chIncrLetterSuffix); });
    connect(chIncrLetterSuffix, &QCheckBox::toggled, this, [this] { chIncrSuffix_Click(chIncrLetterSuffix, chIncrNumberSuffix); });
    connect(txbAddSuffix, &QLineEdit::textChanged, this, &frmRenameWiz::txbAddSuffix_Change);
    connect(cbPreview, &QPushButton::clicked, this, &frmRenameWiz::cbPreview_Click);
    connect(cbCancel, &QPushButton::clicked, this, &frmRenameWiz::cbCancel_Click);
    connect(cbRename, &QPushButton::clicked, this, &frmRenameWiz::cbRename_Click);

    connect(cbReDatePreview, &QPushButton::clicked, this, &frmRenameWiz::cbReDatePreview_Click);
    connect(cbReDateCancel, &QPushButton::clicked, this, &frmRenameWiz::cbReDateCancel_Click);
    connect(cbReDate, &QPushButton::clicked, this, &frmRenameWiz::cbReDate_Click);
    connect(cbRenamePerList, &QPushButton::clicked, this, &frmRenameWiz::cbRenamePerList_Click);
}

bool frmRenameWiz::eventFilter(QObject *watched, QEvent *event)
{
    // A mouse click into one of the insert and remove boxes empties the other one;
    // moving there with the keyboard does not.
    if (event->type() == QEvent::MouseButtonPress && (watched == txbInsert || watched == txbRemove))
        (watched == txbInsert ? txbRemove : txbInsert)->clear();
    // The cast holds because watched is one of the two extension line edits.
    if (event->type() == QEvent::FocusOut && (watched == txbSourceExt || watched == txbTargetExt))
        extensionBoxLeft(static_cast<QLineEdit *>(watched));
    // The base filter never consumes the event, so the boxes still get their clicks and focus
    // changes as usual.
    return QWidget::eventFilter(watched, event);
}

// Every message the window shows goes through this method, with the window as parent.
void frmRenameWiz::message(const QString &text)
{
    shell::showMessage(this, text);
}

} // namespace orv::rename
