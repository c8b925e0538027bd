// The Excel reader on arbitrary bytes: every sheet, the cells of its used range as an
// import reads them (values, shown text, rich text).

#include "common/FuzzInput.h"
#include "import/office/Office.h"

#include <algorithm>

using namespace orv::office;

namespace {

// An import reads a file-name column and at most fifteen content columns.
constexpr int kRowsRead = 2000;
constexpr int kColumnsRead = 20;

void readSheet(const Worksheet &sheet)
{
    const UsedRange used = sheet.usedRange();
    if (used.firstRow <= 0)
        return;
    const int lastRow = std::min(used.lastRow, used.firstRow + kRowsRead - 1);
    const int lastColumn = std::min(used.lastColumn, used.firstColumn + kColumnsRead - 1);
    for (int r = used.firstRow; r <= lastRow; ++r)
        for (int c = used.firstColumn; c <= lastColumn; ++c) {
            if (sheet.isEmpty(r, c))
                continue;
            (void)(sheet.valueText(r, c).size() + sheet.displayText(r, c).size() + sheet.richCell(r, c).html.size());
        }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    orv::fuzz::keepExternalProgramsAway();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    auto book = Workbook::open(orv::fuzz::writeInput(data, size, "xlsx"));
    if (!book)
        return 0;
    const QStringList names = book->sheetNames();
    for (int i = 0; i < names.size(); ++i) {
        if (auto sheet = book->sheetAt(i))
            readSheet(*sheet);
        (void)book->sheet(names[i]);
    }
    return 0;
}
