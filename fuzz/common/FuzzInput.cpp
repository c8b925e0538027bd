#include "FuzzInput.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace orv::fuzz {

namespace {

QString scratchFolder()
{
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    const QString folder = base + QStringLiteral("/orvane-fuzz-%1").arg(::getpid());
    QDir().mkpath(folder);
    return folder;
}

} // namespace

QString writeInput(const std::uint8_t *data, std::size_t size, const char *extension)
{
    static const QString folder = scratchFolder();
    const QString path = folder + QStringLiteral("/input.") + QLatin1String(extension);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    return path;
}

void keepExternalProgramsAway() { qputenv("PATH", "/nonexistent"); }

} // namespace orv::fuzz
