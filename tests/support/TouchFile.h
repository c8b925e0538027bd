#pragma once
// A small stand-in take: a file of a few bytes with the modification time given.

#include <QDateTime>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace orv::test {

inline void touch(const QString &path, const QDateTime &modified = QDateTime::currentDateTime())
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("RIFF");
    file.setFileTime(modified, QFileDevice::FileModificationTime);
}

} // namespace orv::test
