// Runs a fuzz target over files under the normal build: its seed corpus and every input
// that once crashed or hung it. An input that still crashes ends the run (and the test);
// one that takes too long fails it.

#include "FuzzInput.h"

#include <QByteArray>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <cstdio>

namespace {

constexpr qint64 kSlowInputMs = 10000;

QStringList inputsUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

} // namespace

int main(int argc, char **argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    int replayed = 0, failed = 0;
    for (int i = 1; i < argc; ++i) {
        for (const QString &path : inputsUnder(QString::fromLocal8Bit(argv[i]))) {
            if (path.endsWith(QLatin1String("README.md")))
                continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
                ++failed;
                continue;
            }
            const QByteArray bytes = file.readAll();
            std::fprintf(stderr, "%s\n", qPrintable(path));
            QElapsedTimer timer;
            timer.start();
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()));
            if (timer.elapsed() > kSlowInputMs) {
                std::fprintf(stderr, "  took %lld ms\n", static_cast<long long>(timer.elapsed()));
                ++failed;
            }
            ++replayed;
        }
    }
    std::printf("%d inputs replayed, %d failed\n", replayed, failed);
    return failed == 0 && replayed > 0 ? 0 : 1;
}
