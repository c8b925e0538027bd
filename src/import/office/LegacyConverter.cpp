// Older binary Office files are read by converting them with LibreOffice. It runs with a
// profile of its own (a running LibreOffice of the user would otherwise take the job or
// lock the profile), an argument list (never a shell) and a time limit.

#include "import/office/FileKind.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace orv::office {
namespace {

constexpr int kConvertTimeoutMs = 120000;

QString packageForKind(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::Word: return QStringLiteral("libreoffice-writer-nogui");
    case DocumentKind::Excel: return QStringLiteral("libreoffice-calc-nogui");
    case DocumentKind::PowerPoint: return QStringLiteral("libreoffice-impress-nogui");
    }
    return {};
}

QString findOffice()
{
    for (const char *name : {"soffice", "libreoffice"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

} // namespace

Result<QString> convertLegacy(const QString &path, DocumentKind kind, const QString &outDir)
{
    const QFileInfo source(path);
    const QString ext = modernExtension(kind);
    const QString office = findOffice();
    if (office.isEmpty())
        return fail(QStringLiteral("\"%1\" is an older %2 format (.%3). Reading it needs LibreOffice: "
                                   "install it (Debian package %4) or save the file as .%5 and import that.")
                        .arg(source.fileName(), kindName(kind), source.suffix(), packageForKind(kind), ext));

    const QString profile = QUrl::fromLocalFile(QDir(outDir).filePath(QStringLiteral("profile"))).toString();
    const QStringList args{QStringLiteral("--headless"), QStringLiteral("--norestore"),
                           QStringLiteral("-env:UserInstallation=") + profile,
                           QStringLiteral("--convert-to"), ext,
                           QStringLiteral("--outdir"), outDir,
                           source.absoluteFilePath()}; // absolute, so it can never read as an option
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(office, args);
    const bool finished = process.waitForStarted() && process.waitForFinished(kConvertTimeoutMs);
    if (!finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    const QString converted = QDir(outDir).filePath(source.completeBaseName() + QLatin1Char('.') + ext);
    if (!finished || process.exitStatus() != QProcess::NormalExit || !QFileInfo::exists(converted))
        return fail(QStringLiteral("\"%1\" could not be converted from the older %2 format by LibreOffice. "
                                   "Open it in an office program and save it as .%3.")
                        .arg(source.fileName(), kindName(kind), ext));
    return converted;
}

} // namespace orv::office
