#pragma once
// What the workbook reader holds in memory: strings, styles and the cells of a sheet.

#include "Office.h"
#include "Package.h"
#include "XlsxStyles.h"

#include <QHash>

#include <cstdint>
#include <vector>

namespace orv::office {

struct XlsxRun {
    int length = 0;
    bool hasFormat = false; // a run without its own font takes the cell's
    RunFormat format;
};

struct XlsxString {
    QString text;
    std::vector<XlsxRun> runs; // empty for plain text
};

enum class XlsxCellType : std::uint8_t { Blank, Number, Boolean, SharedString, LocalString, Error };

struct XlsxCell {
    int column = 0;
    int style = 0;
    XlsxCellType type = XlsxCellType::Blank;
    double number = 0;  // numbers and booleans
    int string = -1;    // index into the shared or the sheet's own strings
};

struct XlsxRow {
    int row = 0;
    std::vector<XlsxCell> cells; // by column
};

struct WorkbookShared {
    std::vector<XlsxString> strings;
    XlsxStyles styles;
    bool date1904 = false;
};

struct SheetData {
    QString name;
    std::shared_ptr<const WorkbookShared> shared;
    std::vector<XlsxRow> rows; // by row
    std::vector<XlsxString> local; // inline strings, formula texts, errors

    const XlsxCell *find(int row, int column) const;
    const XlsxString *stringOf(const XlsxCell &cell) const;
    bool isEmpty(const XlsxCell *cell) const; // no cell, no value, or the text ""
    QString shown(const XlsxCell &cell) const; // as the cell shows it
};

struct WorkbookData {
    struct SheetEntry {
        QString name;
        std::string part;
    };
    std::shared_ptr<Package> package;
    std::shared_ptr<const WorkbookShared> shared;
    std::vector<SheetEntry> sheets; // worksheets, in workbook order
    QHash<int, std::shared_ptr<const SheetData>> parsed;
};

class XmlPull;
// Reads a string item (<si> or <is>) the reader stands on: plain text or rich text runs.
XlsxString readStringItem(XmlPull &p, const std::vector<QString> &themeColors);

} // namespace orv::office
