// Orvane: records a spoken script line by line.

#include "shell/ui/Startup.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    orv::shell::FrameLinks links;
    return orv::shell::Main(std::move(links));
}
