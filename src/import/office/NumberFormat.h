#pragma once
// Shows a number as Excel shows it through a cell's number format: General, fixed
// decimals, thousands separators, percent, scientific, text "@", dates and times.

#include <QString>

namespace orv::office {

// The format code of a built-in format id; empty for ids Excel defines by locale only.
QString builtinNumberFormat(int id);
bool isDateFormat(const QString &code);
// `date1904`: the workbook counts days from 1904 instead of 1900.
QString formatNumber(double value, const QString &code, bool date1904);
// Excel's General format in a standard-width column (up to 11 characters).
QString formatGeneral(double value);
// A number converted to text as the cell's value reads (up to 15 significant digits).
QString numberValueText(double value);

} // namespace orv::office
