#pragma once
// A pull reader over one XML part held in memory. The large parts (a document's body,
// a worksheet) are read with it: unlike a tree it allocates almost nothing, so reading
// stays fast and its memory stays near the size of the part itself.
//
// Element and attribute names are matched by local name. Entities are decoded in the
// values and texts asked for, and what XML forbids in them (XmlChars.h) reads as U+FFFD;
// DTDs, comments and processing instructions are skipped.

#include <QString>

#include <initializer_list>
#include <string_view>
#include <vector>

namespace orv::office {

class XmlPull {
public:
    XmlPull(const char *begin, const char *end) : m_at(begin), m_end(end) {}

    // Moves to the next child element of the element at `parentDepth` (0 for the
    // document itself), skipping whatever else lies between; false at that element's end.
    bool nextChild(int parentDepth);
    int depth() const { return m_depth; } // of the current element

    std::string_view name() const { return m_name; } // local name of the current element
    bool is(std::string_view local) const { return m_name == local; }
    std::string_view attr(std::string_view local) const;          // raw value; empty when absent
    // Several attributes in one pass over the tag: values[i] is what attr(names[i]) gives.
    void attrs(std::initializer_list<std::string_view> names, std::string_view *values) const;
    bool hasAttr(std::string_view local) const;
    std::string_view relationshipId() const;                      // the prefixed "id" (r:id)
    int intAttr(std::string_view local, int fallback) const;
    static int intOf(std::string_view value, int fallback); // as intAttr reads a value
    double doubleAttr(std::string_view local, double fallback) const;
    QString attrText(std::string_view local) const;               // decoded
    // The element's text content (its character data, decoded), leaving the reader at its end.
    QString text();
    void appendText(QString &out); // the same, appended to `out`
    // The element's character data as written (entities not decoded), leaving the reader at its end.
    std::string_view rawText();
    // When the current element is written as <self><child ...>TEXT</child></self> (the
    // child's name unprefixed, no markup in TEXT), gives TEXT as rawText would and leaves
    // the reader at the element's end, as reading its child and its end would; otherwise
    // false, the reader where it was. Cells and shared strings nearly all look so.
    bool takeOnlyChildText(std::string_view child, std::string_view &text);
    // On/off properties such as <w:b/> or <w:b w:val="0"/>.
    bool isOn() const;

    // The current element whole, from its start tag to its end, leaving the reader at its end.
    std::string_view rawElement();
    // When the current element is, byte for byte, `whole` (as rawElement gave an element
    // before), moves past it as rawElement would and returns true. Documents repeat their
    // run properties thousands of times: comparing is cheaper than reading.
    bool skipIfElementIs(std::string_view whole);
    bool malformed() const { return m_malformed; }
    bool sawRoot(std::string_view local) const { return m_root == local; }

private:
    enum class Event { Start, End, Text, Done };
    Event read();
    void parseStart(const char *tagEnd, bool plain); // plain: no ">" or "'" in its values
    const char *readAttributes(const char *from, const char *end) const; // returns where it stopped
    // Calls take(local name, raw value, prefixed) for each attribute in [from, end); returns where it stopped.
    template <class Take>
    static const char *forEachAttribute(const char *from, const char *end, Take &&take);
    const char *skipToClosingTag() const; // just after the current element's end tag, or null

    struct Attribute {
        std::string_view name;  // local name
        std::string_view value; // raw
        bool prefixed = false;
    };
    const char *m_at;
    const char *m_end;
    int m_depth = 0;
    bool m_pendingEnd = false; // the current element was <x/>: its end comes next
    bool m_malformed = false;
    std::string_view m_name;
    std::string_view m_root;
    const char *m_tagStart = nullptr;
    std::string_view m_text;
    // The current start tag's attributes, read from [m_attrBegin, m_attrEnd) when first asked for.
    const std::vector<Attribute> &attributes() const;
    const char *m_attrBegin = nullptr;
    const char *m_attrEnd = nullptr;
    mutable bool m_attrsRead = true;
    mutable std::vector<Attribute> m_attrs;
};

QString decodeXml(std::string_view raw);
void appendDecodedXml(QString &out, std::string_view raw);

} // namespace orv::office
