// The pull reader finds where each tag ends, also when an attribute value holds ">"
// or quotes, when a tag spans many bytes, and when the part ends right after a tag.

#include "import/office/XmlPull.h"

#include <gtest/gtest.h>

#include "QStringPrinting.h"

#include <functional>
#include <memory>
#include <string>

using namespace orv::office;

namespace {

// Every element in document order as "name=value of v" (or just "name"), then its text.
std::string walk(const std::string &xml)
{
    // Held in a buffer of its exact size, so reading past the part's end would show.
    const std::unique_ptr<char[]> exact(new char[xml.size()]);
    std::copy(xml.begin(), xml.end(), exact.get());
    XmlPull p(exact.get(), exact.get() + xml.size());
    std::string out;
    std::function<void(int)> visit = [&](int depth) {
        while (p.nextChild(depth)) {
            out += std::string(p.name());
            if (p.hasAttr("v"))
                out += "=" + p.attrText("v").toStdString();
            if (p.is("t")) {
                out += ":" + p.text().toStdString() + " ";
                continue;
            }
            out += " ";
            visit(p.depth());
        }
    };
    visit(0);
    return p.malformed() ? out + "(malformed)" : out;
}

} // namespace

TEST(OfficeXmlPull, FindsTheEndOfEveryTag)
{
    const std::string longValue(70, 'x');
    const struct { std::string xml, elements; } cases[] = {
        {"<r><a v=\"1\"/><t>x</t></r>", "r a=1 t:x "},
        {"<r><a v=\"x>y\"/><t>after</t></r>", "r a=x>y t:after "},                  // ">" inside a value
        {"<r><a v=\"it's\" w='1'/><t>after</t></r>", "r a=it's t:after "},          // apostrophe inside a value
        {"<r><a v='say \"hi\" >'/><t>after</t></r>", "r a=say \"hi\" > t:after "}, // single quotes around quotes
        {"<w:r xmlns:w=\"u\"><w:a w:v=\"" + longValue + "\" w:x=\"2\"><w:t>in</w:t></w:a></w:r>",
         "r a=" + longValue + " t:in "},                                           // a tag over several blocks
        {"<r><a v=\"&lt;&amp;&gt;\"></a><t>a&gt;b</t></r>", "r a=<&> t:a>b "},
        {"<r><t>end</t></r>", "r t:end "},                                          // the part ends at a tag's end
        {"<r><a v=\"open", "r (malformed)"},                                        // cut off inside a tag
    };
    for (const auto &c : cases)
        EXPECT_EQ(walk(c.xml), c.elements) << c.xml;
}

TEST(OfficeXmlPull, RawElementTakesTheWholeElementAndReadsOnAfterIt)
{
    const struct { std::string xml, raw; } cases[] = {
        {"<r><w:rPr><w:b/><w:sz w:val=\"2\"/></w:rPr><t>after</t></r>", "<w:rPr><w:b/><w:sz w:val=\"2\"/></w:rPr>"},
        {"<r><w:rPr/><t>after</t></r>", "<w:rPr/>"},
        {"<r><w:rPr><w:b/></w:rPr ><t>after</t></r>", "<w:rPr><w:b/></w:rPr >"},
        {"<r><w:rPr><w:rPrChange><w:rPr><w:i/></w:rPr></w:rPrChange></w:rPr><t>after</t></r>", // the same name nested
         "<w:rPr><w:rPrChange><w:rPr><w:i/></w:rPr></w:rPrChange></w:rPr>"},
        {"<r><w:rPr><!-- </w:rPr> --><w:b/></w:rPr><t>after</t></r>", "<w:rPr><!-- </w:rPr> --><w:b/></w:rPr>"},
        {"<r><w:rPr><w:rPrX/><w:b v=\"a>b\"/></w:rPr><t>after</t></r>", "<w:rPr><w:rPrX/><w:b v=\"a>b\"/></w:rPr>"},
    };
    for (const auto &c : cases) {
        XmlPull p(c.xml.data(), c.xml.data() + c.xml.size());
        std::string raw, after;
        while (p.nextChild(0))
            for (const int d = p.depth(); p.nextChild(d);)
                if (p.is("rPr"))
                    raw = std::string(p.rawElement());
                else if (p.is("t"))
                    after = p.text().toStdString();
        EXPECT_EQ(raw, c.raw) << c.xml;
        EXPECT_EQ(after, "after") << c.xml;
        EXPECT_FALSE(p.malformed()) << c.xml;
    }

    const std::string cut = "<r><w:rPr><w:b/>";
    XmlPull p(cut.data(), cut.data() + cut.size());
    while (p.nextChild(0))
        for (const int d = p.depth(); p.nextChild(d);)
            p.rawElement();
    EXPECT_TRUE(p.malformed());
}

namespace {

// What a cell-like element <c> holds as its <v> (read as rawText reads it) and what the
// reader meets after it; `fast` first tries takeOnlyChildText, `taken` tells if it took it.
std::string readValue(const std::string &xml, bool fast, bool *taken = nullptr)
{
    const std::unique_ptr<char[]> exact(new char[xml.size()]); // reading past the end would show
    std::copy(xml.begin(), xml.end(), exact.get());
    XmlPull p(exact.get(), exact.get() + xml.size());
    std::string out;
    while (p.nextChild(0))
        for (const int d = p.depth(); p.nextChild(d);) {
            out += std::string(p.name()) + "[";
            std::string_view value;
            const bool took = fast && p.takeOnlyChildText("v", value);
            if (taken)
                *taken = *taken || took;
            if (!took)
                for (const int c = p.depth(); p.nextChild(c);)
                    if (p.is("v"))
                        value = p.rawText();
            out += std::string(value) + "] ";
        }
    return out + (p.malformed() ? "(malformed)" : "");
}

} // namespace

TEST(OfficeXmlPull, AnOnlyChildIsTakenAsReadingItWouldTakeIt)
{
    const struct { std::string xml; bool taken; } cases[] = {
        {"<r><c><v>12</v></c><n/></r>", true},
        {"<r><c r=\"A1\" t=\"s\"><v>a&amp;b</v></c><n/></r>", true},
        {"<r><c><v></v></c><n/></r>", true},
        {"<r><c><v xml:space=\"preserve\"> x </v></c><n/></r>", true},
        {"<r><x:c><v>7</v></x:c><n/></r>", true},               // the element's own prefix, as written
        {"<r><c><v>1 &gt; 0</v></c><c><v>2</v></c></r>", true},
        {"<r><c><v/></c><n/></r>", false},
        {"<r><c/><n/></r>", false},
        {"<r><c><f>1+1</f><v>2</v></c><n/></r>", false},
        {"<r><c><v>1</v><extra/></c><n/></r>", false},
        {"<r><c><x:v>1</x:v></c><n/></r>", false},
        {"<r><c><vv>1</vv><v>3</v></c><n/></r>", false},
        {"<r><c><v>1</v ></c><n/></r>", false},
        {"<r><c><v>1</v></c ><n/></r>", false},
        {"<r><c><v>1<!-- x --></v></c><n/></r>", false},
        {"<r><c><v><![CDATA[1]]></v></c><n/></r>", false},
        {"<r><c><v>1</v></d><n/></r>", false},                  // not its own end: read as before
        {"<r><c><v a=\">\">1</v></c><n/></r>", false},
        {"<r><c><v>1</v></c>", true},                           // cut off after the cell
        {"<r><c><v>1</v></c", false},
        {"<r><c><v>1</v>", false},
        {"<r><c><v>1", false},
    };
    for (const auto &c : cases) {
        bool taken = false;
        EXPECT_EQ(readValue(c.xml, true, &taken), readValue(c.xml, false)) << c.xml;
        EXPECT_EQ(taken, c.taken) << c.xml;
    }
}

TEST(OfficeXmlPull, AttributesReadTogetherAreWhatEachReadsAlone)
{
    const std::string tags[] = {
        "<c r=\"A1\" s=\"2\" t=\"s\">", "<c t=\"s\" r=\"B7\">", "<c/>", "<c r=\"A1\" r=\"B2\" s=\"1\" s=\"3\">",
        "<c x:r=\"A1\" s=\"\">", "<c r='A1' t=\"b\"/>", "<c r=\"a>b\" s=\"4\">", "<c r=\"it's\" t='s'>",
        "<c r = \"A1\"  s=\"5\"\tt=\"n\">", "<c r=\"A1\"s=\"6\">", "<c rr=\"A1\" ss=\"1\" tt=\"s\" r=\"C3\">",
        "<c r=\"A1\" s>", "<c r=\"A1\" s=\"7", "<c />", "<c r/>", "<c r=\"A1\" />", "<c r=\"A1\"  s=\"2\">",
        "<c r=\"\" t=\"\"/>", "<c R=\"x\" r=\"y\">", "<c a1=\"x\" r=\"y\" s=\"1\">", "<c r=\"A1\" s=>",
        "<c r=\"A1\" s=\"1\" >", "<c\nr=\"A1\">", "<c r=\"A1\" s=\"2\" r=\"B1\" t=\"s\"/>",
        "<c r=A1 s=\"2\">", "<c t=\"s\" r=A1 s=\"2\">",
    };
    for (const std::string &tag : tags)
        for (const bool askedAloneFirst : {false, true}) { // the tag's attributes read lazily, or kept
            const std::string xml = "<r>" + tag + "</r>";
            XmlPull p(xml.data(), xml.data() + xml.size());
            ASSERT_TRUE(p.nextChild(0)) << tag;
            ASSERT_TRUE(p.nextChild(p.depth()) || p.malformed()) << tag;
            std::string_view alone[3];
            if (askedAloneFirst)
                alone[0] = p.attr("r");
            std::string_view together[3];
            p.attrs({"r", "s", "t"}, together);
            for (int i = 0; i < 3; ++i) {
                alone[i] = p.attr(std::string_view("rst" + i, 1));
                EXPECT_EQ(together[i], alone[i]) << tag << " attribute " << "rst"[i];
                EXPECT_EQ(together[i].empty(), alone[i].empty()) << tag;
            }
        }
}

// XML 1.0 allows tab, line feed, carriage return and U+0020 on, less the surrogates,
// U+FFFE and U+FFFF: every other character, named by a reference or written raw, and a
// reference that names none reads as U+FFFD, in texts and in attribute values alike.
TEST(OfficeXmlPull, CharactersXmlForbidsReadAsTheReplacementCharacter)
{
    const QString bad(QChar(0xFFFD));
    const struct { std::string raw; QString text; } cases[] = {
        {"&#65;&#x42;&#X43;", "ABC"},
        {"&#9;&#10;&#13;&#x20;", "\t\n\r "},
        {"&#x1F600;", QString::fromUtf8("\xF0\x9F\x98\x80")},
        // Either side of the first character beyond the basic plane, named and written raw.
        {"&#xFFFD;&#x10000;&#65536;&#x10001;&#xFFFF;", QString(QChar(0xFFFD)) + QString::fromUcs4(U"\U00010000\U00010000\U00010001", 3) + bad},
        {"\xEF\xBF\xBD\xF0\x90\x80\x80\xF0\x90\x80\x81", QString(QChar(0xFFFD)) + QString::fromUcs4(U"\U00010000\U00010001", 2)},
        {"raw \xF0\x9F\x98\x80, past sixteen bytes \xF4\x8F\xBF\xBD", QString::fromUtf8("raw \xF0\x9F\x98\x80, past sixteen bytes \xF4\x8F\xBF\xBD")},
        {"&#xFFFD;&#xD7FF;&#xE000;&#x10FFFF;", QString(QChar(0xFFFD)) + QChar(0xD7FF) + QChar(0xE000) + QString::fromUcs4(U"\U0010FFFF", 1)},
        {"a&#x;b", "a" + bad + "b"},
        {"a&#-1;b", "a" + bad + "b"},
        {"a&#;b", "a" + bad + "b"},
        {"a&#+65;b", "a" + bad + "b"},
        {"a&#65x;b", "a" + bad + "b"},
        {"a&# 65;b", "a" + bad + "b"},
        {"a&#12345678901234567890;b", "a" + bad + "b"},
        {"a&#x12345678901234567890;b", "a" + bad + "b"},
        {"a&#x110000;b", "a" + bad + "b"},
        {"&#0;&#x0;&#1;&#8;&#11;&#12;&#x1F;&#127;", bad + bad + bad + bad + bad + bad + bad + QChar(0x7F)},
        {"&#xD800;&#xDFFF;&#55296;", bad + bad + bad},
        {"&#xFFFE;&#xFFFF;&#65535;", bad + bad + bad},
        {std::string("raw\0nul", 7), "raw" + bad + "nul"},
        {"raw\x01\x08\x0B\x0C\x1F control", "raw" + bad + bad + bad + bad + bad + " control"},
        {"a long text, then \x01 past sixteen bytes", "a long text, then " + bad + " past sixteen bytes"},
        {"tab\tline\ncr\r", "tab\tline\ncr\r"},
        {"\xEF\xBF\xBE\xEF\xBF\xBF", bad + bad},                   // U+FFFE, U+FFFF written raw
        {"\xC3\xA4\xFFx", QString(QChar(0xE4)) + bad + "x"},          // a byte that is no UTF-8
        {"\xC3\xA4&#1;\x01", QString(QChar(0xE4)) + bad + bad},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(decodeXml(c.raw), c.text) << c.raw;
        const std::string xml = "<r v=\"" + c.raw + "\"><t>" + c.raw + "</t></r>";
        XmlPull p(xml.data(), xml.data() + xml.size());
        ASSERT_TRUE(p.nextChild(0));
        EXPECT_EQ(p.attrText("v"), c.text) << c.raw;
        ASSERT_TRUE(p.nextChild(p.depth()));
        EXPECT_EQ(p.text(), c.text) << c.raw;
        EXPECT_FALSE(p.malformed()) << c.raw;
    }
}
