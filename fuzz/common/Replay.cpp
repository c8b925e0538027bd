// Runs a fuzz target over files: its seed corpus and every input that once crashed or
// hung it. `make test` builds it with AddressSanitizer and UndefinedBehaviorSanitizer
// (tests/fuzz/): an input that crashes, meets undefined behaviour, asks for one block
// over kLargestAllocationMb or takes the process past kMemoryCeilingMb ends the run
// (and the test); one that takes too long fails it.

#include "FuzzInput.h"

#include <QByteArray>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <cstdio>

#include <sys/resource.h>

// Every input here is under a megabyte: reading one never needs a block of more than
// kLargestAllocationMb (the office readers' largest part is 96 MB, and only for a file
// that holds one) or more than kMemoryCeilingMb resident in all. A header that makes a
// reader reserve gigabytes, or a label that grows with a number, passes neither.
#define ORV_LARGEST_ALLOCATION_MB "128"
#define ORV_MEMORY_CEILING_MB "1024"

extern "C" const char *__asan_default_options()
{
    return "max_allocation_size_mb=" ORV_LARGEST_ALLOCATION_MB ":allocator_may_return_null=0"
           ":hard_rss_limit_mb=" ORV_MEMORY_CEILING_MB ":detect_leaks=0:abort_on_error=1";
}

extern "C" const char *__ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

namespace {

constexpr qint64 kSlowInputMs = 10000;
constexpr long kMemoryCeilingKb = 1024L * 1024L; // the same ceiling, checked after each input

long peakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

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
            if (const long peak = peakResidentKb(); peak > kMemoryCeilingKb) {
                // The background check of the sanitizer may miss a short peak; this one cannot.
                std::fprintf(stderr, "  the process reached %ld MB resident\n", peak / 1024);
                ++failed;
                break;
            }
            ++replayed;
        }
    }
    std::printf("%d inputs replayed, %d failed\n", replayed, failed);
    return failed == 0 && replayed > 0 ? 0 : 1;
}
