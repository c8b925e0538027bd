// A second program's start over a project folder: the recovery of left drafts as the
// start calls it, in a process of its own. It prints the sizes of the recovery's lists
// on its first line, then the text of the box.
#include "recorder/core/TakeDrafts.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const auto found = orv::take::recoverDraftsOnce(QString::fromLocal8Bit(argv[1]), nullptr);
    std::printf("recovered=%lld kept=%lld removed=%lld cutOff=%lld cutOffEmpty=%lld\n%s\n",
                static_cast<long long>(found.recovered.size()), static_cast<long long>(found.kept.size()),
                static_cast<long long>(found.removed.size()), static_cast<long long>(found.cutOff.size()),
                static_cast<long long>(found.cutOffEmpty.size()), qPrintable(found.message()));
    return 0;
}
