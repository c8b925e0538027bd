/*
 * Reads Word's styles part and theme into run properties, and answers, for each style id, what a
 * run or paragraph inherits. The constructor parses docDefaults and every style element once into
 * m_styles, so it must run before any lookup; each lookup then walks the basedOn chain. Properties
 * merge through overlay: each engaged field of the later layer replaces the earlier one, so
 * paragraphRun can stack defaults under a style chain, and callers can stack a character style and
 * the run's own properties on top. Merged results are cached per id in mutable hashes, so a
 * repeated const lookup costs one hash probe.
 */
#include "import/office/DocxStyles.h"

#include <cstring>

namespace orv::office {
namespace {

// The colours Word offers as highlights.
QString highlightColor(const char *name)
{
    // A name not in the table gives an empty string, which readRunProperties still stores as an
    // engaged but empty highlight.
    static const struct { const char *name, *rgb; } kColors[] = {
        {"yellow", "#ffff00"}, {"green", "#00ff00"}, {"cyan", "#00ffff"}, {"magenta", "#ff00ff"},
        {"blue", "#0000ff"}, {"red", "#ff0000"}, {"darkBlue", "#000080"}, {"darkCyan", "#008080"},
        {"darkGreen", "#008000"}, {"darkMagenta", "#800080"}, {"darkRed", "#800000"},
        {"darkYellow", "#808000"}, {"darkGray", "#808080"}, {"lightGray", "#c0c0c0"}, {"black", "#000000"},
        {"white", "#ffffff"}};
    for (const auto &c : kColors)
        if (std::strcmp(c.name, name) == 0)
            return QString::fromLatin1(c.rgb);
    return {};
}

QString hexColor(const char *value)
{
    // Only six-character values are taken, lowercased behind a '#', so "1F4E79" becomes "#1f4e79";
    // any other length gives an empty string.
    if (std::strlen(value) != 6)
        return {};
    return QLatin1Char('#') + QString::fromLatin1(value).toLower();
}

QString themeFont(const char *name, const ThemeFonts &theme)
{
    // Only the five-character prefix is compared, so every name starting with major or minor maps
    // to the one Latin typeface read from the theme.
    if (std::strncmp(name, "major", 5) == 0)
        return theme.major;
    if (std::strncmp(name, "minor", 5) == 0)
        return theme.minor;
    return {};
}

} // namespace

void RunProperties::overlay(const RunProperties &o)
{
    // This tests whether a field is engaged, not its value: an explicit false or an empty colour
    // in o still replaces what is here, while unset fields leave it untouched. characterStyle is
    // never carried over.
    auto take = [](auto &mine, const auto &theirs) {
        if (theirs)
            mine = theirs;
    };
    take(bold, o.bold);
    take(italic, o.italic);
    take(underline, o.underline);
    take(strike, o.strike);
    take(hidden, o.hidden);
    take(color, o.color);
    take(highlight, o.highlight);
    take(font, o.font);
    take(sizePt, o.sizePt);
}

RunFormat RunProperties::format() const
{
    RunFormat f;
    // Unset fields fall back to off, empty or zero; hidden and characterStyle are not copied into
    // the format.
    f.bold = bold.value_or(false);
    f.italic = italic.value_or(false);
    f.underline = underline.value_or(false);
    f.strike = strike.value_or(false);
    f.color = color.value_or(QString());
    f.highlight = highlight.value_or(QString());
    f.font = font.value_or(QString());
    f.sizePt = sizePt.value_or(0);
    return f;
}

ThemeFonts readThemeFonts(const pugi::xml_node &themeRoot)
{
    ThemeFonts fonts;
    const auto scheme = xml::child(xml::child(themeRoot, "themeElements"), "fontScheme");
    const QString major = xml::attrText(xml::child(xml::child(scheme, "majorFont"), "latin"), "typeface");
    const QString minor = xml::attrText(xml::child(xml::child(scheme, "minorFont"), "latin"), "typeface");
    // A theme without a Latin typeface keeps the names ThemeFonts starts with.
    if (!major.isEmpty())
        fonts.major = major;
    if (!minor.isEmpty())
        fonts.minor = minor;
    return fonts;
}

RunProperties readRunProperties(const pugi::xml_node &rPr, const ThemeFonts &theme)
{
    RunProperties p;
    // A later child of the same kind replaces an earlier one, because each branch simply assigns;
    // unrecognised children are ignored.
    for (pugi::xml_node n = rPr.first_child(); n; n = n.next_sibling()) {
        const char *name = xml::localName(n.name());
        // Children are matched by local name, and a double strikethrough (dstrike) folds into the
        // single strike flag.
        if (!std::strcmp(name, "b"))
            p.bold = xml::isOn(n);
        else if (!std::strcmp(name, "i"))
            p.italic = xml::isOn(n);
        else if (!std::strcmp(name, "u"))
            p.underline = xml::isOn(n);
        else if (!std::strcmp(name, "strike") || !std::strcmp(name, "dstrike"))
            p.strike = xml::isOn(n);
        else if (!std::strcmp(name, "rStyle"))
            p.characterStyle = xml::attrText(n, "val");
        else if (!std::strcmp(name, "vanish"))
            p.hidden = xml::isOn(n);
        else if (!std::strcmp(name, "color")) {
            const char *v = xml::attr(n, "val").value();
            // "auto" stores an engaged empty colour, so it clears any colour inherited from a
            // style instead of leaving it in place.
            p.color = std::strcmp(v, "auto") == 0 ? QString() : hexColor(v);
        } else if (!std::strcmp(name, "highlight")) {
            p.highlight = highlightColor(xml::attr(n, "val").value());
        } else if (!std::strcmp(name, "sz")) {
            // The value is in half-points, so val="24" gives 12 pt; only a positive result from
            // fontSizeOrUnknown is kept.
            if (const double pt = fontSizeOrUnknown(xml::attr(n, "val").as_double() / 2); pt > 0)
                p.sizePt = pt;
        } else if (!std::strcmp(name, "rFonts")) {
            // The theme reference wins over explicit names, then ascii, then hAnsi; if none yields
            // text, the font stays unset and is inherited.
            QString font = themeFont(xml::attr(n, "asciiTheme").value(), theme);
            if (font.isEmpty())
                font = xml::attrText(n, "ascii");
            if (font.isEmpty())
                font = xml::attrText(n, "hAnsi");
            if (!font.isEmpty())
                p.font = font;
        }
    }
    return p;
}

Alignment readAlignment(const char *jc)
{
    // Unknown or empty values give Alignment::Default; start, end and distribute fold into left,
    // right and justify.
    if (!std::strcmp(jc, "center"))
        return Alignment::Center;
    if (!std::strcmp(jc, "right") || !std::strcmp(jc, "end"))
        return Alignment::Right;
    if (!std::strcmp(jc, "both") || !std::strcmp(jc, "distribute"))
        return Alignment::Justify;
    if (!std::strcmp(jc, "left") || !std::strcmp(jc, "start"))
        return Alignment::Left;
    return Alignment::Default;
}

DocxStyles::DocxStyles(const pugi::xml_node &root, ThemeFonts theme) : m_theme(std::move(theme))
{
    // Document-wide run defaults: paragraphRun layers every paragraph style over these, while
    // characterRun does not.
    const auto defaults = xml::child(xml::child(xml::child(root, "docDefaults"), "rPrDefault"), "rPr");
    m_defaults = readRunProperties(defaults, m_theme);
    for (pugi::xml_node s = root.first_child(); s; s = s.next_sibling()) {
        if (!xml::is(s, "style"))
            continue;
        const QString id = xml::attrText(s, "styleId");
        Style style;
        style.basedOn = xml::attrText(xml::child(s, "basedOn"), "val");
        style.run = readRunProperties(xml::child(s, "rPr"), m_theme);
        const auto pPr = xml::child(s, "pPr");
        // Fields stay -1 when numPr or its child is absent or its val does not parse, and
        // paragraphNumbering then looks to the base style.
        if (const auto numPr = xml::child(pPr, "numPr")) {
            if (const auto numId = xml::child(numPr, "numId"))
                style.numbering.numId = xml::attr(numId, "val").as_int(-1);
            if (const auto ilvl = xml::child(numPr, "ilvl"))
                style.numbering.level = xml::attr(ilvl, "val").as_int(-1);
        }
        if (const auto jc = xml::child(pPr, "jc"))
            style.alignment = readAlignment(xml::attr(jc, "val").value());
        const char *isDefault = xml::attr(s, "default").value();
        // The default paragraph style serves paragraphs with no style id; if several qualify, the
        // last one in the file wins.
        if (std::strcmp(xml::attr(s, "type").value(), "paragraph") == 0 &&
            (std::strcmp(isDefault, "1") == 0 || std::strcmp(isDefault, "true") == 0))
            m_defaultParagraph = id;
        // QHash::insert replaces an existing entry, so a repeated styleId keeps only its last
        // definition.
        m_styles.insert(id, style);
    }
}

RunProperties DocxStyles::chainRun(const QString &id, int depth) const
{
    const auto found = m_styles.constFind(id);
    // An unknown id, including an empty basedOn, ends the chain; the depth limit stops a cycle of
    // basedOn references from recursing forever.
    if (found == m_styles.cend() || depth > 16)
        return {};
    // The base is resolved first and this style is overlaid on it, so the nearest style wins:
    // Heading1 based on Normal takes Normal's size unless it sets its own.
    RunProperties run = chainRun(found->basedOn, depth + 1);
    run.overlay(found->run);
    return run;
}

const RunProperties &DocxStyles::paragraphRun(const QString &styleId) const
{
    // An empty id resolves to the default paragraph style before the cache lookup, so both share
    // one cache entry.
    const QString id = styleId.isEmpty() ? m_defaultParagraph : styleId;
    auto cached = m_paragraphCache.find(id);
    if (cached == m_paragraphCache.end()) {
        RunProperties run = m_defaults;
        run.overlay(chainRun(id, 0));
        cached = m_paragraphCache.insert(id, run);
    }
    return *cached;
}

const RunProperties &DocxStyles::characterRun(const QString &styleId) const
{
    auto cached = m_characterCache.find(styleId);
    // Unlike paragraphRun, document defaults are not merged in here, so the result holds only what
    // the character style chain sets.
    if (cached == m_characterCache.end())
        cached = m_characterCache.insert(styleId, chainRun(styleId, 0));
    return *cached;
}

NumberingRef DocxStyles::paragraphNumbering(const QString &styleId) const
{
    NumberingRef ref;
    QString id = styleId.isEmpty() ? m_defaultParagraph : styleId;
    for (int depth = 0; depth < 16 && !id.isEmpty(); ++depth) {
        const auto found = m_styles.constFind(id);
        if (found == m_styles.cend())
            break;
        // numId and level are each taken from the nearest style that gives them, so a level can
        // come from a base style even when a nearer style set the numId.
        if (ref.numId < 0)
            ref.numId = found->numbering.numId;
        if (ref.level < 0)
            ref.level = found->numbering.level;
        id = found->basedOn;
    }
    return ref;
}

Alignment DocxStyles::paragraphAlignment(const QString &styleId) const
{
    QString id = styleId.isEmpty() ? m_defaultParagraph : styleId;
    for (int depth = 0; depth < 16 && !id.isEmpty(); ++depth) {
        const auto found = m_styles.constFind(id);
        if (found == m_styles.cend())
            break;
        // The nearest style with any jc decides, even one whose value readAlignment mapped to
        // Default.
        if (found->alignment)
            return *found->alignment;
        id = found->basedOn;
    }
    return Alignment::Default;
}

} // namespace orv::office
