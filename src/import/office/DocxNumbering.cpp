/*
 * Reads Word's numbering definitions into abstract lists of nine levels and numbered instances
 * that point at them, with per-instance start and level overrides; next() then counts paragraphs
 * and builds their labels. Counters live per abstract list, so instances sharing one continue each
 * other's numbers. Counting a level restarts every deeper level, and an instance with start
 * overrides restarts those levels on its first use. The counts are state, so next() must be called
 * once per paragraph in document order. formatListNumber renders one counter in a level's number
 * format.
 */
#include "import/office/DocxNumbering.h"

namespace orv::office {
namespace {

// Beyond these a label would grow with the number itself (a list starting at 2^31-1 in
// letters is 82 million characters): such numbers are shown as digits, as short as any.
constexpr int kMaxRomanValue = 3999;   // the largest value roman numerals write without overlines
constexpr int kMaxLetterRepeat = 4;    // "zzzz" is item 104; later items show as digits

QString roman(qint64 value, bool upper)
{
    // Zero, negative values and values above 3999 fall back to digits.
    if (value <= 0 || value > kMaxRomanValue)
        return QString::number(value);
    static const struct { int value; const char *text; } kDigits[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"},
        {50, "l"}, {40, "xl"}, {10, "x"}, {9, "ix"}, {5, "v"}, {4, "iv"}, {1, "i"}};
    QString out;
    // Greedy subtraction from the largest value: 1994 gives "m", "cm", "xc", "iv", which is
    // "mcmxciv".
    for (const auto &d : kDigits)
        for (; value >= d.value; value -= d.value)
            out += QLatin1String(d.text);
    return upper ? out.toUpper() : out;
}

QString letters(qint64 value, bool upper)
{
    // Word repeats the letter: a..z, aa..zz, aaa..
    if (value <= 0 || (value - 1) / 26 + 1 > kMaxLetterRepeat)
        return QString::number(value);
    // The letter comes from (value - 1) % 26 and the repeat count from (value - 1) / 26 + 1: 27
    // gives "aa", and 53 gives "aaa".
    const QChar letter = QChar(char16_t((upper ? 'A' : 'a') + (value - 1) % 26));
    return QString(qsizetype((value - 1) / 26 + 1), letter);
}

QString ordinal(qint64 value)
{
    const qint64 lastTwo = value % 100;
    const char *suffix = "th";
    // Values ending in 11, 12 or 13 always take "th": 112 gives "112th", while 122 gives "122nd".
    if (lastTwo < 11 || lastTwo > 13) {
        switch (value % 10) {
        case 1: suffix = "st"; break;
        case 2: suffix = "nd"; break;
        case 3: suffix = "rd"; break;
        }
    }
    return QString::number(value) + QLatin1String(suffix);
}

// Bullets are often symbol-font characters in the private use area.
QString bulletText(QString text)
{
    for (QChar &c : text) {
        switch (c.unicode()) {
        case 0xF0B7: c = QChar(0x2022); break; // Symbol bullet
        case 0xF0A7: c = QChar(0x25AA); break; // Wingdings square
        case 0xF0D8: c = QChar(0x27A2); break; // arrowhead
        case 0xF0FC: c = QChar(0x2713); break; // check mark
        case 0xF076: c = QChar(0x2756); break; // diamond
        default: break;
        }
    }
    return text;
}

} // namespace

QString formatListNumber(qint64 value, const QString &format)
{
    if (format == QLatin1String("decimalZero"))
        return value < 10 ? QLatin1Char('0') + QString::number(value) : QString::number(value);
    if (format == QLatin1String("upperRoman") || format == QLatin1String("lowerRoman"))
        return roman(value, format.startsWith(QLatin1Char('u')));
    if (format == QLatin1String("upperLetter") || format == QLatin1String("lowerLetter"))
        return letters(value, format.startsWith(QLatin1Char('u')));
    if (format == QLatin1String("ordinal"))
        return ordinal(value);
    if (format == QLatin1String("none"))
        return {};
    // "decimal" and any format not named above are shown as plain digits.
    return QString::number(value);
}

DocxNumbering::DocxNumbering(const pugi::xml_node &root)
{
    // Only the elements that are present overwrite the given level. An override therefore keeps
    // whatever it does not state. An unknown suffix value becomes a tab.
    auto readLevel = [](const pugi::xml_node &lvl, Level &level) {
        if (const auto n = xml::child(lvl, "start"))
            level.start = xml::attr(n, "val").as_int(1);
        if (const auto n = xml::child(lvl, "numFmt"))
            level.format = xml::attrText(n, "val");
        if (const auto n = xml::child(lvl, "lvlText"))
            level.text = xml::attrText(n, "val");
        if (const auto n = xml::child(lvl, "suff")) {
            const QString s = xml::attrText(n, "val");
            level.suffix = s == QLatin1String("space") ? QStringLiteral(" ")
                         : s == QLatin1String("nothing") ? QString()
                                                         : QStringLiteral("\t");
        }
        if (const auto n = xml::child(lvl, "isLgl"))
            level.legal = xml::isOn(n);
    };
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
        if (xml::is(n, "abstractNum")) {
            Abstract abs;
            for (pugi::xml_node lvl = n.first_child(); lvl; lvl = lvl.next_sibling()) {
                const int index = xml::attr(lvl, "ilvl").as_int(-1);
                // Levels outside 0..8 are ignored, since each abstract holds exactly nine.
                if (xml::is(lvl, "lvl") && index >= 0 && index < 9)
                    readLevel(lvl, abs.levels[std::size_t(index)]);
            }
            m_abstracts[xml::attr(n, "abstractNumId").as_int(-1)] = abs;
        } else if (xml::is(n, "num")) {
            Instance inst;
            inst.abstractId = xml::attr(xml::child(n, "abstractNumId"), "val").as_int(-1);
            for (pugi::xml_node o = n.first_child(); o; o = o.next_sibling()) {
                const int index = xml::attr(o, "ilvl").as_int(-1);
                if (!xml::is(o, "lvlOverride") || index < 0 || index >= 9)
                    continue;
                if (const auto start = xml::child(o, "startOverride"))
                    inst.startOverrides[index] = xml::attr(start, "val").as_int(1);
                if (const auto lvl = xml::child(o, "lvl")) {
                    // The override starts from the abstract's level only when that abstract was
                    // read earlier in the part; otherwise it starts from the defaults.
                    Level level = m_abstracts.count(inst.abstractId) ? m_abstracts[inst.abstractId].levels[std::size_t(index)] : Level{};
                    readLevel(lvl, level);
                    inst.levelOverrides[index] = level;
                }
            }
            m_instances[xml::attr(n, "numId").as_int(-1)] = inst;
        }
    }
}

// A level override replaces the whole level; otherwise the abstract's level is used. In both cases
// a start override then wins for the start value.
DocxNumbering::Level DocxNumbering::levelOf(const Instance &instance, int level) const
{
    Level result;
    if (const auto o = instance.levelOverrides.find(level); o != instance.levelOverrides.end())
        result = o->second;
    else if (const auto a = m_abstracts.find(instance.abstractId); a != m_abstracts.end())
        result = a->second.levels[std::size_t(level)];
    if (const auto s = instance.startOverrides.find(level); s != instance.startOverrides.end())
        result.start = s->second;
    return result;
}

QString DocxNumbering::next(int numId, int level)
{
    const auto found = m_instances.find(numId);
    // Here a zero or negative id, an unknown instance, or an instance whose abstract is missing
    // gets an empty label and is not counted.
    if (numId <= 0 || found == m_instances.end() || !m_abstracts.count(found->second.abstractId))
        return {};
    level = std::clamp(level, 0, 8);
    Instance &instance = found->second;
    Counters &counters = m_counters[instance.abstractId];
    // On first use, the overridden levels are marked unstarted, so their next count takes the
    // override's start.
    if (!instance.used) {
        // A list that overrides its start begins again where it is first used.
        for (const auto &[overridden, start] : instance.startOverrides)
            counters.started[std::size_t(overridden)] = false;
        instance.used = true;
    }
    const auto at = std::size_t(level);
    const Level current = levelOf(instance, level);
    // The first paragraph at a level takes the start, and later ones add one: with start 3, the
    // labels run 3, 4, 5.
    counters.value[at] = counters.started[at] ? counters.value[at] + 1 : current.start;
    counters.started[at] = true;
    // Counting this level restarts every deeper level, so a sublist under a new item begins again.
    for (std::size_t deeper = at + 1; deeper < 9; ++deeper)
        counters.started[deeper] = false;

    if (current.format == QLatin1String("none"))
        return current.text.contains(QLatin1Char('%')) ? QString() : current.text + current.suffix;
    if (current.format == QLatin1String("bullet"))
        return bulletText(current.text) + current.suffix;
    QString label = current.text;
    // Each placeholder %1..%(level+1) is filled from its own level. For example, "%1.%2." at level
    // 1 with counters 2 and 3 gives "2.3." and then the suffix. A legal level forces decimal
    // digits for every placeholder.
    for (int k = 0; k <= level; ++k) {
        const QString placeholder = QLatin1Char('%') + QString::number(k + 1);
        if (!label.contains(placeholder))
            continue;
        const Level other = levelOf(instance, k);
        // A shallower level that was never counted shows its start value.
        const qint64 value = counters.started[std::size_t(k)] ? counters.value[std::size_t(k)] : other.start;
        const QString format = current.legal ? QStringLiteral("decimal") : other.format;
        label.replace(placeholder, formatListNumber(value, format));
    }
    return label + current.suffix;
}

} // namespace orv::office
