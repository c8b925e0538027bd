/*
 * Reads a benchmark's count from --name=N, else from the environment, else from a fallback;
 * matching arguments are taken out of argv so the benchmark library never sees them.
 */
#include "BenchSupport.h"

#include <QFile>

#include <cstring>

namespace orv::bench {

namespace {

int positive(const QByteArray &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value > 0 ? value : 0;
}

} // namespace

int countSetting(int &argc, char **argv, const char *name, const char *variable, int fallback)
{
    const QByteArray prefix = QByteArray("--") + name + '=';
    int found = 0;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        // The last matching argument decides: --lines=5 --lines=x leaves found at 0, so the
        // environment is read next.
        if (std::strncmp(argv[i], prefix.constData(), size_t(prefix.size())) == 0)
            found = positive(QByteArray(argv[i] + prefix.size()));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    if (found > 0)
        return found;
    if (const int fromEnv = positive(qgetenv(variable)); fromEnv > 0)
        return fromEnv;
    return fallback;
}

} // namespace orv::bench
