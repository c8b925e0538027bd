#include "import/office/XmlPull.h"

#include "import/office/XmlChars.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orv::office {
namespace {

std::string_view localOf(std::string_view qualified)
{
    for (std::size_t i = 0; i < qualified.size(); ++i) // names are short: no call to memchr
        if (qualified[i] == ':')
            return qualified.substr(i + 1);
    return qualified;
}

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

unsigned parityOf(unsigned bits)
{
#if defined(__GNUC__)
    return unsigned(__builtin_parity(bits));
#else
    return unsigned(std::popcount(bits)) & 1;
#endif
}

// The first ">" from `from` on (null when there is none), and in `plain` whether the
// double quotes before it pair up with no single quote among them: then that ">" lies
// outside every attribute value and ends the tag. Every tag is looked at this way, so
// sixteen bytes are taken in one step where the processor allows.
const char *findTagEnd(const char *from, const char *end, bool &plain)
{
    unsigned quotes = 0, apostrophes = 0; // only the parity of quotes counts
#if defined(__SSE2__)
    const __m128i gt = _mm_set1_epi8('>'), quote = _mm_set1_epi8('"'), apostrophe = _mm_set1_epi8('\'');
    for (; end - from >= 16; from += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from));
        const unsigned gtBits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, gt)));
        const unsigned before = gtBits ? (gtBits & (0u - gtBits)) - 1 : 0xFFFFu; // bytes before the first ">"
        quotes ^= unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, quote))) & before;
        apostrophes |= unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, apostrophe))) & before;
        if (gtBits) {
            plain = parityOf(quotes) == 0 && apostrophes == 0;
            return from + std::countr_zero(gtBits);
        }
    }
    quotes = parityOf(quotes);
#endif
    for (; from < end; ++from) {
        if (*from == '>') {
            plain = quotes % 2 == 0 && apostrophes == 0;
            return from;
        }
        quotes += *from == '"';
        apostrophes += *from == '\'';
    }
    return nullptr;
}

// Characters that end an element's name.
constexpr auto kEndsName = [] {
    std::array<bool, 256> ends{};
    for (unsigned char c : {' ', '\n', '\r', '\t', '>', '/'})
        ends[c] = true;
    return ends;
}();

// Characters that end an attribute's name, and those that stop the search for its value.
constexpr auto kEndsAttributeName = [] {
    std::array<bool, 256> ends{};
    for (unsigned char c : {' ', '\n', '\r', '\t', '>', '='})
        ends[c] = true;
    return ends;
}();
constexpr auto kOpensValue = [] {
    std::array<bool, 256> opens{};
    for (unsigned char c : {'"', '\'', '>'})
        opens[c] = true;
    return opens;
}();

// Names are short: compared here rather than through a call to memcmp.
bool sameBytes(const char *a, const char *b, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// The character a reference ("#65", "#x41") names: U+FFFD when its number is malformed,
// too large, or names a character XML does not allow.
char32_t referencedChar(std::string_view entity)
{
    const bool hex = entity.size() > 1 && (entity[1] == 'x' || entity[1] == 'X');
    const char *first = entity.data() + (hex ? 2 : 1);
    const char *last = entity.data() + entity.size();
    std::uint32_t code = 0;
    const auto [end, error] = std::from_chars(first, last, code, hex ? 16 : 10);
    return error == std::errc() && end == last && isXmlChar(code) ? code : 0xFFFD;
}

void appendChar(QString &out, char32_t c)
{
    if (c < 0x10000)
        out += QChar(char16_t(c));
    else
        out += QString::fromUcs4(&c, 1);
}

} // namespace

namespace {

// True when every byte is printable ASCII (U+0020-U+007F), with `amp` also "&":
// then the bytes are their own text, character for byte. Every text is looked at this
// way, so sixteen bytes are taken in one step where the processor allows.
bool isPrintableAscii(std::string_view bytes, bool amp)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    // Compared signed, the bytes from 0x80 on are below 0x20 too; a NUL is no "&".
    const __m128i space = _mm_set1_epi8(0x20), ampersand = _mm_set1_epi8(amp ? '&' : '\0');
    for (; i + 16 <= bytes.size(); i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes.data() + i));
        if (_mm_movemask_epi8(_mm_or_si128(_mm_cmplt_epi8(v, space), _mm_cmpeq_epi8(v, ampersand))) != 0)
            return false;
    }
#endif
    for (; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x20 || c >= 0x80 || (amp && c == '&'))
            return false;
    }
    return true;
}

// Character data as UTF-8: what XML does not allow in it (raw control characters,
// U+FFFE, bytes that are no UTF-8) becomes U+FFFD.
void appendUtf8(QString &out, std::string_view bytes)
{
    if (isPrintableAscii(bytes, false)) {
        out += QLatin1String(bytes.data(), qsizetype(bytes.size())); // no conversion needed
        return;
    }
    const qsizetype from = out.size();
    out += QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    replaceNonXmlChars(out, from);
}

} // namespace

namespace {

// Each ASCII byte of `raw` as one UTF-16 character at `out`.
void widenAscii(std::string_view raw, char16_t *out)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= raw.size(); i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(raw.data() + i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i + 8), _mm_unpackhi_epi8(v, zero));
    }
#endif
    for (; i < raw.size(); ++i)
        out[i] = char16_t(static_cast<unsigned char>(raw[i]));
}

} // namespace

QString decodeXml(std::string_view raw)
{
    // Nearly every text: written at its exact size in one pass.
    if (!raw.empty() && isPrintableAscii(raw, true)) {
        QString out(qsizetype(raw.size()), Qt::Uninitialized);
        widenAscii(raw, reinterpret_cast<char16_t *>(out.data()));
        return out;
    }
    QString out;
    appendDecodedXml(out, raw);
    return out;
}

void appendDecodedXml(QString &out, std::string_view raw)
{
    std::size_t start = 0;
    while (start < raw.size()) {
        const std::size_t amp = raw.find('&', start);
        appendUtf8(out, raw.substr(start, (amp == std::string_view::npos ? raw.size() : amp) - start));
        if (amp == std::string_view::npos)
            break;
        const std::size_t semi = raw.find(';', amp);
        if (semi == std::string_view::npos) {
            appendUtf8(out, raw.substr(amp));
            break;
        }
        const std::string_view entity = raw.substr(amp + 1, semi - amp - 1);
        if (entity == "lt") out += QLatin1Char('<');
        else if (entity == "gt") out += QLatin1Char('>');
        else if (entity == "amp") out += QLatin1Char('&');
        else if (entity == "quot") out += QLatin1Char('"');
        else if (entity == "apos") out += QLatin1Char('\'');
        else if (!entity.empty() && entity[0] == '#') {
            appendChar(out, referencedChar(entity));
        } else {
            appendUtf8(out, raw.substr(amp, semi - amp + 1));
        }
        start = semi + 1;
    }
}

XmlPull::Event XmlPull::read()
{
    if (m_pendingEnd) {
        m_pendingEnd = false;
        --m_depth;
        return Event::End;
    }
    while (m_at < m_end) {
        if (*m_at != '<') {
            const char *lt = static_cast<const char *>(std::memchr(m_at, '<', std::size_t(m_end - m_at)));
            const char *stop = lt ? lt : m_end;
            m_text = std::string_view(m_at, std::size_t(stop - m_at));
            m_at = stop;
            return Event::Text;
        }
        // Markup.
        const bool declaration = m_end - m_at >= 2 && m_at[1] == '!';
        if (declaration && m_end - m_at >= 4 && std::memcmp(m_at, "<!--", 4) == 0) {
            const char *close = std::strstr(m_at, "-->");
            m_at = close && close < m_end ? close + 3 : m_end;
            continue;
        }
        if (declaration && m_end - m_at >= 9 && std::memcmp(m_at, "<![CDATA[", 9) == 0) {
            const char *close = std::strstr(m_at + 9, "]]>");
            const char *stop = close && close < m_end ? close : m_end;
            m_text = std::string_view(m_at + 9, std::size_t(stop - m_at - 9));
            m_at = stop == m_end ? m_end : stop + 3;
            return Event::Text; // CDATA text is taken as it stands
        }
        bool plain = false;
        const char *gt = findTagEnd(m_at, m_end, plain);
        if (!gt) {
            m_malformed = true;
            m_at = m_end;
            break;
        }
        if (m_at[1] == '?' || m_at[1] == '!') {
            m_at = gt + 1; // declarations and DOCTYPE (no internal subset in OOXML)
            continue;
        }
        if (m_at[1] == '/') {
            m_at = gt + 1;
            if (--m_depth < 0) {
                m_malformed = true;
                m_depth = 0;
            }
            return Event::End;
        }
        parseStart(gt, plain);
        return Event::Start;
    }
    if (m_depth > 0)
        m_malformed = true; // the part ended inside an element
    return Event::Done;
}

void XmlPull::parseStart(const char *gt, bool plain)
{
    m_tagStart = m_at;
    const char *p = m_at + 1;
    const char *nameStart = p;
    while (p < m_end && !kEndsName[static_cast<unsigned char>(*p)])
        ++p;
    m_name = localOf(std::string_view(nameStart, std::size_t(p - nameStart)));
    if (m_depth == 0 && m_root.empty())
        m_root = m_name;
    m_attrs.clear();
    m_attrBegin = p;
    if (plain) {
        // Nearly every tag: its end is known, its attributes are read when asked for.
        m_attrEnd = gt;
        m_attrsRead = false;
    } else {
        // A ">" or an apostrophe inside a value: read the attributes now to find the real end.
        p = readAttributes(p, m_end);
        m_attrsRead = true;
        if (p > gt)
            gt = static_cast<const char *>(std::memchr(p, '>', std::size_t(m_end - p)));
        if (!gt) {
            m_malformed = true;
            m_at = m_end;
            return;
        }
    }
    m_pendingEnd = gt[-1] == '/';
    m_at = gt + 1;
    ++m_depth;
}

template <class Take>
const char *XmlPull::forEachAttribute(const char *p, const char *end, Take &&take)
{
    while (p < end) {
        while (p < end && isSpace(*p))
            ++p;
        if (p >= end || *p == '>' || *p == '/')
            break;
        const char *an = p;
        while (p < end && !kEndsAttributeName[static_cast<unsigned char>(*p)])
            ++p;
        const std::string_view qualified(an, std::size_t(p - an));
        while (p < end && !kOpensValue[static_cast<unsigned char>(*p)])
            ++p;
        if (p >= end || *p == '>')
            break;
        const char quote = *p++;
        const char *value = p;
        while (p < end && *p != quote)
            ++p;
        const std::string_view local = localOf(qualified);
        take(local, std::string_view(value, std::size_t(p - value)), local.size() != qualified.size());
        if (p < end)
            ++p;
    }
    return p;
}

const char *XmlPull::readAttributes(const char *p, const char *end) const
{
    return forEachAttribute(p, end, [this](std::string_view local, std::string_view value, bool prefixed) {
        m_attrs.push_back({local, value, prefixed});
    });
}

const std::vector<XmlPull::Attribute> &XmlPull::attributes() const
{
    if (!m_attrsRead) {
        readAttributes(m_attrBegin, m_attrEnd);
        m_attrsRead = true;
    }
    return m_attrs;
}

bool XmlPull::nextChild(int parentDepth)
{
    while (true) {
        switch (read()) {
        case Event::Start:
            if (m_depth == parentDepth + 1)
                return true;
            break;
        case Event::End:
            if (m_depth < parentDepth)
                return false;
            break;
        case Event::Text:
            break;
        case Event::Done:
            return false;
        }
    }
}

QString XmlPull::text()
{
    QString out;
    appendText(out);
    return out;
}

void XmlPull::appendText(QString &out)
{
    const int own = m_depth;
    while (true) {
        const Event e = read();
        if (e == Event::Text && m_depth == own)
            appendDecodedXml(out, m_text);
        else if ((e == Event::End && m_depth < own) || e == Event::Done)
            return;
    }
}

std::string_view XmlPull::rawText()
{
    const int own = m_depth;
    std::string_view first;
    while (true) {
        const Event e = read();
        if (e == Event::Text && m_depth == own && first.empty())
            first = m_text;
        else if ((e == Event::End && m_depth < own) || e == Event::Done)
            return first;
    }
}

bool XmlPull::takeOnlyChildText(std::string_view child, std::string_view &text)
{
    if (m_pendingEnd || m_tagStart == nullptr)
        return false;
    const std::string_view self(m_tagStart + 1, std::size_t(m_attrBegin - m_tagStart - 1)); // as written
    const auto follows = [&](const char *at, std::string_view what) {
        return std::size_t(m_end - at) >= what.size() && sameBytes(at, what.data(), what.size());
    };
    const char *p = m_at;
    if (!follows(p, "<") || !follows(p + 1, child))
        return false;
    p += 1 + child.size();
    if (p >= m_end || !kEndsName[static_cast<unsigned char>(*p)] || *p == '/')
        return false;
    // The child's tag (mostly without attributes) ends at the first ">" when the quotes
    // before it pair up and no apostrophe is among them, as read() finds it.
    const char *gt = p;
    unsigned quotes = 0;
    for (; gt < m_end && *gt != '>'; ++gt) {
        if (*gt == '\'')
            return false;
        quotes += *gt == '"';
    }
    if (gt == m_end || quotes % 2 != 0 || gt[-1] == '/')
        return false;
    const char *textStart = gt + 1;
    const char *lt = static_cast<const char *>(std::memchr(textStart, '<', std::size_t(m_end - textStart)));
    if (!lt || !follows(lt, "</") || !follows(lt + 2, child) || !follows(lt + 2 + child.size(), ">"))
        return false;
    p = lt + 3 + child.size();
    if (!follows(p, "</") || !follows(p + 2, self) || !follows(p + 2 + self.size(), ">"))
        return false;
    text = std::string_view(textStart, std::size_t(lt - textStart));
    m_at = p + 3 + self.size();
    --m_depth;
    return true;
}

std::string_view XmlPull::rawElement()
{
    const char *start = m_tagStart;
    const int own = m_depth;
    if (const char *after = m_pendingEnd ? nullptr : skipToClosingTag()) {
        m_at = after;
        m_depth = own - 1;
        return std::string_view(start, std::size_t(m_at - start));
    }
    while (true) {
        const Event e = read();
        if ((e == Event::End && m_depth < own) || e == Event::Done)
            break;
    }
    return std::string_view(start, std::size_t(m_at - start));
}

bool XmlPull::skipIfElementIs(std::string_view whole)
{
    if (whole.empty() || std::size_t(m_end - m_tagStart) < whole.size())
        return false;
    // Candidates share long beginnings (fonts, sizes) and differ further on: their last
    // bytes tell most apart before the whole is compared.
    const std::size_t tail = std::min<std::size_t>(whole.size(), 16);
    const std::size_t tailAt = whole.size() - tail;
    if (std::memcmp(m_tagStart + tailAt, whole.data() + tailAt, tail) != 0 ||
        std::memcmp(m_tagStart, whole.data(), tailAt) != 0)
        return false;
    // The same bytes read the same way: the element ends where that one did.
    m_at = m_tagStart + whole.size();
    m_pendingEnd = false;
    --m_depth;
    return true;
}

// Run properties are taken whole, thousands of times per document. Their end is the
// first end tag of their name when no element of that name opens before it and no
// comment or CDATA section lies between ("<" cannot stand in an attribute value): found
// by looking at the "<"s alone. Null when that does not hold: the tags are read one by one.
const char *XmlPull::skipToClosingTag() const
{
    const std::string_view qualified(m_tagStart + 1, std::size_t(m_attrBegin - m_tagStart - 1));
    const auto follows = [&](const char *at, std::string_view what) { // names are short: no call to memcmp
        if (std::size_t(m_end - at) < what.size())
            return false;
        for (std::size_t i = what.size(); i-- > 0;)
            if (at[i] != what[i])
                return false;
        return true;
    };
    for (const char *at = m_at;;) {
        at = static_cast<const char *>(std::memchr(at, '<', std::size_t(m_end - at)));
        if (!at || m_end - at < 2 || at[1] == '!' || at[1] == '?')
            return nullptr;
        if (at[1] == '/') {
            const char *nameEnd = at + 2 + qualified.size();
            if (follows(at + 2, qualified) && nameEnd < m_end && kEndsName[static_cast<unsigned char>(*nameEnd)]) {
                const char *gt = static_cast<const char *>(std::memchr(nameEnd, '>', std::size_t(m_end - nameEnd)));
                return gt ? gt + 1 : nullptr;
            }
        } else if (follows(at + 1, qualified)) {
            const char *nameEnd = at + 1 + qualified.size();
            if (nameEnd >= m_end || kEndsName[static_cast<unsigned char>(*nameEnd)])
                return nullptr; // the same element nested
        }
        ++at;
    }
}

std::string_view XmlPull::attr(std::string_view local) const
{
    for (const Attribute &a : attributes())
        if (a.name.size() == local.size() && a.name == local)
            return a.value;
    return {};
}

bool XmlPull::hasAttr(std::string_view local) const
{
    for (const Attribute &a : attributes())
        if (a.name == local)
            return true;
    return false;
}

std::string_view XmlPull::relationshipId() const
{
    for (const Attribute &a : attributes())
        if (a.prefixed && a.name == "id")
            return a.value;
    return {};
}

void XmlPull::attrs(std::initializer_list<std::string_view> names, std::string_view *values) const
{
    std::fill_n(values, names.size(), std::string_view());
    // The first attribute of a name counts, as attr() takes it.
    std::size_t left = names.size();
    const auto take = [&](std::string_view local, std::string_view value) {
        std::size_t i = 0;
        for (const std::string_view name : names) {
            if (values[i].data() == nullptr && local.size() == name.size() &&
                sameBytes(local.data(), name.data(), name.size())) {
                values[i] = value.data() ? value : std::string_view("", 0);
                --left;
                break;
            }
            ++i;
        }
    };
    if (m_attrsRead) {
        for (auto a = m_attrs.begin(); a != m_attrs.end() && left > 0; ++a)
            take(a->name, a->value);
        return;
    }
    // Most tags are written as ` name="value"` over and over, names without a prefix: read
    // here in one pass. Anything else is read the general way below.
    const char *p = m_attrBegin;
    for (; p < m_attrEnd && *p == ' '; ++p) {
        const char *name = ++p;
        while (p < m_attrEnd && ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z')))
            ++p;
        if (p == name || m_attrEnd - p < 3 || p[0] != '=' || p[1] != '"')
            break;
        const char *value = p + 2;
        const char *close = value;
        while (close < m_attrEnd && *close != '"')
            ++close;
        if (close == m_attrEnd)
            break;
        take(std::string_view(name, std::size_t(p - name)), std::string_view(value, std::size_t(close - value)));
        p = close;
    }
    if (p == m_attrEnd || (*p == '/' && p + 1 == m_attrEnd))
        return;
    std::fill_n(values, names.size(), std::string_view());
    left = names.size();
    // The tag is read here without keeping its attributes: they are read again if asked for one by one.
    forEachAttribute(m_attrBegin, m_attrEnd, [&](std::string_view local, std::string_view value, bool) {
        if (left > 0)
            take(local, value);
    });
}

int XmlPull::intOf(std::string_view v, int fallback)
{
    int value = fallback;
    if (v.empty() || std::from_chars(v.data(), v.data() + v.size(), value).ec != std::errc())
        return fallback;
    return value;
}

int XmlPull::intAttr(std::string_view local, int fallback) const { return intOf(attr(local), fallback); }

double XmlPull::doubleAttr(std::string_view local, double fallback) const
{
    const std::string_view v = attr(local);
    if (v.empty())
        return fallback;
    return std::strtod(std::string(v).c_str(), nullptr);
}

QString XmlPull::attrText(std::string_view local) const { return decodeXml(attr(local)); }

bool XmlPull::isOn() const
{
    if (!hasAttr("val"))
        return true;
    const std::string_view v = attr("val");
    return !(v == "0" || v == "false" || v == "off" || v == "none");
}

} // namespace orv::office
