#pragma once
// What an Excel cell's style says about how it shows: its number format, its font
// and its horizontal alignment; and the theme colours fonts may refer to.

#include "import/office/RichText.h"
#include "import/office/Xml.h"

#include <QString>

#include <vector>

namespace orv::office {

std::vector<QString> readThemeColors(const pugi::xml_node &themeRoot); // in Excel's theme index order
// A font element (<font>, or <rPr> of a rich text run).
RunFormat readXlsxFont(const pugi::xml_node &font, const std::vector<QString> &themeColors);

class XlsxStyles {
public:
    struct CellStyle {
        QString numberFormat = QStringLiteral("General");
        bool isDate = false;
        SpanFormat font;
        Alignment alignment = Alignment::Default;
    };

    XlsxStyles();
    XlsxStyles(const pugi::xml_node &stylesRoot, const std::vector<QString> &themeColors);
    const CellStyle &style(int index) const;

private:
    std::vector<CellStyle> m_styles;
};

} // namespace orv::office
