// The pull reader finds where each tag ends, also when an attribute value holds ">"
// or quotes, when a tag spans many bytes, and when the part ends right after a tag.

#include "import/office/XmlPull.h"

#include <gtest/gtest.h>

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
