// frmMain's grid: filling the cells around the current line and laying them out.
#include "studio/ui/frmMain.h"

#include "shell/core/ErrorLog.h"
#include "shell/ui/ScreenFit.h"
#include "studio/core/GridLayout.h"
#include "studio/core/Numbers.h"
#include "studio/ui/AudioSide.h"
#include "widgets/OptionGroups.h"
#include "widgets/Pixels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace orv::studio {

using namespace widgets;

namespace {

// showLine chooses between these by whether the current file name is an alternate.
const QString kCurrentColour = QStringLiteral("QTextEdit { background-color: #FFFFC0; }");
const QString kAlternateColour = QStringLiteral("QTextEdit { background-color: #FFE0C0; }");
// cbOpenComments' caption follows m_commentsOpen through showComments.
const QString kOpenComments = QStringLiteral("Open Comments");
const QString kCloseComments = QStringLiteral("Close Comments");

} // namespace

// A failed read ends the program; an empty Script table leaves vsActiveFile and the cells
// untouched. Otherwise vsActiveFile is set to the file actually shown, so the caller learns which
// line the cursor landed on.
void frmMain::Populate_Cells(QString &vsActiveFile)
{
    auto grid = m_cursor.show(vsActiveFile);
    if (!grid)
        ORV_FATAL("frmMain.Populate_Cells: ", grid.reason());
    if (!*grid)
        return;   // an empty Script table leaves the cells as they are
    vsActiveFile = (*grid)->current.fileName;
    showGrid(**grid);
}

// The texts are loaded before the alignment is applied, since loading replaces the text; the
// cursor gets the current cell's texts only after they are on show.
void frmMain::showGrid(const GridFill &grid)
{
    // The cursor has published the line (showLine drew the current cell's facts); the
    // texts around it come with the grid.
    txbContent[kCurrentCell]->loadStored(grid.current.content);
    txbComments[kCurrentCell]->loadStored(grid.current.comments);
    // This plain copy is what Comments tests to decide whether the comments cell opens.
    txbCommentsPlain->setText(txbComments[kCurrentCell]->plainText());
    for (int cell = 0; cell < kCellCount; ++cell) {
        if (cell == kCurrentCell)
            continue;
        txbContent[cell]->loadStored(grid.cells[cell].content);
        txbFileName[cell]->setText(grid.cells[cell].fileName);
    }
    showRecordFlags(grid);
    alignAllCells();
    m_cursor.lineShown(cellTexts());
    // On a small screen the window scrolls: the line just reached must not lie out of view.
    shell::bringIntoView(txbContent[kCurrentCell]);
}

// Connected to lineChanged: it draws only the current cell's facts, and showGrid fills the other
// cells.
void frmMain::showLine()
{
    const session::LineState &line = m_line.line();
    txbFileName[kCurrentCell]->setText(line.fileName);
    txbSort[kCurrentCell]->setText(line.sortText);
    txbImportError[kCurrentCell]->setText(line.importError);
    txbTagFile[kCurrentCell]->setText(line.tagged ? QStringLiteral("Tag") : QString());
    showTagLook(line.tagged);
    // In Automatic mode the tag button keeps whatever enabled state it had.
    if (m_line.mode() != session::OperatingMode::Automatic)
        cbTagFile->setEnabled(line.takeExists);
    // The current cell's flag is tested in every layout.
    if (chosenOption(optNumberCells))
        txbRecordFlag[kCurrentCell]->setHidden(!line.takeExists);
    const bool alternate = isAlternate(line.fileName);
    cbInsertAlternate->setText(alternate ? QStringLiteral("Delete Alternate") : QStringLiteral("Insert Alternate"));
    // A style sheet set anew polishes the cell again even when it is the same one.
    if (const QString &colour = alternate ? kAlternateColour : kCurrentColour; txbContent[kCurrentCell]->styleSheet() != colour)
        txbContent[kCurrentCell]->setStyleSheet(colour);
}

// recordFlags decides each cell's flag from the layout and the grid; Keep leaves a flag untouched,
// and the current cell's flag is skipped because showLine draws it.
void frmMain::showRecordFlags(const GridFill &grid)
{
    const auto flags = recordFlags(chosenOption(optNumberCells), grid);
    for (int cell = 0; cell < kCellCount; ++cell) {
        if (cell != kCurrentCell && flags[cell] != FlagState::Keep)
            txbRecordFlag[cell]->setHidden(flags[cell] == FlagState::Hidden);
    }
}

// The text alignment combo's choice goes to all seven content and comments cells and to the audio
// half alike.
void frmMain::alignAllCells()
{
    const QString alignment = cbxTextAlignment->currentText();
    for (int i = 0; i < kCellCount; ++i) {
        txbContent[i]->alignAllText(alignment);
        txbComments[i]->alignAllText(alignment);
    }
    m_audio.alignText(alignment);
}

// Only the top and height change, scaled from twips; the left and width stay for Format_Cells'
// horizontal pass.
void frmMain::placeCell(QWidget *cell, const CellPlace &place)
{
    const double s = m_scaleFactor;
    cell->setGeometry(cell->x(), scaledPixels(place.top, s, true), cell->width(), scaledPixels(place.height, s, true));
}

// Two passes: the chosen layout sets which cells show and their tops and heights, then the width
// and alignment combos set every cell's left and width. Cell 3 is not in the hide list, so its
// visibility is never changed here.
void frmMain::Format_Cells()
{
    const double s = m_scaleFactor;
    if (const auto option = chosenOption(optNumberCells)) {
        const GridLayout &layout = gridLayout(*option);
        for (int cell : {6, 5, 4, 2, 1, 0})
            txbContent[cell]->setHidden(!layout.cells[cell].has_value());
        for (int cell = 6; cell >= 0; --cell) {
            if (!layout.cells[cell])
                continue;
            placeCell(txbContent[cell], *layout.cells[cell]);
            placeCell(txbRecordFlag[cell], *layout.cells[cell]);
        }
        placeCell(txbComments[kCurrentCell], layout.comments);
    }
    // When no left is given, each cell keeps its present x and only its width changes.
    const HorizontalPlace place = horizontalPlace(cbxCellWidth->currentText(), cbxCellAlignment->currentText(), s);
    const int width = Twips_To_Pixels(place.width, false);
    for (int i = 0; i < kCellCount; ++i) {
        for (QWidget *cell : {static_cast<QWidget *>(txbContent[i]), static_cast<QWidget *>(txbComments[i])}) {
            const int left = place.left ? Twips_To_Pixels(*place.left, false) : cell->x();
            cell->setGeometry(left, cell->y(), width, cell->height());
        }
    }
    // The comments cell lies over the cells below the current line.
    txbComments[kCurrentCell]->raise();
}

// Opens only when the line has comments and the comments check box on the setup page is ticked.
void frmMain::Comments()
{
    showComments(!txbCommentsPlain->text().isEmpty() && chComments->isChecked());
}

void frmMain::showComments(bool open)
{
    m_commentsOpen = open;
    txbComments[kCurrentCell]->setHidden(!open);
    cbOpenComments->setText(open ? kCloseComments : kOpenComments);
}

// In the single-cell layout the current content cell also shrinks or grows, so it fits beside the
// open or closed comments.
void frmMain::cbOpenComments_Click()
{
    const bool opening = !m_commentsOpen;
    showComments(opening);
    if (optNumberCells[kSingleCellLayout]->isChecked()) {
        const CellPlace &current = *gridLayout(kSingleCellLayout).cells[kCurrentCell];
        placeCell(txbContent[kCurrentCell],
                  CellPlace{current.top, opening ? kSingleCellHeightCommentsOpen : kSingleCellHeightCommentsClosed});
    }
}

// The first click stores the chosen layout number in the hold box (option 2 gives "2"), checks the
// single-cell layout and hides the other flags; the next click restores layout 2. With no option
// checked the hold stays empty, so the next click enters the single-cell view again.
void frmMain::cbSingleCell_Click()
{
    if (txbNumberCellsHold->text().isEmpty()) {
        if (const auto held = chosenOption(optNumberCells))
            txbNumberCellsHold->setText(QString::number(*held));
        optNumberCells[kSingleCellLayout]->setChecked(true);
        if (const auto caption = singleCellCaption(txbNumberCellsHold->text()))
            cbSingleCell->setText(*caption);
        for (int cell : {6, 5, 4, 2, 1, 0})
            txbRecordFlag[cell]->hide();
    } else {
        restoreHeldLayout();
    }
    Format_Cells();
}

void frmMain::restoreHeldLayout()
{
    // The held text is read back as a number to check that option again.
    chooseOption(optNumberCells, int(leadingNumber(txbNumberCellsHold->text())));
    txbNumberCellsHold->clear();
    cbSingleCell->setText(kSingleCellDisplay);
}

// step calls this before every move, so moving to another line ends the single-cell view; it does
// nothing when no layout is held.
void frmMain::leaveSingleCellView()
{
    if (txbNumberCellsHold->text().isEmpty())
        return;
    restoreHeldLayout();
    Format_Cells();
}

} // namespace orv::studio
