/*
 * Gives the offscreen platform a screen of a chosen size. It writes a JSON configuration into a
 * new temporary folder and points QT_QPA_PLATFORM at that file. useTourScreen reads the size from
 * ORV_TOUR_SCREEN. The caller must keep the returned folder alive, because the file is read from
 * it.
 */
#include "OffscreenScreen.h"

#include <QFile>
#include <QString>
#include <QStringList>

namespace orv::test {

std::unique_ptr<QTemporaryDir> useOffscreenScreen(int width, int height)
{
    auto dir = std::make_unique<QTemporaryDir>();
    const QString config = dir->filePath("screen.json");
    QFile file(config);
    const QByteArray text = QStringLiteral(R"({"windowFrameMargins": true, "screens": [{"name": "test", "x": 0, "y": 0, )"
                                           R"("width": %1, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                                .arg(width)
                                .arg(height)
                                .toUtf8();
    // A short or failed write stops the test process, because no platform could start without the
    // file.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(config));
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    return dir;
}

std::unique_ptr<QTemporaryDir> useTourScreen()
{
    // Each part that is missing or not a number becomes 0, for example "1366" gives a width of
    // 1366 and a height of 0.
    const QStringList size = qEnvironmentVariable("ORV_TOUR_SCREEN", "1920x1080").split('x');
    return useOffscreenScreen(size.value(0).toInt(), size.value(1).toInt());
}

} // namespace orv::test
