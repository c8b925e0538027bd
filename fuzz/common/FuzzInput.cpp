/*
 * Turns each fuzz input into a file the readers can open, in one scratch folder per process where
 * each extension's file is rewritten for every input. writePackage passes a ZIP-looking input
 * through unchanged and otherwise packs the input's NUL-separated pieces, with the fixed texts,
 * into a stored ZIP at that same path.
 */
#include "FuzzInput.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace orv::fuzz {

namespace {

// Removed when the process ends normally; a crash leaves it, with the input in it.
const QTemporaryDir &scratchFolder()
{
    static const QTemporaryDir folder((QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                                                : QDir::tempPath())
                                      + QStringLiteral("/orvane-fuzz-XXXXXX"));
    return folder;
}

} // namespace

QString writeInput(const std::uint8_t *data, std::size_t size, const char *extension)
{
    const QString path = scratchFolder().filePath(QStringLiteral("input.") + QLatin1String(extension));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    // With size zero nothing is written, so null data is allowed; writePackage passes it only to
    // get the emptied file's path.
    if (size)
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    return path;
}

QString writePackage(const std::uint8_t *data, std::size_t size, const char *extension,
                     const std::initializer_list<Part> &parts)
{
    if (size >= 2 && data[0] == 'P' && data[1] == 'K')
        return writeInput(data, size, extension);
    const QString path = writeInput(nullptr, 0, extension);
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        return path;
    const char *piece = reinterpret_cast<const char *>(data);
    const char *end = piece + size;
    for (const Part &part : parts) {
        const char *text = part.fixed;
        std::size_t length = text ? std::strlen(text) : 0;
        // For input "a\0b" with two open parts, the first gets "a" and the second "b"; a third
        // open part would get an empty piece once piece has reached end.
        if (!text) {
            text = piece;
            const char *stop = std::find(piece, end, '\0');
            length = std::size_t(stop - piece);
            piece = stop == end ? end : stop + 1;
        }
        zip_source_t *source = zip_source_buffer(zip, text, length, 0);
        // A failed add leaves the source with the caller, so it is freed here; an added part is
        // set to store so its bytes stay exactly as given.
        const zip_int64_t index = source ? zip_file_add(zip, part.name, source, ZIP_FL_OVERWRITE) : -1;
        if (index < 0)
            zip_source_free(source);
        else
            zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    zip_close(zip);
    return path;
}

void explain(const QString &reason)
{
    static const bool wanted = qEnvironmentVariableIsSet("ORV_FUZZ_EXPLAIN");
    if (wanted)
        std::fprintf(stderr, "  refused: %s\n", qPrintable(reason));
}

void keepExternalProgramsAway() { qputenv("PATH", "/nonexistent"); }

} // namespace orv::fuzz
