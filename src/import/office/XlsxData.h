#pragma once
// What the workbook reader holds in memory: strings, styles and the cells of a sheet.

#include "import/office/Office.h"
#include "import/office/Package.h"
#include "import/office/XlsxStyles.h"

#include <QHash>

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace orv::office {

// The fonts of rich text runs. A workbook repeats a few of them thousands of times, so
// each one is read once, keyed by its markup.
class XlsxRunFormats {
public:
    int indexOf(std::string_view rawRPr, const std::vector<QString> &themeColors); // -1 when unreadable
    const SpanFormat &at(int index) const { return m_formats[std::size_t(index)]; }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::vector<SpanFormat> m_formats;
    std::unordered_map<std::string, int, Hash, std::equal_to<>> m_byMarkup;
};

struct XlsxRun {
    int length = 0;
    int format = -1; // into the run formats of the string's table; -1: the run takes the cell's font
};

struct XlsxString {
    QString text;
    std::vector<XlsxRun> runs; // empty for plain text
};

enum class XlsxCellType : std::uint8_t { Blank, Number, Boolean, SharedString, LocalString, Error };

struct XlsxCell { // 24 bytes: a sheet holds one for each of its cells
    double number = 0;  // numbers and booleans
    int column = 0;
    int style = 0;
    int string = -1;    // index into the shared or the sheet's own strings
    XlsxCellType type = XlsxCellType::Blank;
};
static_assert(sizeof(XlsxCell) <= 24);

// A row's cells lie together in the sheet's cells, by column.
struct XlsxRow {
    int row = 0;
    std::uint32_t firstCell = 0;
    std::uint32_t cellCount = 0;
};

struct WorkbookShared {
    std::vector<XlsxString> strings;
    XlsxRunFormats runFormats; // of the shared strings' runs
    XlsxStyles styles;
    bool date1904 = false;
};

struct SheetData {
    QString name;
    std::shared_ptr<const WorkbookShared> shared;
    std::vector<XlsxRow> rows; // by row
    std::vector<XlsxCell> cells; // row after row, in the order the rows were read
    std::vector<XlsxString> local; // inline strings, formula texts, errors
    XlsxRunFormats localRunFormats; // of the inline strings' runs

    const XlsxCell *find(int row, int column) const;
    const XlsxCell *firstCellOf(const XlsxRow &row) const { return cells.data() + row.firstCell; }
    const XlsxString *stringOf(const XlsxCell &cell) const;
    const XlsxRunFormats &runFormatsOf(const XlsxCell &cell) const;
    bool isEmpty(const XlsxCell *cell) const; // no cell, no value, or the text ""
    QString shown(const XlsxCell &cell) const; // as the cell shows it
};

struct WorkbookData {
    struct SheetEntry {
        QString name;
        std::string part;
    };
    ~WorkbookData()
    {
        if (sharedReader.joinable())
            sharedReader.join();
    }
    // The shared string table is read on a thread of its own while the first sheet is
    // parsed: `shared` holds the table once this has returned, with how its reading went.
    Status finishSharedStrings();

    std::shared_ptr<Package> package;
    std::shared_ptr<const WorkbookShared> shared;
    std::vector<SheetEntry> sheets; // worksheets, in workbook order
    QHash<int, std::shared_ptr<const SheetData>> parsed;
    Status sharedRead;                     // written by the reading thread until it is joined
    std::exception_ptr sharedReadException; // the same
    std::thread sharedReader;
};

class XmlPull;
// Reads a string item (<si> or <is>) the reader stands on: plain text or rich text runs.
XlsxString readStringItem(XmlPull &p, const std::vector<QString> &themeColors, XlsxRunFormats &formats);

} // namespace orv::office
