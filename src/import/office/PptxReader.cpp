// Reads the speaker notes of a PowerPoint presentation, slide by slide in the order
// the presentation lists them.

#include "import/office/MainPart.h"
#include "import/office/Office.h"
#include "import/office/Package.h"
#include "import/office/Xml.h"

#include <cstring>

namespace orv::office {
namespace {

// Run and field text is appended as it stands, and a break becomes U+000B; other children, such as
// run properties, add nothing.
void appendRuns(const pugi::xml_node &paragraph, QString &out)
{
    for (pugi::xml_node n = paragraph.first_child(); n; n = n.next_sibling()) {
        if (xml::is(n, "r") || xml::is(n, "fld"))
            out += xml::text(xml::child(n, "t").child_value());
        else if (xml::is(n, "br"))
            out += QChar(0x0B);
    }
}

// The text of a shape's text body as PowerPoint's text range gives it.
QString shapeText(const pugi::xml_node &txBody)
{
    QString text;
    bool first = true;
    // Paragraphs are joined by a carriage return, with none before the first: two paragraphs "a"
    // and "b" give "a\rb".
    for (pugi::xml_node p = txBody.first_child(); p; p = p.next_sibling()) {
        if (!xml::is(p, "p"))
            continue;
        if (!first)
            text += QLatin1Char('\r');
        first = false;
        appendRuns(p, text);
    }
    return text;
}

// Top-level shapes only: groups are not entered.
QStringList notesPageTexts(const pugi::xml_node &spTree)
{
    QStringList texts;
    for (pugi::xml_node shape = spTree.first_child(); shape; shape = shape.next_sibling()) {
        pugi::xml_node sp = shape;
        // For markup-compatibility content the Choice is preferred, and the Fallback is used only
        // when there is no Choice; either way the shape read is its sp child.
        if (xml::is(shape, "AlternateContent")) {
            sp = xml::child(shape, "Choice");
            if (!sp)
                sp = xml::child(shape, "Fallback");
            sp = xml::child(sp, "sp");
        }
        if (!xml::is(sp, "sp"))
            continue;
        const pugi::xml_node txBody = xml::child(sp, "txBody");
        const QString text = txBody ? shapeText(txBody) : QString();
        QString visible = text;
        // A shape whose text is only paragraph breaks is left out; for example, an empty body of
        // two paragraphs gives "\r".
        visible.remove(QLatin1Char('\r'));
        if (!visible.isEmpty())
            texts << text;
    }
    return texts;
}

} // namespace

// Gives this file a way to append to the presentation's notes list.
class PptxReader {
public:
    static std::vector<QStringList> &notes(Presentation &p) { return p.m_notes; }
};

Result<Presentation> Presentation::open(const QString &path)
{
    auto main = xml::openMain(path, DocumentKind::PowerPoint, "presentation");
    if (!main)
        return main.error();
    Package &pkg = *main->package;
    const Relationships &rels = main->rels;
    const pugi::xml_node root = main->xml->root();

    Presentation result;
    // One entry is pushed per sldId, in list order. The entry is an empty list when the slide has
    // no notes or its relationship is not found, so index i holds slide i + 1.
    for (pugi::xml_node id = xml::child(root, "sldIdLst").first_child(); id; id = id.next_sibling()) {
        if (!xml::is(id, "sldId"))
            continue;
        QStringList texts;
        const auto slide = rels.find(xml::relationshipId(id).value());
        if (slide != rels.end() && pkg.has(slide->second.target)) {
            auto notesPart = pkg.related(slide->second.target, "notesSlide");
            // A failure reading a relationships or notes part fails the whole presentation.
            if (!notesPart)
                return notesPart.error();
            if (!notesPart->empty()) {
                auto notes = xml::load(pkg, *notesPart);
                if (!notes)
                    return notes.error();
                texts = notesPageTexts(xml::child(xml::child((*notes)->root(), "cSld"), "spTree"));
            }
        }
        PptxReader::notes(result).push_back(texts);
    }
    return result;
}

QStringList Presentation::notesTexts(int slide) const
{
    // Slides count from 1: slide 1 reads m_notes[0], and a number outside 1..slideCount gives an
    // empty list.
    return slide >= 1 && slide <= slideCount() ? m_notes[std::size_t(slide - 1)] : QStringList();
}

} // namespace orv::office
