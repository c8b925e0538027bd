#include "import/core/ImportSource.h"

namespace orv::import {

const SourceCell &SourceTable::cell(int row, int column) const
{
    static const SourceCell empty;
    if (row < 1 || row > rowCount())
        return empty;
    const auto &cells = rows[size_t(row - 1)];
    if (column < 1 || column > int(cells.size()))
        return empty;
    return cells[size_t(column - 1)];
}

int scannedRowCount(const SourceTable &sheet)
{
    int row = 1;
    while (row <= sheet.rowCount() && !(sheet.cell(row, 1).isEmpty() && sheet.cell(row, 2).isEmpty()))
        ++row;
    return row - 1;
}

} // namespace orv::import
