#pragma once
// Where the grid's cells lie for each number-of-cells layout, in twips as designed
// for a scale of 100 %, relative to the grid frame.

#include <QString>

#include <array>
#include <optional>

namespace orv::studio {

struct CellPlace {
    int top = 0;
    int height = 0;
};

struct GridLayout {
    QString caption;                                 // the option's caption
    std::array<std::optional<CellPlace>, 7> cells;   // by cell number; nothing = hidden
    CellPlace comments;                              // the current line's comments cell
};

inline constexpr int kLayoutCount = 5;
inline constexpr int kSingleCellLayout = 4;

// Heights of the current cell in the one-cell layout with the comments cell open or closed.
inline constexpr int kSingleCellHeightCommentsOpen = 6615;
inline constexpr int kSingleCellHeightCommentsClosed = 9255;

// Designed geometry of the grid frame, the cells and the record flags.
inline constexpr int kGridFrameWidth = 10575;
inline constexpr int kGridFrameHeight = 9612;
inline constexpr int kFullCellWidth = 10215;
inline constexpr int kCellLeft = 240;
inline constexpr int kFlagLeft = 60;
inline constexpr int kFlagWidth = 150;

const GridLayout &gridLayout(int option);   // option 0..4

struct HorizontalPlace {
    double width = 0;              // twips, already scaled
    std::optional<double> left;    // nothing: the left edge stays where it is
};

// Width from the leading number of the cell-width text (negative widths become 0);
// left edge from the alignment text: "Left" 240 unscaled, "Center", "Right", else unchanged.
HorizontalPlace horizontalPlace(const QString &cellWidthText, const QString &alignment, double scale);

// The single-cell button's caption while the view holds the given option, if it has one.
std::optional<QString> singleCellCaption(const QString &heldOption);
inline const QString kSingleCellDisplay = QStringLiteral("Single Cell Display");

} // namespace orv::studio
