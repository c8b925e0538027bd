/*
 * Identifies a file by its leading bytes instead of its name, detects password-protected OOXML
 * inside a compound file, and supplies the display names and extensions for each document kind.
 * sniffSignature reads only the first eight bytes, while isEncryptedPackage scans the whole file
 * in 128-byte slots.
 */
#include "import/office/FileKind.h"

#include <QFile>

#include <cstring>

namespace orv::office {

FileSignature sniffSignature(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileSignature::Unreadable;
    // A file shorter than eight bytes can never equal the compound-file header, which is compared
    // whole, while a zip prefix needs only four bytes.
    const QByteArray head = file.read(8);
    if (head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06"))
        return FileSignature::Zip;
    if (head == QByteArray::fromHex("D0CF11E0A1B11AE1"))
        return FileSignature::CompoundFile;
    return FileSignature::Other;
}

bool isEncryptedPackage(const QString &path)
{
    // Directory entries of a compound file sit on 128-byte boundaries: a UTF-16LE name
    // followed, at offset 64, by its byte length including the terminator.
    static const char16_t kName[] = u"EncryptedPackage";
    constexpr int kNameBytes = int(sizeof(kName)); // with the terminator
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 kChunk = 1 << 20;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(kChunk); // a multiple of 128, so entries stay whole
        for (qsizetype at = 0; at + 128 <= chunk.size(); at += 128) {
            const char *entry = chunk.constData() + at;
            // The name length is a little-endian 16-bit value, and testing it first leaves the
            // memcmp for slots of the right length only.
            const auto length = quint16(quint8(entry[64]) | quint8(entry[65]) << 8);
            if (length == kNameBytes && std::memcmp(entry, kName, kNameBytes) == 0)
                return true;
        }
    }
    return false;
}

QString kindName(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::Word: return QStringLiteral("Word document");
    case DocumentKind::Excel: return QStringLiteral("Excel workbook");
    case DocumentKind::PowerPoint: return QStringLiteral("PowerPoint presentation");
    }
    return {};
}

QString aKindName(DocumentKind kind)
{
    // Only Excel takes "an", matching its vowel-initial name.
    return (kind == DocumentKind::Excel ? QStringLiteral("an ") : QStringLiteral("a ")) + kindName(kind);
}

QString modernExtension(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::Word: return QStringLiteral("docx");
    case DocumentKind::Excel: return QStringLiteral("xlsx");
    case DocumentKind::PowerPoint: return QStringLiteral("pptx");
    }
    return {};
}

} // namespace orv::office
