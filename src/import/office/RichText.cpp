#include "RichText.h"

namespace orv::office {
namespace {

const QString kHead = QStringLiteral(
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
    "<html><head><meta name=\"qrichtext\" content=\"1\" /><meta charset=\"utf-8\" />"
    "<style type=\"text/css\">\np, li { white-space: pre-wrap; }\n</style></head><body>\n");
const QString kTail = QStringLiteral("</body></html>");
const QString kParagraphStyle = QStringLiteral(
    "margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;");

QString cssFamily(const QString &family)
{
    QString quoted = family;
    quoted.remove(QLatin1Char('\'')).remove(QLatin1Char('"')).remove(QLatin1Char(';'));
    return QStringLiteral("'%1'").arg(quoted);
}

QString spanStyle(const RunFormat &f)
{
    QString style;
    if (!f.font.isEmpty())
        style += QStringLiteral(" font-family:%1;").arg(cssFamily(f.font));
    if (f.sizePt > 0)
        style += QStringLiteral(" font-size:%1pt;").arg(f.sizePt);
    if (f.bold)
        style += QStringLiteral(" font-weight:700;");
    if (f.italic)
        style += QStringLiteral(" font-style:italic;");
    if (f.underline || f.strike) {
        style += QStringLiteral(" text-decoration:");
        if (f.underline)
            style += QStringLiteral(" underline");
        if (f.strike)
            style += QStringLiteral(" line-through");
        style += QLatin1Char(';');
    }
    if (!f.color.isEmpty())
        style += QStringLiteral(" color:%1;").arg(f.color);
    if (!f.highlight.isEmpty())
        style += QStringLiteral(" background-color:%1;").arg(f.highlight);
    return style;
}

const char *alignName(Alignment a)
{
    switch (a) {
    case Alignment::Left: return "left";
    case Alignment::Center: return "center";
    case Alignment::Right: return "right";
    case Alignment::Justify: return "justify";
    case Alignment::Default: break;
    }
    return nullptr;
}

} // namespace

QString escapeHtml(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '&': out += QLatin1String("&amp;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        default: out += c;
        }
    }
    return out;
}

void HtmlBuilder::beginParagraph(Alignment alignment)
{
    if (m_paragraphOpen)
        endParagraph();
    m_body += QStringLiteral("<p style=\"%1\"").arg(kParagraphStyle);
    if (const char *name = alignName(alignment))
        m_body += QStringLiteral(" align=\"%1\"").arg(QLatin1String(name));
    m_body += QLatin1Char('>');
    m_paragraphOpen = true;
    m_paragraphHasContent = false;
}

void HtmlBuilder::openSpan(const RunFormat &format)
{
    if (m_spanOpen && m_spanFormat == format)
        return;
    closeSpan();
    const QString style = spanStyle(format);
    m_body += style.isEmpty() ? QStringLiteral("<span>") : QStringLiteral("<span style=\"%1\">").arg(style);
    m_spanFormat = format;
    m_spanOpen = true;
}

void HtmlBuilder::closeSpan()
{
    if (m_spanOpen)
        m_body += QLatin1String("</span>");
    m_spanOpen = false;
}

void HtmlBuilder::addText(const QString &text, const RunFormat &format)
{
    if (text.isEmpty())
        return;
    if (!m_paragraphOpen)
        beginParagraph();
    openSpan(format);
    m_body += escapeHtml(text);
    m_paragraphHasContent = m_hasContent = true;
}

void HtmlBuilder::addLineBreak(const RunFormat &format)
{
    if (!m_paragraphOpen)
        beginParagraph();
    openSpan(format);
    m_body += QLatin1String("<br />");
    m_paragraphHasContent = m_hasContent = true;
}

void HtmlBuilder::endParagraph()
{
    if (!m_paragraphOpen)
        return;
    closeSpan();
    if (!m_paragraphHasContent) {
        // Qt marks an empty paragraph this way, so it reads back as an empty line.
        m_body.insert(m_body.lastIndexOf(QLatin1String("<p style=\"")) + 10,
                      QLatin1String("-qt-paragraph-type:empty; "));
        m_body += QLatin1String("<br />");
    }
    m_body += QLatin1String("</p>\n");
    m_paragraphOpen = false;
}

QString HtmlBuilder::finish()
{
    endParagraph();
    if (!m_hasContent)
        return {};
    return kHead + m_body + kTail;
}

} // namespace orv::office
