/*
 * Gives the in-memory table its 1-based, bounds-checked cell lookup, and counts a sheet's script
 * rows by scanning down to the first row whose columns 1 and 2 are both empty.
 */
#include "import/core/ImportSource.h"

namespace orv::import {

SourceCell MemoryTable::cell(int row, int column) const
{
    if (row < 1 || row > rowCount())
        return {};
    const auto &cells = m_rows[size_t(row - 1)];
    if (column < 1 || column > int(cells.size()))
        return {};
    return cells[size_t(column - 1)];
}

int scannedRowCount(const SourceTable &sheet, const std::function<void(int row)> &reading)
{
    int row = 1;
    while (row <= sheet.rowCount() && !(sheet.isEmpty(row, 1) && sheet.isEmpty(row, 2))) {
        if (reading)
            reading(row);
        ++row;
    }
    return row - 1;
}

} // namespace orv::import
