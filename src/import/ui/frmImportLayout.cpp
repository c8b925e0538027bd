// The import window's controls and their designed values.

#include "import/ui/frmImport.h"

#include "shell/ui/ClosingRow.h"
#include "widgets/Controls.h"
#include "widgets/DesignedStates.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include <vector>

namespace orv::import {

using widgets::makeControl;
using widgets::makeOptions;

namespace {

// An option array: one button per caption, named name_index, in one exclusive group.
QButtonGroup *optionArray(QWidget *parent, const QString &name, const QStringList &captions,
                          QList<QRadioButton *> &buttons, QBoxLayout *layout)
{
    // Each button gets the group id equal to its index, so handlers receive 0 for the first
    // caption, 1 for the second and so on. The buttons are appended to the caller's list rather
    // than replacing it, so list index and group id agree only when the list starts empty. A null
    // layout still makes and groups the buttons but places none of them.
    auto *group = new QButtonGroup(parent);
    const QList<QRadioButton *> made = makeOptions(parent, name, captions);
    for (int i = 0; i < made.size(); ++i) {
        QRadioButton *button = made[i];
        group->addButton(button, i);
        buttons.append(button);
        if (layout)
            layout->addWidget(button);
    }
    return group;
}

// Both ends are included: numbers(1, 30) gives the 30 texts "1" to "30", and a start above the end
// gives an empty list.
QStringList numbers(int from, int to)
{
    QStringList list;
    for (int i = from; i <= to; ++i)
        list << QString::number(i);
    return list;
}

// A 32 by 32 pixel picture from the current style's standard icons, with a tooltip naming the file
// type it sits beside.
QLabel *icon(QWidget *parent, const QString &name, QStyle::StandardPixmap pixmap, const QString &tip)
{
    auto *label = makeControl<QLabel>(parent, name);
    label->setPixmap(parent->style()->standardIcon(pixmap).pixmap(32, 32));
    label->setToolTip(tip);
    return label;
}

// The new row is added to the outer box layout before it is returned, so callers fill a row that
// is already in place, and the outer layout owns it.
QHBoxLayout *row(QBoxLayout *into)
{
    auto *layout = new QHBoxLayout;
    into->addLayout(layout);
    return layout;
}

} // namespace

// A two-column grid: Specifications spans rows 0 and 1 of column 0, Naming and Export stack in
// column 1, and the status strip and the format-script strip each span both columns in rows 2 and
// 3. The build methods set the member pointers that applyDesignValues and the run handlers
// dereference, so this must run before any of them.
void frmImport::buildControls()
{
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(QStringLiteral("Import Window"));
    auto *main = new QGridLayout(this);
    main->addWidget(buildSpecifications(), 0, 0, 2, 1);
    main->addWidget(buildNaming(), 0, 1);
    main->addWidget(buildExport(), 1, 1);
    main->addWidget(buildStatus(), 2, 0, 1, 2);
    main->addWidget(buildFormatScript(), 3, 0, 1, 2);
}

// Three frames (file type, specifics, script formatting) and then the two main buttons stack top
// to bottom. The signal connections come last, once every control they name exists.
QGroupBox *frmImport::buildSpecifications()
{
    frImport = makeControl<QGroupBox>(this, QStringLiteral("frImport"), QStringLiteral("Specifications"));
    auto *outer = new QVBoxLayout(frImport);

    frImportFormat = makeControl<QGroupBox>(frImport, QStringLiteral("frImportFormat"), QStringLiteral("File Type"));
    auto *format = new QHBoxLayout(frImportFormat);
    // Ids 0 Word, 1 Excel and 2 PowerPoint are what opImport_Click receives.
    grpImport = optionArray(frImportFormat, QStringLiteral("opImport"),
                            {QStringLiteral("Word"), QStringLiteral("Excel"), QStringLiteral("PowerPoint")}, opImport, format);
    ptWord = icon(frImportFormat, QStringLiteral("ptWord"), QStyle::SP_FileIcon, QStringLiteral("Word"));
    ptExcel = icon(frImportFormat, QStringLiteral("ptExcel"), QStyle::SP_FileDialogDetailedView, QStringLiteral("Excel"));
    ptPPT = icon(frImportFormat, QStringLiteral("ptPPT"), QStyle::SP_DesktopIcon, QStringLiteral("PowerPoint"));
    for (QLabel *picture : {ptWord, ptExcel, ptPPT})
        format->addWidget(picture);
    outer->addWidget(frImportFormat);

    frImportDetails = makeControl<QGroupBox>(frImport, QStringLiteral("frImportDetails"), QStringLiteral("Specifics"));
    auto *details = new QFormLayout(frImportDetails);
    cbxObjecttoImport = makeControl<QComboBox>(frImportDetails, QStringLiteral("cbxObjecttoImport"));
    // The item's text, not its index, goes into the request as the Word table, so the item "1"
    // asks for table 1.
    cbxObjecttoImport->addItems(numbers(1, 30));
    details->addRow(QStringLiteral("Word table to Import:"), cbxObjecttoImport);
    cbxMultipleColumns = makeControl<QComboBox>(frImportDetails, QStringLiteral("cbxMultipleColumns"));
    cbxMultipleColumns->addItems(numbers(1, 15));
    lbXColumns = makeControl<QLabel>(frImportDetails, QStringLiteral("lbXColumns"), QStringLiteral("Number of Columns to Import as Content:"));
    details->addRow(lbXColumns, cbxMultipleColumns);
    auto *ignore = new QHBoxLayout;
    // Id 0 is No and id 1 is Yes; applyDesignValues checks No.
    grpIgnoreFirstRow = optionArray(frImportDetails, QStringLiteral("opIgnoreFirstRow"),
                                    {QStringLiteral("No"), QStringLiteral("Yes")}, opIgnoreFirstRow, ignore);
    details->addRow(QStringLiteral("Ignore First Row:"), ignore);
    txbCharacterCount = makeControl<QLineEdit>(frImportDetails, QStringLiteral("txbCharacterCount"));
    details->addRow(QStringLiteral("Limit file name character count to: "), txbCharacterCount);
    outer->addWidget(frImportDetails);

    frImportBatch = makeControl<QGroupBox>(frImport, QStringLiteral("frImportBatch"), QStringLiteral("Script Formatting"));
    auto *batch = new QVBoxLayout(frImportBatch);
    // Id 0 is one file per row and id 1 is files split over several rows; opBatchType_Click
    // receives these ids.
    grpBatchType = optionArray(frImportBatch, QStringLiteral("OpBatchType"),
                               {QStringLiteral("One File per Row"), QStringLiteral("Files Split Over Several Rows")},
                               OpBatchType, batch);
    auto *sizes = row(batch);
    txbBatchNumber = makeControl<QLineEdit>(frImportBatch, QStringLiteral("txbBatchNumber"));
    txbBatchSize = makeControl<QLineEdit>(frImportBatch, QStringLiteral("txbBatchSize"));
    // The labels and the two boxes read as one sentence across the row: "Batch [number] of [size]
    // Files Each".
    sizes->addWidget(new QLabel(QStringLiteral("Batch "), frImportBatch));
    sizes->addWidget(txbBatchNumber);
    sizes->addWidget(new QLabel(QStringLiteral("of"), frImportBatch));
    sizes->addWidget(txbBatchSize);
    sizes->addWidget(new QLabel(QStringLiteral("Files Each"), frImportBatch));
    chDropIllegalCharacters = makeControl<QCheckBox>(frImportBatch, QStringLiteral("chDropIllegalCharacters"), QStringLiteral("Drop Illegal Characters in File Names"));
    chAddCR = makeControl<QCheckBox>(frImportBatch, QStringLiteral("chAddCR"), QStringLiteral("Add a Blank Line After Each Row"));
    batch->addWidget(chDropIllegalCharacters);
    batch->addWidget(chAddCR);
    outer->addWidget(frImportBatch);

    cbFirstBatch = makeControl<QPushButton>(frImport, QStringLiteral("cbFirstBatch"), QStringLiteral("Import Script"));
    cbNewScript = makeControl<QPushButton>(frImport, QStringLiteral("cbNewScript"), QStringLiteral("Import New Script"));
    outer->addWidget(cbFirstBatch);
    outer->addWidget(cbNewScript);
    shell::markMainAction(cbFirstBatch);
    shell::markMainAction(cbNewScript);

    // idToggled fires both for the button turned off and for the one turned on. The test on `on`
    // passes only the newly checked id, so each change calls the handler once.
    connect(grpImport, &QButtonGroup::idToggled, this, [this](int id, bool on) { if (on) opImport_Click(id); });
    connect(grpBatchType, &QButtonGroup::idToggled, this, [this](int id, bool on) { if (on) opBatchType_Click(id); });
    // Import Script goes to the same handler for every file type; that handler branches on the
    // chosen type.
    connect(cbFirstBatch, &QPushButton::clicked, this, &frmImport::cbFirstBatchExcel_Click);
    connect(cbNewScript, &QPushButton::clicked, this, &frmImport::cbNewScript_Click);
    return frImport;
}

QGroupBox *frmImport::buildNaming()
{
    frNaming = makeControl<QGroupBox>(this, QStringLiteral("frNaming"), QStringLiteral("Automatic File Naming"));
    auto *outer = new QVBoxLayout(frNaming);
    chAutoNaming = makeControl<QCheckBox>(frNaming, QStringLiteral("chAutoNaming"), QStringLiteral("Name Audio Files Automatically"));
    outer->addWidget(chAutoNaming);

    // A plain widget with no caption holds the grid: labels in row 0, entry boxes in row 1, the
    // preview caption in row 2 and the three previews in row 3.
    frAutoNumber = makeControl<QWidget>(frNaming, QStringLiteral("frAutoNumber"));
    auto *grid = new QGridLayout(frAutoNumber);
    // The label is named "lb" plus the name, and the box "txb" plus the name, except that "Start"
    // becomes txbStarting and "Incr" becomes txbIncrement (the name "Incr" gives lbIncr and
    // txbIncrement). The box goes one row below its label in the same column, and each box's edits
    // reach namingBox_Change. The lambda captures grid by reference and is called only inside this
    // method.
    const auto field = [&](QLabel *&label, QLineEdit *&box, const QString &caption, const QString &name, int r, int c) {
        label = makeControl<QLabel>(frAutoNumber, QStringLiteral("lb") + name, caption);
        box = makeControl<QLineEdit>(frAutoNumber, QStringLiteral("txb") + (name == u"Start" ? QStringLiteral("Starting")
                                                                         : name == u"Incr" ? QStringLiteral("Increment")
                                                                                           : name));
        grid->addWidget(label, r, c);
        grid->addWidget(box, r + 1, c);
        connect(box, &QLineEdit::textChanged, this, &frmImport::namingBox_Change);
    };
    field(lbPrefix, txbPrefix, QStringLiteral("Prefix (If Any)"), QStringLiteral("Prefix"), 0, 0);
    field(lbStart, txbStarting, QStringLiteral("Start at"), QStringLiteral("Start"), 0, 1);
    field(lbIncr, txbIncrement, QStringLiteral("Increment"), QStringLiteral("Incr"), 0, 2);
    field(lbSuffix, txbSuffix, QStringLiteral("Suffix (If Any)"), QStringLiteral("Suffix"), 0, 3);
    txbStarting->setAlignment(Qt::AlignCenter);
    txbIncrement->setAlignment(Qt::AlignCenter);
    lbPreview = makeControl<QLabel>(frAutoNumber, QStringLiteral("lbPreview"), QStringLiteral("Preview of the first 3 file names which will be created:"));
    grid->addWidget(lbPreview, 2, 0, 1, 4);
    // The previews are named txbPreview_0 to txbPreview_2 and fill columns 0 to 2 of row 3.
    // applyDesignValues indexes txbPreview[0] to [2], which relies on this loop appending exactly
    // three boxes.
    for (int i = 0; i < 3; ++i) {
        auto *preview = makeControl<QLineEdit>(frAutoNumber, QStringLiteral("txbPreview_") + QString::number(i));
        preview->setReadOnly(true);
        txbPreview.append(preview);
        grid->addWidget(preview, 3, i);
    }
    outer->addWidget(frAutoNumber);

    connect(chAutoNaming, &QCheckBox::toggled, this, &frmImport::chAutoNaming_Click);
    return frNaming;
}

QGroupBox *frmImport::buildExport()
{
    frExport = makeControl<QGroupBox>(this, QStringLiteral("frExport"), QStringLiteral("Export Specifications"));
    auto *layout = new QVBoxLayout(frExport);
    auto *choice = row(layout);
    choice->addWidget(new QLabel(QStringLiteral("Export As:"), frExport));
    // Id 0 is Word and id 1 is Excel; applyDesignValues checks Excel.
    grpExport = optionArray(frExport, QStringLiteral("opExport"), {QStringLiteral("Word"), QStringLiteral("Excel")},
                            opExport, choice);
    ptWord2 = icon(frExport, QStringLiteral("ptWord2"), QStyle::SP_FileIcon, QStringLiteral("Word"));
    ptExcel2 = icon(frExport, QStringLiteral("ptExcel2"), QStyle::SP_FileDialogDetailedView, QStringLiteral("Excel"));
    choice->addWidget(ptWord2);
    choice->addWidget(ptExcel2);
    layout->addWidget(new QLabel(QStringLiteral("Exported Script:"), frExport));
    txbExportScript = makeControl<QLineEdit>(frExport, QStringLiteral("txbExportScript"));
    txbExportScript->setReadOnly(true);
    // Events for this read-only box pass first through the window's own eventFilter.
    txbExportScript->installEventFilter(this);
    layout->addWidget(txbExportScript);

    // The caption's blanks make it wrap onto two lines; a push button cannot wrap, so a
    // label inside it shows the text while the button keeps it as its own.
    const QString caption = QString(12, u' ') + QStringLiteral("Export As-Recorded Script") + QString(12, u' ') +
                            QStringLiteral("(Current Batch Only)");
    // The padded caption stays the button's own text; the style sheet further down makes that text
    // transparent, so only the label's two lines show.
    cbExport = makeControl<QPushButton>(frExport, QStringLiteral("cbExport"), caption);
    auto *shown = new QLabel(QStringLiteral("Export As-Recorded Script\n(Current Batch Only)"), cbExport);
    shown->setAlignment(Qt::AlignCenter);
    // Clicks pass through the label to the button, so clicked still fires when the caption is
    // pressed.
    shown->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *inside = new QVBoxLayout(cbExport);
    inside->setContentsMargins(4, 2, 4, 2);
    inside->addWidget(shown);
    // The label's height plus 8 covers the layout's 2 + 2 pixel top and bottom margins, with some
    // room to spare for the button's frame.
    cbExport->setMinimumHeight(shown->sizeHint().height() + 8);
    cbExport->setStyleSheet(QStringLiteral("QPushButton#cbExport { color: transparent; }"));
    layout->addWidget(cbExport);
    connect(grpExport, &QButtonGroup::idToggled, this, [this](int id, bool on) { if (on) opExport_Click(id); });
    connect(cbExport, &QPushButton::clicked, this, &frmImport::cbExport_Click);
    return frExport;
}

QWidget *frmImport::buildStatus()
{
    // Unlike the other sections, this container has no object name and no member; it is reached
    // only through the grid.
    auto *status = new QWidget(this);
    auto *layout = new QGridLayout(status);
    lbLoadedScript = makeControl<QLabel>(status, QStringLiteral("lbLoadedScript"), QStringLiteral("Currently Loaded Script"));
    txbLoadedScript = makeControl<QLineEdit>(status, QStringLiteral("txbLoadedScript"));
    txbLoadedScript->setReadOnly(true);
    lbImportProgress = makeControl<QLabel>(status, QStringLiteral("lbImportProgress"), QStringLiteral("Import Progress"));
    pbLoading = makeControl<QProgressBar>(status, QStringLiteral("pbLoading"));
    txbProgressBar = makeControl<QLineEdit>(status, QStringLiteral("txbProgressBar"));
    txbProgressBar->setReadOnly(true);
    cbNextBatch = makeControl<QPushButton>(status, QStringLiteral("cbNextBatch"), QStringLiteral("Import Next Batch"));
    cbCancel = makeControl<QPushButton>(status, QStringLiteral("cbCancel"), QStringLiteral("Cancel"));
    layout->addWidget(lbLoadedScript, 0, 0);
    // The loaded script's box spans columns 1 to 3. The progress bar sits in column 1, its text
    // spans columns 2 and 3, and Next Batch and Cancel sit below in columns 2 and 3.
    layout->addWidget(txbLoadedScript, 0, 1, 1, 3);
    layout->addWidget(lbImportProgress, 1, 0);
    layout->addWidget(pbLoading, 1, 1);
    layout->addWidget(txbProgressBar, 1, 2, 1, 2);
    layout->addWidget(cbNextBatch, 2, 2);
    layout->addWidget(cbCancel, 2, 3);
    connect(cbNextBatch, &QPushButton::clicked, this, &frmImport::cbNextBatch_Click);
    connect(cbCancel, &QPushButton::clicked, this, &frmImport::cbCancel_Click);
    return status;
}

// Settings that are loaded and saved with the others but shown nowhere.
QWidget *frmImport::buildFormatScript()
{
    frFormatScript = makeControl<QWidget>(this, QStringLiteral("frFormatScript"));
    auto *layout = new QHBoxLayout(frFormatScript);
    txbFontName = makeControl<QLineEdit>(frFormatScript, QStringLiteral("txbFontName"));
    txbFontName->setReadOnly(true);
    cbxFontSize = makeControl<QComboBox>(frFormatScript, QStringLiteral("cbxFontSize"));
    // The list is editable, so a size not listed can be typed; applyDesignValues sets "12" through
    // setCurrentText.
    cbxFontSize->setEditable(true);
    cbxFontSize->addItems({"6", "8", "10", "12", "14", "18", "20", "24", "28", "32", "36"});
    chFontBold = makeControl<QCheckBox>(frFormatScript, QStringLiteral("chFontBold"), QStringLiteral("Bold"));
    layout->addWidget(txbFontName);
    layout->addWidget(new QLabel(QStringLiteral("Size"), frFormatScript));
    layout->addWidget(cbxFontSize);
    layout->addWidget(chFontBold);
    // Id 0 is "Format Script Using" and id 1 is "Preserve Script Formatting"; for opUnicode
    // further down, id 0 is Yes and id 1 is No.
    grpFormatScript = optionArray(frFormatScript, QStringLiteral("opFormatScript"),
                                  {QStringLiteral("Format Script Using"), QStringLiteral("Preserve Script Formatting")},
                                  opFormatScript, layout);
    lbUnicode = makeControl<QLabel>(frFormatScript, QStringLiteral("lbUnicode"), QStringLiteral("Unicode Fonts Enabled:"));
    layout->addWidget(lbUnicode);
    grpUnicode = optionArray(frFormatScript, QStringLiteral("opUnicode"), {QStringLiteral("Yes"), QStringLiteral("No")},
                             opUnicode, layout);
    return frFormatScript;
}

// Every control as the window's design has it, without running any procedure: what the
// last use left (a run's disabled buttons, a refusal's red box) is gone.
void frmImport::applyDesignValues()
{
    if (m_designed)
        m_designed->give();
    std::vector<QSignalBlocker> blockers;   // the button groups are among the children
    // One blocker per child, all held until the method returns, so none of the changes below
    // reaches a handler. For example, checking opImport[1] would otherwise call opImport_Click(1),
    // and setting txbPrefix would call namingBox_Change. When the blockers are destroyed, each
    // object gets back its earlier blocking state.
    for (QObject *object : findChildren<QObject *>())
        blockers.emplace_back(object);

    // Excel is the designed file type here, and Excel is the export type again further down.
    opImport[1]->setChecked(true);
    for (QWidget *picture : {ptWord, ptExcel, ptPPT, ptWord2, ptExcel2})
        picture->hide();
    cbxObjecttoImport->setCurrentIndex(0);
    cbxMultipleColumns->setCurrentIndex(0);
    opIgnoreFirstRow[0]->setChecked(true);
    txbCharacterCount->setText(QStringLiteral("180"));
    OpBatchType[0]->setChecked(true);
    txbBatchNumber->setText(QStringLiteral("1"));
    txbBatchSize->setText(QStringLiteral("200"));
    chDropIllegalCharacters->setChecked(true);
    chAddCR->setChecked(true);
    cbFirstBatch->setText(QStringLiteral("Import Script"));
    chAutoNaming->setChecked(false);
    txbPrefix->setText(QStringLiteral("ACME"));
    txbSuffix->setText(QStringLiteral("English"));
    txbStarting->setText(QStringLiteral("1000"));
    txbIncrement->setText(QStringLiteral("5"));
    for (QLineEdit *preview : txbPreview)
        preview->clear();
    // These are disabled by hand to match chAutoNaming being unchecked, because chAutoNaming_Click
    // does not run while signals are blocked.
    for (QWidget *w : QList<QWidget *>{lbPrefix, txbPrefix, lbSuffix, txbSuffix, lbStart, txbStarting, lbIncr,
                                       txbIncrement, lbPreview, txbPreview[0], txbPreview[1], txbPreview[2]})
        w->setEnabled(false);
    opExport[1]->setChecked(true);
    cbNextBatch->setText(QStringLiteral("Import Next Batch"));
    cbNextBatch->setEnabled(false);
    lbLoadedScript->setText(QStringLiteral("Currently Loaded Script"));
    lbImportProgress->setText(QStringLiteral("Import Progress"));
    pbLoading->setRange(0, 100);
    pbLoading->reset();
    txbProgressBar->clear();
    txbFontName->setText(QStringLiteral("Arial"));
    cbxFontSize->setCurrentText(QStringLiteral("12"));
    chFontBold->setChecked(false);
    opFormatScript[1]->setChecked(true);
    opUnicode[0]->setChecked(true);
    frFormatScript->hide();
    // This enables again what setImportControlsEnabled(false) or an earlier run may have left
    // disabled.
    for (QWidget *w : QList<QWidget *>{frImport, frImportFormat, frImportDetails, frImportBatch, frNaming, frExport,
                                       cbCancel, chAutoNaming, lbXColumns, cbxMultipleColumns, chAddCR})
        w->setEnabled(true);
    for (QWidget *w : QList<QWidget *>{frImportDetails, frImportBatch, cbFirstBatch})
        w->show();
    // An empty palette brings back the style's colours on the three boxes that refused() can mark
    // red.
    for (QWidget *w : QList<QWidget *>{cbxObjecttoImport, cbxMultipleColumns, txbCharacterCount})
        w->setPalette(QPalette());
    setNamingBoxesColour(Qt::white);
}

} // namespace orv::import
