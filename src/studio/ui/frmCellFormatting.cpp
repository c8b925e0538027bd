/*
 * A separate window for choosing the number of cells, the cell width and the two alignments. The
 * constructor builds the controls and fills them from frmMain's cellsChoice. Apply hands the
 * chosen values back through setCellsChoice, then runs the setup-save callback when one is set.
 * The window deletes itself on close, and closeEvent sets m_closing before the close goes on.
 */
#include "studio/ui/frmCellFormatting.h"

#include "widgets/Controls.h"
#include "widgets/OptionGroups.h"
#include "studio/ui/frmMain.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

namespace orv::studio {

using namespace widgets;

namespace {

// The label sits at the left, 40 twips below the box's top. The box is editable, so values outside
// its list can be typed. For top 2040, the label is placed at 2080 and the box spans 2960 to 4160.
QComboBox *listBox(QWidget *parent, const char *name, const char *caption, const QStringList &items, int top)
{
    placeTwips(makeControl<QLabel>(parent, QString(), QString::fromLatin1(caption)), 120, top + 40, 2800, 255);
    auto *box = makeControl<QComboBox>(parent, QString::fromLatin1(name));
    box->setEditable(true);
    box->addItems(items);
    placeTwips(box, 2960, top, 1200, 330);
    return box;
}

} // namespace

frmCellFormatting::frmCellFormatting(frmMain &main, QWidget *parent) : QWidget(parent, Qt::Window), m_main(main)
{
    setObjectName(QStringLiteral("frmCellFormatting"));
    setWindowTitle(QStringLiteral("Cell Formatting"));
    // Closing deletes the window, so any QPointer to it becomes null afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    // Runs after buildControls because it writes into the controls that buildControls makes.
    Form_Load();
}

void frmCellFormatting::buildControls()
{
    auto *cells = makeControl<QGroupBox>(this, QStringLiteral("frScriptDisplay"), QStringLiteral("Number of Cells"));
    placeTwips(cells, 120, 120, 4500, 1800);
    const std::array<const char *, 5> captions{"7 - Active, 3 Above, 3 Below", "6 - Active, 2 Above, 3 Below",
                                               "3 - Active, 1 Above, 1 Below", "2 - Active, 1 Below",
                                               "1 - Active Only"};
    // There are five options, 290 twips apart inside the group, starting at 300: the last one sits
    // at 1460.
    for (int i = 0; i < 5; ++i) {
        optNumberCells[i] = makeControl<QRadioButton>(cells, indexed("optNumberCells", i), QString::fromLatin1(captions[i]));
        placeTwips(optNumberCells[i], 120, 300 + i * 290, 4000, 255);
    }
    cbxCellWidth = listBox(this, "cbxCellWidth", "Cell Width as a % of Full Width:", {"100", "75", "50", "25"}, 2040);
    cbxCellAlignment = listBox(this, "cbxCellAlignment", "Cell Alignment within Window:", {"Left", "Right", "Center"}, 2460);
    cbxTextAlignment = listBox(this, "cbxTextAlignment", "Text Alignment within Cells:", {"Left", "Right", "Center"}, 2880);
    cbApply = makeControl<QPushButton>(this, QStringLiteral("cbApply"), QStringLiteral("Apply"));
    placeTwips(cbApply, 600, 3600, 1500, 495);
    cbClose = makeControl<QPushButton>(this, QStringLiteral("cbClose"), QStringLiteral("Close"));
    placeTwips(cbClose, 2640, 3600, 1500, 495);
    connect(cbApply, &QPushButton::clicked, this, [this] { cbApply_Click(); });
    connect(cbClose, &QPushButton::clicked, this, [this] { cbClose_Click(); });
}

void frmCellFormatting::Form_Load()
{
    // Outer size as designed; the window is not scaled.
    resize(Twips_To_Pixels(4845, false), Twips_To_Pixels(4965, true));
    const frmMain::CellsChoice shown = m_main.cellsChoice();
    // With no stored choice the group keeps no option chosen. A stored index outside 0..4 also
    // leaves the group cleared, through chooseOption.
    if (shown.numberCells)
        chooseOption(optNumberCells, shown.numberCells);
    // On an editable box, setCurrentText sets the text even when it is not one of the items.
    cbxCellWidth->setCurrentText(shown.cellWidth);
    cbxCellAlignment->setCurrentText(shown.cellAlignment);
    cbxTextAlignment->setCurrentText(shown.textAlignment);
}

void frmCellFormatting::cbApply_Click()
{
    // chosenOption gives no value when no option is chosen, and that empty value is passed on as
    // it is.
    m_main.setCellsChoice({chosenOption(optNumberCells), cbxCellWidth->currentText(), cbxCellAlignment->currentText(),
                           cbxTextAlignment->currentText()});
    // The callback is whatever setSetupSave last gave and may be empty, in which case Apply only
    // updates frmMain.
    if (m_saveSetup)
        m_saveSetup();
}

void frmCellFormatting::cbClose_Click()
{
    close();
}

void frmCellFormatting::closeEvent(QCloseEvent *event)
{
    // Set before the base handler runs, so the window reads as closing for the rest of the close,
    // before its deletion.
    m_closing = true;
    QWidget::closeEvent(event);
}

} // namespace orv::studio
