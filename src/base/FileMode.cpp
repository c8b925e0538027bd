#include "base/FileMode.h"

#include <QFile>

#include <mutex>

#include <sys/stat.h>

namespace orv::files {

namespace {

// Linux tells the umask without changing it; changing it, even for a moment, would
// race with files other threads create.
int umaskFromProc()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    while (!status.atEnd()) {
        const QByteArray line = status.readLine();
        if (line.startsWith("Umask:")) {
            bool ok = false;
            const int mask = line.mid(6).trimmed().toInt(&ok, 8);
            return ok ? mask : -1;
        }
    }
    return -1;
}

int umaskBySetting()
{
    static std::mutex guard;
    const std::lock_guard<std::mutex> lock(guard);
    const mode_t mask = ::umask(077);
    ::umask(mask);
    return int(mask);
}

} // namespace

unsigned newFileMode()
{
    int mask = umaskFromProc();
    if (mask < 0)
        mask = umaskBySetting();
    return 0666u & ~unsigned(mask);
}

} // namespace orv::files
