/*
 * Holds the designed cell places for each layout option and works out a cell's width and left edge
 * from its width percentage and alignment at a given scale.
 */
#include "studio/core/GridLayout.h"

#include "studio/core/Numbers.h"

#include <algorithm>

namespace orv::studio {

const GridLayout &gridLayout(int option)
{
    using P = CellPlace;
    // Rows follow options 0 to 4; in each, cells 4 to 6 sit above the active cell 3 and cells 0 to
    // 2 below it, with cell 6 highest.
    static const std::array<GridLayout, kLayoutCount> layouts = {{
        // cells 0, 1, 2, 3, 4, 5, 6
        {QStringLiteral("7 - Active, 3 Above, 3 Below"),
         {P{8280, 1212}, P{6960, 1212}, P{5640, 1212}, P{3840, 1692}, P{2640, 1092}, P{1440, 1092}, P{240, 1092}},
         P{5540, 3975}},
        {QStringLiteral("6 - Active, 2 Above, 3 Below"),
         {P{8160, 1332}, P{6720, 1332}, P{5280, 1332}, P{2880, 2292}, P{1560, 1212}, P{240, 1212}, std::nullopt},
         P{5300, 4215}},
        {QStringLiteral("3 - Active, 1 Above, 1 Below"),
         {std::nullopt, std::nullopt, P{6600, 2892}, P{2880, 3612}, P{240, 2532}, std::nullopt, std::nullopt},
         P{6500, 3015}},
        {QStringLiteral("2 - Active, 1 Below"),
         {std::nullopt, std::nullopt, P{6960, 2535}, P{240, 6615}, std::nullopt, std::nullopt, std::nullopt},
         P{6980, 2535}},
        {QStringLiteral("1 - Active Only"),
         {std::nullopt, std::nullopt, std::nullopt, P{240, 9255}, std::nullopt, std::nullopt, std::nullopt},
         P{6980, 2535}},
    }};
    // Out-of-range options are clamped, so at() never throws: -1 gives the first layout, 9 the
    // one-cell layout.
    return layouts.at(std::clamp(option, 0, kLayoutCount - 1));
}

// With "80" at scale 1 the width is 10215 × 0.8 = 8172; "Center" sets left to 5347 − 4086 = 1261
// and "Right" to 10455 − 8172 = 2283.
HorizontalPlace horizontalPlace(const QString &cellWidthText, const QString &alignment, double scale)
{
    HorizontalPlace place;
    const double percent = leadingNumber(cellWidthText);
    place.width = std::max(0.0, kFullCellWidth * scale * percent / 100.0);
    if (alignment == QLatin1String("Left"))
        place.left = kCellLeft;
    else if (alignment == QLatin1String("Center"))
        place.left = 5347 * scale - place.width / 2;
    else if (alignment == QLatin1String("Right"))
        place.left = 10455 * scale - place.width;
    return place;
}

// Options "0" to "3" give a caption by exact text match; the one-cell option "4", padded text or
// anything else gives none.
std::optional<QString> singleCellCaption(const QString &heldOption)
{
    static const std::array<const char *, 4> captions = {
        "7-Cell Display", "6-Cell Display", "3-Cell Display", "2-Cell Display"};
    for (int i = 0; i < int(captions.size()); ++i)
        if (heldOption == QString::number(i))
            return QString::fromLatin1(captions[i]);
    return std::nullopt;
}

} // namespace orv::studio
