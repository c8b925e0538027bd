/*
 * Opens an Office file as a ZIP package and hands out its parts under fixed limits. open checks
 * the file's signature and converts a compound legacy file into a temporary folder first. It then
 * opens the ZIP read-only and indexes every entry, rejecting a package with too many entries, a
 * name that leaves the package or an encrypted entry. Reads go through readStored, which checks
 * the per-part and whole-file byte limits, and then through StoredPart::inflate. relationships,
 * related and mainPart parse the _rels XML with xml::load and follow targets resolved by
 * resolvePartName, and every error message names the file through failure.
 */
#include "import/office/Package.h"

#include "import/office/FileKind.h"
#include "import/office/Xml.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <libdeflate.h>
#include <zip.h>

#include <cstring>
#include <thread>
#include <vector>

namespace orv::office {
namespace {

// True for a name refused as leaving the package: empty, rooted at / or \, holding a ".." segment
// between either separator, or with a colon in its first three characters. "word/../x.xml" is
// caught at its second segment and "C:/x" by the colon test; a trailing separator only yields an
// empty final segment, which passes.
bool escapesPackage(const std::string &name)
{
    if (name.empty() || name.front() == '/' || name.front() == '\\')
        return true;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0)
            return true;
        start = end + 1;
    }
    return name.find(':') != std::string::npos && name.find(':') < 3; // "C:..." drive names
}

// The _rels part beside `part`: "word/document.xml" gives "word/_rels/document.xml.rels", and a
// part at the root such as "x.xml" gives "_rels/x.xml.rels".
std::string relsPartFor(const std::string &part)
{
    const auto slash = part.rfind('/');
    if (slash == std::string::npos)
        return "_rels/" + part + ".rels";
    return part.substr(0, slash) + "/_rels/" + part.substr(slash + 1) + ".rels";
}

// The text after the last slash, so a relationship type URI ending in "/officeDocument" reduces to
// "officeDocument"; a string without a slash is returned whole.
std::string lastSegment(const std::string &uri)
{
    const auto slash = uri.rfind('/');
    return slash == std::string::npos ? uri : uri.substr(slash + 1);
}

} // namespace

// Percent-decodes the target, then joins it to the source part's folder unless it starts with "/",
// and walks the segments: empty and "." ones are dropped and ".." pops one. From
// "ppt/slides/slide1.xml", "../notesSlides/notesSlide1.xml" resolves to
// "ppt/notesSlides/notesSlide1.xml"; a ".." with nothing left to pop gives the empty string, which
// callers treat as no target. An empty source part means the package root.
std::string resolvePartName(const std::string &sourcePart, const std::string &rawTarget)
{
    const std::string target = QUrl::fromPercentEncoding(QByteArray::fromStdString(rawTarget)).toStdString();
    std::vector<std::string> segments;
    std::string path;
    if (!target.empty() && target.front() == '/') {
        path = target.substr(1);
    } else {
        const auto slash = sourcePart.rfind('/');
        path = (slash == std::string::npos ? std::string() : sourcePart.substr(0, slash + 1)) + target;
    }
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string segment = path.substr(start, end - start);
        if (segment == "..") {
            if (segments.empty())
                return {}; // above the package root
            segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    std::string resolved;
    for (const auto &s : segments)
        resolved += (resolved.empty() ? "" : "/") + s;
    return resolved;
}

// The ZIP handle is discarded in the body, before members are destroyed, so the temporary folder
// holding a converted legacy file is removed only after libzip has closed it.
Package::~Package()
{
    if (m_zip)
        zip_discard(m_zip);
}

// Quotes the file name before the text: for a.docx, "cannot be found." reads as "a.docx" cannot be
// found.
Error Package::failure(const QString &what) const
{
    return fail(QStringLiteral("\"%1\" %2").arg(m_fileName, what));
}

Result<std::shared_ptr<Package>> Package::open(const QString &path, DocumentKind kind)
{
    // The file name is set before any check so that every failure below can name it.
    std::shared_ptr<Package> package(new Package);
    package->m_fileName = QFileInfo(path).fileName();
    const QString expected = QStringLiteral("is not %1 (.%2).").arg(aKindName(kind), modernExtension(kind));
    if (!QFileInfo(path).isFile())
        return package->failure(QStringLiteral("cannot be found."));

    QString zipPath = path;
    // A ZIP is opened as it is. A compound file is first checked for encryption, then converted
    // into a temporary folder owned by the package, and the converted file is opened in its place.
    // Anything else fails with the kind's name and modern extension.
    switch (sniffSignature(path)) {
    case FileSignature::Unreadable:
        return package->failure(QStringLiteral("cannot be opened: it is not readable."));
    case FileSignature::Other:
        return package->failure(expected);
    case FileSignature::CompoundFile: {
        if (isEncryptedPackage(path))
            return package->failure(QStringLiteral("is protected by a password. Save it without a password and try again."));
        package->m_convertedDir = std::make_unique<QTemporaryDir>();
        if (!package->m_convertedDir->isValid())
            return package->failure(QStringLiteral("cannot be converted: no temporary folder is available."));
        auto converted = convertLegacy(path, kind, package->m_convertedDir->path());
        if (!converted)
            return converted.error();
        zipPath = *converted;
        break;
    }
    case FileSignature::Zip:
        break;
    }

    // The libzip error code is not used: any failure to open reads as a damaged file.
    int error = 0;
    package->m_zip = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &error);
    if (!package->m_zip)
        return package->failure(QStringLiteral("is damaged or incomplete and cannot be read."));
    // Indexing can still reject an opened ZIP; the package and its temporary folder are then
    // dropped with the error.
    if (auto indexed = package->indexEntries(); !indexed)
        return indexed.error();
    return package;
}

Status Package::indexEntries()
{
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    // A negative count is libzip's error result, and counts above kMaxEntries are refused before
    // any entry is read.
    if (count < 0 || count > kMaxEntries)
        return failure(QStringLiteral("holds too many parts to be an Office document."));
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(m_zip, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            return failure(QStringLiteral("is damaged or incomplete and cannot be read."));
        const std::string name = st.name;
        if (escapesPackage(name))
            return failure(QStringLiteral("holds a part whose name points outside the document (%1); it is not read.")
                               .arg(QString::fromStdString(name)));
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return failure(QStringLiteral("is protected by a password. Save it without a password and try again."));
        // When two entries share a name, emplace keeps the first entry's index and ignores the
        // later one.
        m_entries.emplace(name, i);
    }
    return {};
}

bool Package::has(const std::string &part) const { return m_entries.count(part) != 0; }

// The inflater is made on the first read and reused by later ones; if it cannot be made, inflate
// allocates its own for the call.
Result<PartBytes> Package::read(const std::string &part, std::uint64_t maxBytes)
{
    auto stored = readStored(part, maxBytes);
    if (!stored)
        return stored.error();
    if (!m_inflater)
        m_inflater.reset(libdeflate_alloc_decompressor());
    return stored->inflate(m_inflater.get());
}

Result<StoredPart> Package::readStored(const std::string &part, std::uint64_t maxBytes)
{
    const auto found = m_entries.find(part);
    if (found == m_entries.end())
        return failure(QStringLiteral("is incomplete: its part %1 is missing.").arg(QString::fromStdString(part)));
    zip_stat_t st;
    if (zip_stat_index(m_zip, zip_uint64_t(found->second), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return failure(QStringLiteral("is damaged or incomplete and cannot be read."));
    // The size is the directory's uncompressed size. It is added to the running total before the
    // bytes are read, so a part that then proves damaged still counts against kMaxTotalBytes. The
    // message rounds to whole MB: a part of 100 << 20 bytes reads as 100.
    if (st.size > maxBytes || m_bytesRead + st.size > kMaxTotalBytes)
        return failure(QStringLiteral("holds a part too large to read safely (%1, %2 MB).")
                           .arg(QString::fromStdString(part))
                           .arg(double(st.size) / (1 << 20), 0, 'f', 0));
    m_bytesRead += st.size;

    StoredPart stored;
    // The damage message is built here, while the package is at hand, so inflate can report it
    // without the package, on any thread.
    stored.m_damaged =
        failure(QStringLiteral("is damaged or incomplete and cannot be read (part %1).").arg(QString::fromStdString(part)));
    // Only deflated entries whose compressed size and CRC are known take the raw path; stored
    // entries and all others are read through libzip's own stream.
    stored.m_deflated = st.comp_method == ZIP_CM_DEFLATE && (st.valid & ZIP_STAT_COMP_SIZE) && (st.valid & ZIP_STAT_CRC);
    stored.m_size = std::size_t(st.size);
    stored.m_crc = std::uint32_t(st.crc);
    auto bytes = stored.m_deflated ? readCompressed(zip_uint64_t(found->second), st)
                                   : readStream(zip_uint64_t(found->second), st);
    if (!bytes)
        return stored.m_damaged;
    stored.m_bytes = std::move(*bytes);
    return stored;
}

// Deflated parts, nearly all of them, are read as they are stored and inflated in one
// step: several times faster than a stream, and the checksum is checked there.
std::optional<PartBytes> Package::readCompressed(zip_uint64_t index, const zip_stat_t &st)
{
    // A deflate stream never grows a part by more than a few bytes per 64 kB block.
    if (st.comp_size > st.size + st.size / 256 + 1024)
        return std::nullopt;
    zip_file_t *file = zip_fopen_index(m_zip, index, ZIP_FL_COMPRESSED);
    if (!file)
        return std::nullopt;
    // The buffer is sized from the directory's compressed size, already bounded above: a part of 1
    // MiB may be stored in at most 1048576 + 4096 + 1024 = 1053696 bytes.
    PartBytes compressed(std::size_t(st.comp_size));
    // A failed allocation reads as -1, and a short read as a count below the stated size; both
    // give nothing.
    const zip_int64_t n = compressed.allocated() ? zip_fread(file, compressed.data(), st.comp_size) : -1;
    zip_fclose(file);
    if (n < 0 || zip_uint64_t(n) != st.comp_size)
        return std::nullopt;
    return compressed;
}

Result<PartBytes> StoredPart::inflate(libdeflate_decompressor *inflater)
{
    // A part stored as it is was already read whole by readStream, so its bytes are handed on
    // unchanged.
    if (!m_deflated)
        return std::move(m_bytes);
    PartBytes data(m_size);
    if (!data.allocated())
        return m_damaged;
    // The kernel clears each page of a large part when it is first written: a helper
    // thread has that done while the bytes are inflated.
    std::jthread prefault;
    if (data.isLarge())
        prefault = std::jthread([&data] { data.prefault(); });
    // With no inflater given, one is allocated for this call and freed on return, so parts can be
    // inflated on other threads without sharing the package's.
    std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor *)> own(
        inflater ? nullptr : libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    if (!inflater && !(inflater = own.get()))
        return m_damaged;
    std::size_t inflated = 0;
    // Output longer than the directory says fails for want of space; shorter is caught below.
    const auto result =
        libdeflate_deflate_decompress(inflater, m_bytes.data(), m_bytes.size(), data.data(), data.size(), &inflated);
    // The prefault thread is joined before the checksum walks the buffer and before `data` is
    // moved out.
    if (prefault.joinable())
        prefault.join();
    // Three checks reject damage: libdeflate's own result, a length short of the directory size,
    // and a CRC-32 of the inflated bytes against the directory's.
    if (result != LIBDEFLATE_SUCCESS || inflated != m_size || libdeflate_crc32(0, data.data(), data.size()) != m_crc)
        return m_damaged;
    return data;
}

std::optional<PartBytes> Package::readStream(zip_uint64_t index, const zip_stat_t &st)
{
    // Without ZIP_FL_COMPRESSED libzip decompresses the entry itself, so this path serves stored
    // entries and deflated ones lacking a size or CRC.
    zip_file_t *file = zip_fopen_index(m_zip, index, 0);
    if (!file)
        return std::nullopt;
    PartBytes data(std::size_t(st.size));
    bool damaged = !data.allocated();
    std::size_t filled = 0;
    // The part is copied in 64 KiB chunks into a buffer sized from the directory, so the buffer is
    // never grown.
    char chunk[1 << 16];
    while (!damaged) {
        const zip_int64_t n = zip_fread(file, chunk, sizeof chunk);
        if (n < 0 || filled + std::size_t(n) > st.size) { // a bad checksum, or more than the directory says
            damaged = true;
            break;
        }
        // Zero bytes marks the end; ending before the stated size is caught after the loop.
        if (n == 0)
            break;
        std::memcpy(data.data() + filled, chunk, std::size_t(n));
        filled += std::size_t(n);
    }
    damaged = damaged || filled != st.size;
    // The file is closed on every path before the result is decided.
    zip_fclose(file);
    if (damaged)
        return std::nullopt;
    return data;
}

void Package::FreeInflater::operator()(libdeflate_decompressor *d) const { libdeflate_free_decompressor(d); }

// An empty part name stands for the package itself, whose relationships are in "_rels/.rels"; a
// part with no _rels file gets an empty map, not an error.
Result<Relationships> Package::relationships(const std::string &part)
{
    Relationships rels;
    const std::string relsPart = part.empty() ? std::string("_rels/.rels") : relsPartFor(part);
    if (!has(relsPart))
        return rels;
    auto loaded = xml::load(*this, relsPart);
    if (!loaded)
        return loaded.error();
    for (pugi::xml_node r = (*loaded)->root().first_child(); r; r = r.next_sibling()) {
        // External targets name nothing inside the package and are skipped, as are elements other
        // than Relationship.
        if (!xml::is(r, "Relationship") || std::strcmp(xml::attr(r, "TargetMode").value(), "External") == 0)
            continue;
        const std::string target = resolvePartName(part, xml::attr(r, "Target").value());
        // Targets that resolve above the package root come back empty and are dropped; emplace
        // keeps the first of two relationships with the same Id.
        if (!target.empty())
            rels.emplace(xml::attr(r, "Id").value(), Relationship{lastSegment(xml::attr(r, "Type").value()), target});
    }
    return rels;
}

Result<std::string> Package::related(const std::string &part, const char *type)
{
    auto rels = relationships(part);
    if (!rels)
        return rels.error();
    // The map is ordered by Id as a string, so "first" follows that order: "rId10" comes before
    // "rId2". A relationship whose target is not in the package is passed over.
    for (const auto &[id, rel] : *rels)
        if (rel.type == type && has(rel.target))
            return rel.target;
    return std::string();
}

Result<std::string> Package::mainPart()
{
    auto main = related("", "officeDocument");
    // An error passes through as it is; an empty name, meaning no officeDocument relationship with
    // a present target, becomes its own failure.
    if (main && main->empty())
        return failure(QStringLiteral("is not an Office document: it has no main part."));
    return main;
}

namespace xml {

Result<std::unique_ptr<Part>> load(Package &package, const std::string &name)
{
    // A tree takes several times the part's size: trees are kept to the small parts.
    auto bytes = package.read(name, Package::kMaxTreeBytes);
    if (!bytes)
        return bytes.error();
    auto part = std::make_unique<Part>();
    // The bytes move into the Part before parsing: load_buffer_inplace parses within that buffer
    // and the tree points into it, so both must live as long as the Part.
    part->bytes = std::move(*bytes);
    // parse_ws_pcdata_single keeps a text node that is only white space when it is an element's
    // only child, such as a run whose text is a single space.
    const auto result = part->doc.load_buffer_inplace(part->bytes.data(), part->bytes.size(),
                                                      pugi::parse_default | pugi::parse_ws_pcdata_single,
                                                      pugi::encoding_auto);
    if (!result)
        return package.failure(QStringLiteral("is damaged: its part %1 is not well-formed XML (%2).")
                                   .arg(QString::fromStdString(name), QString::fromUtf8(result.description())));
    return part;
}

} // namespace xml
} // namespace orv::office
