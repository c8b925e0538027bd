#pragma once
// A folder on a disk that fills: where the process may mount (root), a small tmpfs is
// mounted over it, a real file system that runs out of room (ENOSPC) for this process
// and any other; elsewhere no file this process writes grows past the size (EFBIG).
// The mount outlives the process that made it, so a parent can look at the folder
// after its child was killed; whoever is done with it unmounts it.

#include "FileSizeLimit.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>
#include <sys/mount.h>

namespace orv::test {

class SmallDisk {
public:
    SmallDisk(const QString &folder, qint64 bytes)
    {
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
        m_mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
        if (!m_mounted)
            m_limit = std::make_unique<FileSizeLimit>(rlim_t(bytes));
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    // True for the tmpfs, false for the limit on file sizes.
    bool mounted() const { return m_mounted; }

    static void unmount(const QString &folder) { ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH); }

private:
    bool m_mounted = false;
    std::unique_ptr<FileSizeLimit> m_limit;
};

} // namespace orv::test
