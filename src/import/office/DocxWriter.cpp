// Writes a Word document holding one table of plain text cells, with the borders a
// newly added table has.

#include "import/office/Office.h"
#include "import/office/Package.h"

#include "base/SaveFile.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <string>
#include <vector>

namespace orv::office {
namespace {

constexpr int kTextWidthTwips = 9360; // letter paper less one-inch margins

// Gives content types only to the document and styles parts; the rels and other xml parts fall
// under the two extension defaults.
const char kContentTypes[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
    "</Types>";

const char kPackageRels[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/></Relationships>";

// Links the document part to styles.xml, with the target resolved relative to the word folder.
const char kDocumentRels[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/></Relationships>";

// A minimal styles part: Calibri at 22 half-points (11 pt), no space after paragraphs, and Normal
// as the default paragraph style.
const char kStyles[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Calibri\" w:hAnsi=\"Calibri\" w:cs=\"Calibri\"/>"
    "<w:sz w:val=\"22\"/><w:szCs w:val=\"22\"/></w:rPr></w:rPrDefault>"
    "<w:pPrDefault><w:pPr><w:spacing w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/></w:pPr></w:pPrDefault>"
    "</w:docDefaults>"
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
    "</w:styles>";

// Single borders on all four outer edges and between every row and column.
const char kBorders[] =
    "<w:tblBorders><w:top w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
    "<w:left w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
    "<w:bottom w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
    "<w:right w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
    "<w:insideH w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
    "<w:insideV w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/></w:tblBorders>";

// XML 1.0 cannot carry most control characters; a cell's text keeps what it can show.
bool isXmlChar(char32_t c)
{
    // U+FFFE, U+FFFF and the range 0xD800 to 0xDFFF fall outside these ranges and are dropped.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

void appendEscaped(std::string &out, const QString &text)
{
    // Filtering works on code points, so a character above U+FFFF is judged as a whole.
    const std::u32string chars = text.toStdU32String();
    std::u32string kept;
    kept.reserve(chars.size());
    for (char32_t c : chars)
        if (isXmlChar(c))
            kept += c;
    const std::string utf8 = QString::fromStdU32String(kept).toStdString();
    // Escaping byte by byte after UTF-8 encoding works because multi-byte sequences use only bytes
    // of 0x80 and above, which never match these three characters. Quotes are left as they are,
    // since the text only ever lands in element content.
    for (char c : utf8) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
}

void appendCellParagraphs(std::string &xml, QString text)
{
    // Every line-ending form becomes a single \r before splitting, so "a\r\nb" and "a\nb" both
    // make two paragraphs, and empty text still makes one empty paragraph.
    text.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    const QStringList paragraphs = text.split(QLatin1Char('\r'));
    for (const QString &paragraph : paragraphs) {
        xml += "<w:p>";
        QString piece;
        // Emits the pending text as one run and empties it; it does nothing when no text is
        // pending, so adjacent tabs and breaks create no empty runs.
        auto flush = [&] {
            if (!piece.isEmpty()) {
                xml += "<w:r><w:t xml:space=\"preserve\">";
                appendEscaped(xml, piece);
                xml += "</w:t></w:r>";
                piece.clear();
            }
        };
        for (const QChar c : paragraph) {
            // A tab becomes a tab run and a vertical tab becomes a line break inside the
            // paragraph. Other characters below 0x20 are dropped here, and appendEscaped removes
            // anything else XML cannot hold.
            if (c == QLatin1Char('\t') || c == QChar(0x0B)) {
                flush();
                xml += c == QLatin1Char('\t') ? "<w:r><w:tab/></w:r>" : "<w:r><w:br/></w:r>";
            } else if (c.unicode() >= 0x20) {
                piece += c;
            }
        }
        flush();
        xml += "</w:p>";
    }
}

std::string documentXml(const std::vector<QStringList> &rows)
{
    // Starting at 1 keeps the division below away from zero when there are no rows; every row is
    // padded out to the widest row's length.
    qsizetype columns = 1;
    for (const auto &row : rows)
        columns = std::max(columns, row.size());
    // Integer division: three columns get 3120 twips each, while seven get 1337, leaving one twip
    // unused.
    const std::string width = std::to_string(kTextWidthTwips / columns);
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:tbl>"
        "<w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/>";
    xml += kBorders;
    xml += "<w:tblLook w:val=\"04A0\"/></w:tblPr><w:tblGrid>";
    for (qsizetype c = 0; c < columns; ++c)
        xml += "<w:gridCol w:w=\"" + width + "\"/>";
    xml += "</w:tblGrid>";
    for (const auto &row : rows) {
        xml += "<w:tr>";
        for (qsizetype c = 0; c < columns; ++c) {
            xml += "<w:tc><w:tcPr><w:tcW w:w=\"" + width + "\" w:type=\"dxa\"/></w:tcPr>";
            // QStringList::value returns an empty string past the row's end, so a short row gets
            // empty cells instead of missing ones.
            appendCellParagraphs(xml, row.value(c));
            xml += "</w:tc>";
        }
        xml += "</w:tr>";
    }
    // Word needs a paragraph between a table and the section's end.
    xml += "</w:tbl><w:p/><w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/>"
           "<w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\" w:header=\"720\" "
           "w:footer=\"720\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>";
    return xml;
}

} // namespace

Result<QByteArray> zipParts(const std::vector<std::pair<const char *, std::string>> &parts)
{
    // The archive is built in an in-memory buffer source and read back as bytes once it is closed.
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t *archive = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
    auto failed = [&](const char *what) {
        if (buffer)
            zip_source_free(buffer);
        zip_error_fini(&error);
        return fail(QStringLiteral("The document could not be assembled (%1).").arg(QLatin1String(what)));
    };
    if (!archive)
        return failed("open");
    // An extra reference keeps the buffer alive after zip_close releases the archive's own, so the
    // finished bytes can still be read from it.
    zip_source_keep(buffer);
    for (const auto &[name, data] : parts) {
        // With freep set to 0, libzip never frees this data, and it reads the data at zip_close,
        // so the strings in parts must stay alive until then.
        zip_source_t *source = zip_source_buffer(archive, data.data(), data.size(), 0);
        if (!source || zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8) < 0) {
            if (source)
                zip_source_free(source);
            zip_discard(archive);
            return failed("add");
        }
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return failed("close");
    }
    zip_stat_t st;
    QByteArray bytes;
    // The buffer source must be opened before stat and read; st.size is the finished archive's
    // length.
    if (zip_source_open(buffer) != 0 || zip_source_stat(buffer, &st) != 0)
        return failed("read");
    bytes.resize(qsizetype(st.size));
    const zip_int64_t got = zip_source_read(buffer, bytes.data(), st.size);
    zip_source_close(buffer);
    zip_source_free(buffer);
    zip_error_fini(&error);
    // A short read is reported as a failure instead of returning a truncated archive.
    if (got != zip_int64_t(st.size))
        return fail("The document could not be assembled (read).");
    return bytes;
}

Status writeDocxTable(const QString &path, const std::vector<QStringList> &rows)
{
    // Entries are added in this order, so content types come first in the archive.
    const std::vector<std::pair<const char *, std::string>> parts = {
        {"[Content_Types].xml", kContentTypes},
        {"_rels/.rels", kPackageRels},
        {"word/document.xml", documentXml(rows)},
        {"word/_rels/document.xml.rels", kDocumentRels},
        {"word/styles.xml", kStyles},
    };
    auto bytes = zipParts(parts);
    if (!bytes)
        return bytes.error();
    // The callback writes through the draft's descriptor; DontCloseHandle leaves closing that
    // descriptor to saveReplacing instead of the QFile.
    return files::saveReplacing(path, [&](const files::Draft &draft) -> Status {
        QFile file;
        if (!file.open(draft.fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle) ||
            file.write(*bytes) != bytes->size() || !file.flush())
            return fail(QStringLiteral("\"%1\" cannot be written: %2").arg(QFileInfo(path).fileName(), file.errorString()));
        return {};
    });
}

} // namespace orv::office
