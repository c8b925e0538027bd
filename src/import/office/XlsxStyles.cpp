/*
 * Turns a styles part and a theme's colour scheme into cell styles. It reads number formats, where
 * custom codes override built-in ids, and fonts. It then builds one CellStyle per xf element of
 * cellXfs, in order, so a cell's style index picks its entry. Font colours become "#rrggbb"
 * strings taken from an explicit RGB, a theme slot or the indexed palette, with any tint applied,
 * so readThemeColors' vector must be passed in. The style list is never empty, so style() can
 * always fall back to its first entry.
 */
#include "import/office/XlsxStyles.h"

#include "import/office/NumberFormat.h"

#include <cmath>
#include <cstring>
#include <map>

namespace orv::office {
namespace {

// Indexes 0-7 and 8-15 both give the first eight entries, and 16-23 give the last eight: index 18
// reads kPalette[10]. Any other index gives an empty string, which applyTint passes through.
QString indexedColor(int index)
{
    static const char *const kPalette[] = {
        "#000000", "#ffffff", "#ff0000", "#00ff00", "#0000ff", "#ffff00", "#ff00ff", "#00ffff",
        "#800000", "#008000", "#000080", "#808000", "#800080", "#008080", "#c0c0c0", "#808080"};
    if (index >= 0 && index < 8)
        return QString::fromLatin1(kPalette[index]);
    if (index >= 8 && index < 16)
        return QString::fromLatin1(kPalette[index - 8]);
    if (index >= 16 && index < 24)
        return QString::fromLatin1(kPalette[index - 8]);
    return {}; // system colours: the automatic colour
}

QString applyTint(const QString &rgb, double tint)
{
    // A tint runs from -1 (black) to 1 (white); anything else is no tint a program wrote.
    if (rgb.size() != 7 || !(tint >= -1 && tint <= 1) || tint == 0)
        return rgb;
    QString out = QStringLiteral("#");
    for (int i = 0; i < 3; ++i) {
        double c = rgb.mid(1 + 2 * i, 2).toInt(nullptr, 16);
        // Negative tints scale towards 0 and positive ones move towards 255. With c = 128, tint
        // 0.5 gives 128 + 127 × 0.5 = 191.5, rounded to 192 ("c0"); tint -0.5 gives 64 ("40").
        c = tint < 0 ? c * (1 + tint) : c + (255 - c) * tint;
        out += QStringLiteral("%1").arg(int(std::lround(c)), 2, 16, QLatin1Char('0'));
    }
    return out;
}

QString readColor(const pugi::xml_node &color, const std::vector<QString> &themeColors)
{
    QString rgb;
    // An explicit rgb wins over theme, which wins over indexed. The value is ARGB, so right(6)
    // drops the alpha byte; a value shorter than six characters stays short and then skips the
    // tint.
    if (const auto a = xml::attr(color, "rgb")) {
        const QString argb = xml::text(a.value());
        rgb = QLatin1Char('#') + argb.right(6).toLower();
    } else if (const auto t = xml::attr(color, "theme")) {
        const int index = t.as_int(-1);
        if (index >= 0 && std::size_t(index) < themeColors.size())
            rgb = themeColors[std::size_t(index)];
    } else if (const auto i = xml::attr(color, "indexed")) {
        rgb = indexedColor(i.as_int(-1));
    }
    return applyTint(rgb, xml::attr(color, "tint").as_double(0));
}

Alignment readHorizontal(const char *value)
{
    if (!std::strcmp(value, "center") || !std::strcmp(value, "centerContinuous"))
        return Alignment::Center;
    if (!std::strcmp(value, "right"))
        return Alignment::Right;
    if (!std::strcmp(value, "justify") || !std::strcmp(value, "distributed"))
        return Alignment::Justify;
    if (!std::strcmp(value, "left"))
        return Alignment::Left;
    return Alignment::Default;
}

} // namespace

std::vector<QString> readThemeColors(const pugi::xml_node &themeRoot)
{
    std::vector<QString> colors;
    const auto scheme = xml::child(xml::child(themeRoot, "themeElements"), "clrScheme");
    for (pugi::xml_node c = scheme.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        QString rgb;
        if (const auto srgb = xml::child(c, "srgbClr"))
            rgb = xml::attrText(srgb, "val");
        else if (const auto sys = xml::child(c, "sysClr"))
            rgb = xml::attrText(sys, "lastClr");
        // An unreadable entry still takes a slot, as an empty string, so later theme indexes keep
        // their positions.
        colors.push_back(rgb.size() == 6 ? QLatin1Char('#') + rgb.toLower() : QString());
    }
    // The scheme lists dark 1, light 1, dark 2, light 2; Excel's indexes start with light 1.
    if (colors.size() >= 4) {
        std::swap(colors[0], colors[1]);
        std::swap(colors[2], colors[3]);
    }
    return colors;
}

RunFormat readXlsxFont(const pugi::xml_node &font, const std::vector<QString> &themeColors)
{
    RunFormat f;
    // A later child of the same name overwrites an earlier one; unknown children are ignored.
    for (pugi::xml_node n = font.first_child(); n; n = n.next_sibling()) {
        const char *name = xml::localName(n.name());
        if (!std::strcmp(name, "b"))
            f.bold = xml::isOn(n);
        else if (!std::strcmp(name, "i"))
            f.italic = xml::isOn(n);
        else if (!std::strcmp(name, "u"))
            f.underline = xml::isOn(n);
        else if (!std::strcmp(name, "strike"))
            f.strike = xml::isOn(n);
        else if (!std::strcmp(name, "sz"))
            f.sizePt = fontSizeOrUnknown(xml::attr(n, "val").as_double(0));
        else if (!std::strcmp(name, "name") || !std::strcmp(name, "rFont"))
            f.font = xml::attrText(n, "val");
        else if (!std::strcmp(name, "color"))
            f.color = readColor(n, themeColors);
    }
    return f;
}

// One default style, so style() always has an entry to fall back on.
XlsxStyles::XlsxStyles() : m_styles(1) {}

XlsxStyles::XlsxStyles(const pugi::xml_node &root, const std::vector<QString> &themeColors)
{
    std::map<int, QString> customFormats;
    for (pugi::xml_node f = xml::child(root, "numFmts").first_child(); f; f = f.next_sibling())
        if (xml::is(f, "numFmt"))
            customFormats[xml::attr(f, "numFmtId").as_int(-1)] = xml::attrText(f, "formatCode");
    std::vector<RunFormat> fonts;
    for (pugi::xml_node f = xml::child(root, "fonts").first_child(); f; f = f.next_sibling())
        if (xml::is(f, "font"))
            fonts.push_back(readXlsxFont(f, themeColors));
    for (pugi::xml_node xf = xml::child(root, "cellXfs").first_child(); xf; xf = xf.next_sibling()) {
        if (!xml::is(xf, "xf"))
            continue;
        CellStyle style;
        const int formatId = xml::attr(xf, "numFmtId").as_int(0);
        const auto custom = customFormats.find(formatId);
        style.numberFormat = custom != customFormats.end() ? custom->second : builtinNumberFormat(formatId);
        style.isDate = isDateFormat(style.numberFormat);
        const int fontId = xml::attr(xf, "fontId").as_int(0);
        // A missing fontId means font 0; an id past the fonts read keeps the default SpanFormat.
        if (fontId >= 0 && std::size_t(fontId) < fonts.size())
            style.font = SpanFormat(fonts[std::size_t(fontId)]);
        // A missing alignment element or attribute yields pugixml's empty string, which
        // readHorizontal maps to Default.
        style.alignment = readHorizontal(xml::attr(xml::child(xf, "alignment"), "horizontal").value());
        m_styles.push_back(style);
    }
    if (m_styles.empty())
        m_styles.emplace_back();
}

const XlsxStyles::CellStyle &XlsxStyles::style(int index) const
{
    // Negative or too-large indexes fall back to the first style, the one cellXfs index 0 names.
    return index >= 0 && std::size_t(index) < m_styles.size() ? m_styles[std::size_t(index)] : m_styles.front();
}

} // namespace orv::office
