#pragma once
// Small helpers over pugixml that match elements and attributes by local name, so
// the transitional and strict OOXML namespaces (and any prefix) read alike.

#include "import/office/PartBytes.h"
#include "import/office/XmlChars.h"

#include <pugixml.hpp>

#include <QString>

#include <cstring>
#include <memory>
#include <string>

namespace orv::office::xml {

inline const char *localName(const char *qualified)
{
    const char *colon = std::strchr(qualified, ':');
    return colon ? colon + 1 : qualified;
}

inline bool is(const pugi::xml_node &node, const char *local)
{
    return node.type() == pugi::node_element && std::strcmp(localName(node.name()), local) == 0;
}

inline pugi::xml_node child(const pugi::xml_node &node, const char *local)
{
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (is(c, local))
            return c;
    return {};
}

inline pugi::xml_attribute attr(const pugi::xml_node &node, const char *local)
{
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (std::strcmp(localName(a.name()), local) == 0)
            return a;
    return {};
}

// The relationship id of an element (r:id), not a plain "id" attribute beside it.
inline pugi::xml_attribute relationshipId(const pugi::xml_node &node)
{
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (std::strchr(a.name(), ':') && std::strcmp(localName(a.name()), "id") == 0)
            return a;
    return {};
}

// A value or text as the document gives it, with U+FFFD for what XML does not allow.
inline QString text(const char *utf8)
{
    QString out = QString::fromUtf8(utf8);
    replaceNonXmlChars(out);
    return out;
}
inline QString attrText(const pugi::xml_node &node, const char *local) { return text(attr(node, local).value()); }

// An on/off property (<w:b/>, <w:b w:val="0"/>, <b val="true"/>).
inline bool isOn(const pugi::xml_node &node)
{
    const char *v = attr(node, "val").value();
    return !(std::strcmp(v, "0") == 0 || std::strcmp(v, "false") == 0 || std::strcmp(v, "off") == 0 ||
             std::strcmp(v, "none") == 0);
}

// A parsed part; the document points into `bytes`, so both live together.
struct Part {
    PartBytes bytes;
    pugi::xml_document doc;
    pugi::xml_node root() const { return doc.document_element(); }
};

} // namespace orv::office::xml
