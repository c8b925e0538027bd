#pragma once
// Tells file kinds apart by their first bytes, not their names, and converts the older
// binary Office formats with LibreOffice when it is installed.

#include "base/Result.h"
#include "import/office/DocumentKind.h"

#include <QString>

namespace orv::office {

enum class FileSignature { Zip, CompoundFile, Other, Unreadable };

FileSignature sniffSignature(const QString &path);
// A compound file holding an "EncryptedPackage" stream: a password-protected OOXML file.
bool isEncryptedPackage(const QString &path);

// The message shown for a file of `kind` that is none of ours.
QString kindName(DocumentKind kind);       // "Word document"
QString aKindName(DocumentKind kind);      // "a Word document", "an Excel workbook"
QString modernExtension(DocumentKind kind); // "docx"

// Converts a legacy .doc/.xls/.ppt into `outDir`; returns the converted file's path.
Result<QString> convertLegacy(const QString &path, DocumentKind kind, const QString &outDir);

} // namespace orv::office
